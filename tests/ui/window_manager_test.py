# SPDX-License-Identifier: MIT
"""The program under a real window manager: openbox, with a configuration of the test's own, on the
private X server and in the empty home that tests/hermetic.sh gives the test. The window maps with
its title and one size, the window manager offers no maximising, a full-screen request leaves the
window at its size, and the feedback box is wide enough for openbox to draw its title whole. Each
request's outcome is checked once openbox has provably handled it, never by catching a state on its
way.

Usage: window_manager_test.py PATH_TO_MILLCALC PATH_TO_OPENBOX_RC PATH_TO_MILLCALC_BASELINE"""

import os
import re
import subprocess
import sys

import desktop_session as session

SIZE = (281, 316)
BOX_TITLE = "Обратная связь"  # as users see it, kept here on purpose beside ui/texts.h
THEME = "/usr/share/themes/Clearlooks/openbox-3/themerc"
TITLE_FONT = "DejaVu Sans:bold"  # as openbox-rc.xml names it, at 8 points


def prop(window, name):
    return session.run("xprop", "-id", window, "-notype", name)


def atoms(window, name):
    return set(re.findall(r"_[A-Z_]+", prop(window, name).split("=", 1)[-1]))


def cardinals(window, name):
    return [int(n) for n in re.findall(r"\d+", prop(window, name).split("=", 1)[-1])]


def client_size(window):
    info = session.run("xwininfo", "-id", window)
    return (int(re.search(r"Width: (\d+)", info).group(1)), int(re.search(r"Height: (\d+)", info).group(1)))


def find(title, program):
    """The program's window with this title, once openbox has framed it."""
    if program.poll() is not None:
        raise AssertionError(f"the program exited with {program.returncode}")
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                           capture_output=True, text=True, timeout=10, check=False).stdout.split()
    return next((w for w in found if prop(w, "_NET_WM_NAME").strip() == f'_NET_WM_NAME = "{title}"'
                 and "=" in prop(w, "_NET_FRAME_EXTENTS")), None)


def describe_windows(program):
    """What the X server holds of the program's windows, for a failure's report."""
    found = subprocess.run(["xdotool", "search", "--pid", str(program.pid)], capture_output=True, text=True,
                           timeout=10, check=False).stdout.split()
    print("the program's windows:", found or "none")
    for window in found:
        print(session.run("xwininfo", "-id", window).strip())
        print(session.run("xprop", "-id", window, "_NET_WM_NAME", "_NET_FRAME_EXTENTS", "WM_STATE").strip())
    print("window manager:", session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_OB_THEME").strip())


def title_needs(title, top_extent):
    """The client width openbox needs to draw the title whole: openbox lays the title bar out as the
    label between the theme's padding and, for layout NLIMC, an icon and three buttons of the
    label's height, each with padding beside it; the label holds the text, its one-pixel shadow and
    a pixel either side. The text is measured in openbox's font with ImageMagick. Checked against
    openbox 3.6 at 96 dpi: this title needs 203 pixels, and windows 199 to 202 wide showed it cut."""
    with open(THEME, encoding="utf-8") as theme:
        padding = int(re.search(r"^padding\.width:\s*(\d+)", theme.read(), re.M).group(1))
    font = session.run("fc-match", "-f", "%{file}", TITLE_FONT)
    text = int(session.run("convert", "-font", font, "-pointsize", "8", "-density", "96", f"label:{title}",
                           "-format", "%w", "info:"))
    return text + 3 + 2 * (padding + 1) + 4 * (top_extent + padding + 1), text


def handled(window, action, state):
    """Sends openbox one more request, to add or remove a state that nothing else touches, and waits
    for it to show. openbox handles requests in the order they come, so by then it has handled every
    request sent before: what those did, and did not do, is their outcome."""
    session.run("wmctrl", "-i", "-r", window, "-b", f"{action},{state}")
    atom = f"_NET_WM_STATE_{state.upper()}"
    session.wait_for(f"openbox to {action} {state}",
                     lambda: (atom in prop(window, "_NET_WM_STATE")) == (action == "add"), timeout=15)


def main():
    session.require_private_display()
    binary, rc = sys.argv[1], sys.argv[2]
    baseline = sys.argv[3] if len(sys.argv) > 3 else ""
    if not baseline:
        print("skipped: the bare window, which prints where the credit label is, is not built (benchmarks off)")
        sys.exit(session.SKIP)
    home = os.environ["HOME"]
    env = dict(os.environ, XDG_CONFIG_HOME=f"{home}/.config", XDG_CACHE_HOME=f"{home}/.cache",
               XDG_DATA_HOME=f"{home}/.local/share", NO_AT_BRIDGE="1")
    env.pop("QT_QPA_PLATFORM", None)
    with session.started(["openbox", "--config-file", rc], env):
        # openbox names its theme on the root window once its start-up is over; a window that asks
        # to be mapped before then can stay unmanaged and unmapped.
        session.wait_for("openbox", lambda: "=" in session.run("xprop", "-root", "_OB_THEME"))
        with session.started([binary], env) as program:
            try:
                window = session.wait_for("the window", lambda: find(session.TITLE, program))
            except AssertionError:
                describe_windows(program)
                raise
            check_window(window)
            check_box(window, program, baseline)
    print("ok")


def check_window(window):
    assert f'"{session.TITLE}"' in prop(window, "_NET_WM_NAME")
    hints = session.run("xprop", "-id", window, "WM_NORMAL_HINTS")
    assert f"minimum size: {SIZE[0]} by {SIZE[1]}" in hints and f"maximum size: {SIZE[0]} by {SIZE[1]}" in hints, \
        hints
    allowed = atoms(window, "_NET_WM_ALLOWED_ACTIONS")
    print("allowed actions:", " ".join(sorted(allowed)))
    assert "_NET_WM_ACTION_CLOSE" in allowed and "_NET_WM_ACTION_MINIMIZE" in allowed, allowed
    assert not allowed & {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                          "_NET_WM_ACTION_RESIZE"}, allowed

    # openbox offers full screen and makes the window full screen when asked (handled: once openbox
    # has handled the request); the window then asks for its normal state back, and openbox restores
    # its size. A full-screen state that comes and goes at once is never waited for to be seen.
    assert "_NET_WM_ACTION_FULLSCREEN" in allowed, allowed
    session.run("wmctrl", "-i", "-r", window, "-b", "add,fullscreen")
    handled(window, "add", "above")
    session.wait_for("the window to ask for its normal state back",
                     lambda: "FULLSCREEN" not in prop(window, "_NET_WM_STATE"), timeout=15)
    session.run("wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz")
    handled(window, "remove", "above")
    states = prop(window, "_NET_WM_STATE")
    assert "FULLSCREEN" not in states and "MAXIMIZED" not in states, states
    session.wait_for(f"{SIZE[0]} x {SIZE[1]}", lambda: client_size(window) == SIZE, timeout=15)


def credit_centre(baseline):
    """The credit label's centre in the window's pixels, from the window's layout table as the bare
    window prints it: "name x y width height" a line."""
    for line in session.run(baseline, "--print-fields").splitlines():
        name, x, y, width, height = line.split()
        if name == "Logo":
            return int(x) + int(width) // 2, int(y) + int(height) // 2
    raise AssertionError("the layout places no credit label")


def check_box(window, program, baseline):
    x, y = credit_centre(baseline)
    session.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")
    box = session.wait_for("the feedback box", lambda: find(BOX_TITLE, program))
    left, right, top, _ = cardinals(box, "_NET_FRAME_EXTENTS")
    width, _ = client_size(box)
    needed, text = title_needs(BOX_TITLE, top)
    print(f"feedback box: {width} pixels wide in a frame of {left} + {right}; its title's text {text} pixels, "
          f"the title bar needs {needed}")
    assert width >= needed, (width, needed)
    # The box has the focus, so the keyboard closes it.
    session.wait_for("the box to take the focus", lambda: session.run("xdotool", "getwindowfocus").strip() == box,
                     timeout=15)
    session.run("xdotool", "key", "Escape")
    session.wait_for("the box to close", lambda: find(BOX_TITLE, program) is None, timeout=15)


if __name__ == "__main__":
    main()
