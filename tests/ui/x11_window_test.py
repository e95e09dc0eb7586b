# SPDX-License-Identifier: MIT
"""The program on a real X server: the window maps with its title and cannot be resized, the window
system gets the icon's frames in order, again and again, and keys typed on the X keyboard reach
the fields and drive the calculation (read back as a screen reader reads them). How often the icon
changes is a figure of `./dev bench`, not a check here.

Usage: x11_window_test.py PATH_TO_MILLCALC FRAME_COUNT (the build's, from assets/generate_artwork.py)"""

import os
import struct
import subprocess
import sys
import threading
import zlib

import desktop_session as session

FRAMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "frames", "32")
# Long enough for two turns of the animation on a machine under any load we expect.
ICON_TIMEOUT_SECONDS = 30


def size_hints(window):
    hints = {}
    for line in session.run("xprop", "-id", window, "WM_NORMAL_HINTS").splitlines():
        line = line.strip()
        for key in ("program specified minimum size", "program specified maximum size"):
            if line.startswith(key + ":"):
                width, _, height = line.split(":", 1)[1].split()
                hints[key.split()[2]] = (int(width), int(height))
    return hints


def read_png(path):
    """The pixels of one of our PNG files (assets/generate_artwork.py writes them: 8 bits, palette or
    RGBA, no interlace, filter 0 on every row) as (width, height, [(r, g, b, a), ...])."""
    with open(path, "rb") as png:
        data = png.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, chunks, idat = 8, {}, b""
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IDAT":
            idat += body
        else:
            chunks[tag] = body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert depth == 8 and colour_type in (3, 6) and interlace == 0, path
    raw = zlib.decompress(idat)
    stride = width * (1 if colour_type == 3 else 4)
    rows = [raw[y * (stride + 1):(y + 1) * (stride + 1)] for y in range(height)]
    assert all(row[0] == 0 for row in rows), path
    if colour_type == 6:
        pixels = [tuple(row[1 + 4 * x:5 + 4 * x]) for row in rows for x in range(width)]
    else:
        plte, trns = chunks[b"PLTE"], chunks.get(b"tRNS", b"")
        palette = [tuple(plte[3 * i:3 * i + 3]) + (trns[i] if i < len(trns) else 255,)
                   for i in range(len(plte) // 3)]
        pixels = [palette[index] for row in rows for index in row[1:]]
    return width, height, pixels


def picture_key(width, height, argb):
    """What identifies a picture as the window system holds it: opaque pixels whole, translucent ones
    by their alpha alone, since the toolkit keeps pictures premultiplied and the round trip may
    change a translucent pixel's colour by a level."""
    return width, height, tuple(p if p >> 24 == 255 else p & 0xFF000000 for p in argb)


def frame_keys(count):
    """Each frame's key, as the window system should hold it (the one 32 pixel picture), to its index."""
    keys = {}
    for i in range(count):
        width, height, pixels = read_png(os.path.join(FRAMES, f"frame-{i:02d}.png"))
        keys[(picture_key(width, height, [a << 24 | r << 16 | g << 8 | b for r, g, b, a in pixels]),)] = i
    assert len(keys) == count, "two frames look the same"
    return keys


def icon_key(value):
    """The key of a _NET_WM_ICON value as xprop prints it: width, height and pixels of each icon."""
    numbers = [int(n) for n in value.split("=", 1)[1].split(",")]
    pictures = []
    while numbers:
        width, height = numbers[0], numbers[1]
        pictures.append(picture_key(width, height, numbers[2:2 + width * height]))
        numbers = numbers[2 + width * height:]
    return tuple(pictures)


def icon_walk(window, frames):
    """Follows _NET_WM_ICON until the window system has held every frame and the animation has come
    round at least once; returns the indices of the frames seen (frames: frame_keys()), in order, each
    once for as long as it stayed. xprop reads the value after every change, so a reader that falls
    behind sees a later frame twice: a repeated value is not a step, and a frame may be skipped,
    but the animation never goes back. The values before the first frame are the start-up icon."""
    count = len(frames)
    spy = subprocess.Popen(["xprop", "-f", "_NET_WM_ICON", "32c", "-spy", "-id", window, "_NET_WM_ICON"],
                           stdout=subprocess.PIPE, text=True)
    walk, strays, done = [], [], threading.Event()

    def follow():
        for line in iter(spy.stdout.readline, ""):
            index = frames.get(icon_key(line))
            if index is None:
                if walk:
                    strays.append(line[:120])
                    done.set()
                    return
                continue
            if not walk or walk[-1] != index:
                walk.append(index)
            turns = sum((after - before) % count for before, after in zip(walk, walk[1:]))
            if len(set(walk)) == count and turns >= count:
                done.set()
                return

    reader = threading.Thread(target=follow, daemon=True)
    reader.start()
    done.wait(ICON_TIMEOUT_SECONDS)
    spy.terminate()
    spy.wait(timeout=5)
    reader.join(timeout=5)
    spy.stdout.close()
    assert not strays, f"after frame {walk[-1]} the icon became none of the frames: {strays[0]}"
    return walk


def texts_by_name(Atspi, app):
    """The text fields' contents by accessible name, and the indicators' descriptions."""
    fields, indicators = {}, {}
    for node in session.descendants(app):
        role = node.get_role()
        if role == Atspi.Role.TEXT:
            fields[node.get_name()] = Atspi.Text.get_text(node, 0, -1)
        elif role in (Atspi.Role.IMAGE, Atspi.Role.LABEL) and node.get_description():
            # Captions have no description; an indicator has one once it shows a picture.
            indicators[node.get_name()] = node.get_description()
    return fields, indicators


def assert_titled(window):
    """The title as window managers read it: _NET_WM_NAME, and the old-style WM_NAME, which Xlib
    decodes here in this test's UTF-8 locale whatever the locale the program wrote it in."""
    for name in ("_NET_WM_NAME", "WM_NAME"):
        value = session.run("xprop", "-id", window, "-notype", name)
        assert value.strip() == f'{name} = "{session.TITLE}"', value


def main():
    session.require_private_display()
    binary, frame_count = sys.argv[1], int(sys.argv[2])
    with session.accessibility_bus() as env:
        # In the C locale, whose encoding has no Cyrillic; found without its title, which is what is
        # checked.
        with session.calculator(binary, dict(env, LC_ALL="C"), by_title=False) as (_, window):
            assert_titled(window)
        print("the title reads right from the C locale")
    with session.accessibility_bus() as env, session.calculator(binary, env) as (process, window):
        info = session.run("xwininfo", "-id", window)
        assert "Map State: IsViewable" in info, info
        assert_titled(window)

        hints = size_hints(window)
        assert hints.get("minimum") == (281, 316) and hints.get("maximum") == (281, 316), hints

        walk = icon_walk(window, frame_keys(frame_count))
        print(f"_NET_WM_ICON: {len(walk)} frames in turn, {len(set(walk))} distinct, starting at {walk[:1]}")
        assert len(set(walk)) == frame_count, walk
        steps = [(after - before) % frame_count for before, after in zip(walk, walk[1:])]
        # Forward every time (a reader that lags may skip a frame, never half the animation).
        assert all(0 < step < frame_count // 2 for step in steps), walk
        assert sum(steps) >= frame_count, walk

        session.run("xdotool", "windowfocus", "--sync", window)
        # Field order D, N, Fz, Vs; the last Tab lands in strS, whose release edits nothing there.
        for chunk in ("10", "Tab", "4", "Tab", "0.1", "Tab", "100", "Tab"):
            if chunk == "Tab":
                session.run("xdotool", "key", "--delay", "20", "Tab")
            else:
                session.run("xdotool", "type", "--delay", "20", chunk)

        Atspi = session.atspi()
        app = session.application(Atspi, process.pid)
        expected = {
            "Диаметр фрезы": "10", "Кол-во зубьев": "4", "Подача на зуб": "0.1",
            "Скорость резания": "100", "Обороты шпинделя": "3183.098", "Подача минутная": "1273.239",
        }

        def settled():
            fields, indicators = texts_by_name(Atspi, app)
            return (fields, indicators) if fields == expected else None

        try:
            # wait_for returns what settled gave once it was not None.
            fields, indicators = session.wait_for(  # pylint: disable=unpacking-non-sequence
                "the typed values and their results", settled, timeout=5)
        except AssertionError:
            print("fields seen:", texts_by_name(Atspi, app)[0])
            raise
        print("fields:", fields)
        # The Tab into strS left S derived: calculator beside S, hand beside Vs.
        assert indicators.get("Обороты шпинделя") == "вычислено", indicators
        assert indicators.get("Скорость резания") == "введено", indicators
        assert indicators.get("Подача на зуб") == "введено", indicators
        assert indicators.get("Подача минутная") == "вычислено", indicators
    print("ok")


if __name__ == "__main__":
    main()
