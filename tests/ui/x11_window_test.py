# SPDX-License-Identifier: MIT
"""The program on a real X server: the window maps with its title and cannot be resized, its icon
keeps changing at about the timer's rate, and keys typed on the X keyboard reach the fields and
drive the calculation (read back as a screen reader reads them).

Usage: x11_window_test.py PATH_TO_MILLCALC"""

import subprocess
import sys
import threading
import time

import desktop_session as session

ICON_SAMPLE_SECONDS = 1.0


def size_hints(window):
    hints = {}
    for line in session.run("xprop", "-id", window, "WM_NORMAL_HINTS").splitlines():
        line = line.strip()
        for key in ("program specified minimum size", "program specified maximum size"):
            if line.startswith(key + ":"):
                width, _, height = line.split(":", 1)[1].split()
                hints[key.split()[2]] = (int(width), int(height))
    return hints


def icon_changes(window, seconds):
    """Counts how often _NET_WM_ICON took a new value during the given time, and gives the values
    it took. Every property notification is read; a value equal to the one before (a write seen
    late) does not count as a change. xprop prints the value it finds first, which may still be the
    start-up icon: only the values after it are the animation's."""
    spy = subprocess.Popen(["xprop", "-f", "_NET_WM_ICON", "32c", "-spy", "-id", window, "_NET_WM_ICON"],
                           stdout=subprocess.PIPE, text=True)
    values = []
    reader = threading.Thread(target=lambda: values.extend(iter(spy.stdout.readline, "")), daemon=True)
    reader.start()
    time.sleep(seconds)
    spy.terminate()
    spy.wait(timeout=5)
    reader.join(timeout=5)
    spy.stdout.close()
    changes = sum(1 for before, after in zip(values, values[1:]) if before != after)
    return changes, set(values[1:])


def icon_sizes(value):
    """The sizes a _NET_WM_ICON value holds, as xprop prints it: width, height and the pixels of
    each icon in turn."""
    numbers = [int(n) for n in value.split("=", 1)[1].split(",")]
    sizes = []
    while numbers:
        width, height = numbers[0], numbers[1]
        sizes.append((width, height))
        numbers = numbers[2 + width * height:]
    return sizes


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


def main():
    session.require_private_display()
    binary = sys.argv[1]
    with session.accessibility_bus() as env, session.calculator(binary, env) as (process, window):
        info = session.run("xwininfo", "-id", window)
        assert "Map State: IsViewable" in info, info
        name = session.run("xprop", "-id", window, "-notype", "_NET_WM_NAME")
        assert f'"{session.TITLE}"' in name, name

        hints = size_hints(window)
        assert hints.get("minimum") == (281, 316) and hints.get("maximum") == (281, 316), hints

        changes, frames = icon_changes(window, ICON_SAMPLE_SECONDS)
        rate = changes / ICON_SAMPLE_SECONDS
        print(f"_NET_WM_ICON: {changes} changes in {ICON_SAMPLE_SECONDS:.1f} s ({rate:.0f} per second), "
              f"{len(frames)} distinct frames")
        # The timer ticks 50 times a second; a held-back property showed 3 frames at about 3 per second.
        assert rate >= 40 and len(frames) == 24, (rate, len(frames))
        for frame in frames:
            assert icon_sizes(frame) == [(16, 16), (32, 32)], icon_sizes(frame)

        session.run("xdotool", "windowfocus", "--sync", window)
        # Field order D, N, Fz, Vs; the last Tab lands in strS, whose release keeps its derived text.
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
            fields, indicators = session.wait_for("the typed values and their results", settled, timeout=5)
        except AssertionError:
            print("fields seen:", texts_by_name(Atspi, app)[0])
            raise
        print("fields:", fields)
        # The Tab into strS made S the given member: hand beside S, calculator beside Vs.
        assert indicators.get("Обороты шпинделя") == "введено", indicators
        assert indicators.get("Скорость резания") == "вычислено", indicators
        assert indicators.get("Подача на зуб") == "введено", indicators
        assert indicators.get("Подача минутная") == "вычислено", indicators
    print("ok")


if __name__ == "__main__":
    main()
