# SPDX-License-Identifier: MIT
"""Editing gestures on a real X server, with the X keyboard and mouse (xdotool): a Tab round that
changes nothing, clearing the diameter, Tab into a field and type, Ctrl+A then type, paste or
Delete, Shift+Left, a double click, a middle-click paste and the context menu's Paste, a key let go
after Tab, the period key of the Russian layout, F1 for the feedback box, and a small result's
tooltip shown as Tab lands there. Fields are read back as a screen reader reads them.

Usage: x11_editing_test.py PATH_TO_MILLCALC"""

import subprocess
import sys
import time

import desktop_session as session

# The fields by the accessible name they carry, their caption.
FIELDS = {
    "D": "Диаметр фрезы", "N": "Кол-во зубьев", "Fz": "Подача на зуб",
    "Vs": "Скорость резания", "S": "Обороты шпинделя", "F": "Подача минутная",
}
# On a pc105 keyboard the key right of "," and "m": "." in a Latin layout, "ю" in the Russian one.
PERIOD_KEYCODE = "60"


def xdotool(*args):
    session.run("xdotool", *args)


def keys(*names):
    xdotool("key", "--delay", "20", *names)


def type_text(text):
    xdotool("type", "--delay", "20", text)


class Window:
    def __init__(self, Atspi, app):
        self.Atspi = Atspi
        self.nodes = {}
        for node in session.descendants(app):
            if node.get_role() == Atspi.Role.TEXT:
                self.nodes[node.get_name()] = node
        missing = set(FIELDS.values()) - set(self.nodes)
        assert not missing, f"fields not found: {missing}"
        self.app = app

    def texts(self):
        return {field: self.Atspi.Text.get_text(self.nodes[name], 0, -1) for field, name in FIELDS.items()}

    def centre(self, field):
        box = self.nodes[FIELDS[field]].get_extents(self.Atspi.CoordType.SCREEN)
        return box.x + box.width // 2, box.y + box.height // 2

    def click(self, field, button="1", repeat=1):
        x, y = self.centre(field)
        if repeat > 1:
            # Clear of the toolkit's double-click interval, so the click before does not count.
            time.sleep(0.5)
        xdotool("mousemove", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "80", button)

    def expect(self, what, **expected):
        """Waits until the named fields show the texts given; the others are not looked at."""
        def settled():
            texts = self.texts()
            return texts if all(texts[field] == text for field, text in expected.items()) else None

        try:
            session.wait_for(what, settled, timeout=15)
        except AssertionError:
            print(f"{what}: fields seen: {self.texts()}, expected {expected}")
            raise
        print(f"ok: {what}")


def visible_windows(pid):
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""],
                              capture_output=True, text=True, timeout=10, check=False).stdout.split())


def main():
    session.require_private_display()
    binary = sys.argv[1]
    # A key held while its effect is awaited must not repeat; the X server is this run's own.
    session.run("xset", "r", "off")
    with session.accessibility_bus() as env, session.calculator(binary, env) as (process, window_id):
        xdotool("windowfocus", "--sync", window_id)
        Atspi = session.atspi()
        window = Window(Atspi, session.application(Atspi, process.pid))

        # A job, D, N, Vs and Fz; a whole Tab round and on to strD (the releases in strS and strF
        # edit nothing); then a new diameter and number of teeth: S and F follow, Vs and Fz stay.
        for chunk in ("10", "Tab", "4", "Tab", "Tab", "300", "shift+Tab", "0.05"):
            if chunk in ("Tab", "shift+Tab"):
                keys(chunk)
            else:
                type_text(chunk)
        window.expect("a job", D="10", N="4", Fz="0.05", Vs="300", S="9549.296", F="1909.859")
        keys(*["Tab"] * 10)
        type_text("12")
        window.expect("a new diameter after a Tab round", D="12", Vs="300", S="7957.747", F="1591.549")
        keys("Tab")
        type_text("2")
        window.expect("a new number of teeth", N="2", Fz="0.05", F="795.774")
        keys("shift+Tab", "Delete")
        window.expect("the diameter cleared", D="", Vs="300", S="", Fz="0.05", F="")

        for chunk in ("10", "Tab", "4", "Tab", "0.1", "Tab", "100", "Tab"):
            if chunk == "Tab":
                keys("Tab")
            else:
                type_text(chunk)
        window.expect("the worked example", D="10", N="4", Fz="0.1", Vs="100", S="3183.098", F="1273.239")

        # Focus is in strS; on through strF to strD, then a new value typed into each field Tab lands in.
        keys("Tab", "Tab")
        for chunk in ("20", "Tab", "2", "Tab", "0.2", "Tab", "50", "Tab", "1000", "Tab", "800"):
            if chunk == "Tab":
                keys("Tab")
            else:
                type_text(chunk)
        window.expect("values typed after Tab replace the old ones",
                      D="20", N="2", Fz="0.4", Vs="62.831", S="1000", F="800")

        window.click("D")
        keys("ctrl+a")
        type_text("10")
        window.expect("Ctrl+A, then typing", D="10", Vs="31.415")
        window.click("S")
        keys("ctrl+a", "ctrl+c")
        window.click("D")
        keys("ctrl+a", "ctrl+v")
        window.expect("Ctrl+A, then Ctrl+V", D="1000", Vs="3141.592")
        keys("ctrl+a")
        type_text("10")
        # Fz becomes the given member, and the feed per minute that nothing gives now is emptied.
        window.click("Fz")
        keys("ctrl+a", "Delete")
        window.expect("Ctrl+A, then Delete", D="10", Fz="", F="")

        window.click("S")
        keys("End", "shift+Left", "shift+Left", "shift+Left")
        type_text("5")
        window.expect("Shift+Left three times, then typing", S="15", Vs="0.471")

        window.click("S", repeat=2)
        type_text("2000")
        window.expect("a double click, then typing", S="2000", Vs="62.831")

        # Cleared, Vs is the given member and the spindle speed it gave is emptied. The double
        # click in strD puts 10 into the primary selection; the middle click pastes it.
        window.click("Vs")
        keys("ctrl+a", "Delete")
        window.expect("Ctrl+A, then Delete in the cutting speed", Vs="", S="")
        window.click("D", repeat=2)
        window.click("Vs", button="2")
        window.expect("a middle-click paste, computed with no key", Vs="10", S="318.309")

        window.click("S", repeat=2)
        type_text("1000")
        window.click("N", repeat=2)
        type_text("4")
        # Typing fast: the 0 is let go after the Tab that moved on; it still counts in strD.
        window.click("D", repeat=2)
        type_text("2")
        xdotool("keydown", "0", "keydown", "Tab", "keyup", "0", "keyup", "Tab")
        window.expect("a key let go after Tab", D="20", Vs="62.831")
        # The X server is this test's own, so the layout need not be put back.
        session.run("setxkbmap", "ru")
        window.click("Fz", repeat=2)
        keys("0", PERIOD_KEYCODE, "1")
        window.expect("the period key of the Russian layout", Fz="0.1", F="400")

        # The clipboard still holds 1000 (Vs is 62.831 here, with D 20). The toolkit does not show its popup menus to
        # AT-SPI, so the entry is chosen by its mnemonic (the menu is Russian: "В&ставить", the Cyrillic es): the key
        # goes to the menu, and the result must be there while the key is still down, before any release reaches the
        # field. The Russian layout is on, so the Cyrillic es has a key of its own: for a key the layout lacks, xdotool
        # maps one for the moment of the press and puts the map back, and a program slow to read the new map reads it
        # put back, no key at all. The key is sent once the menu's window is mapped: the program routes keys to its
        # popup from before it asks the X server to map it, so a key sent after the map is the menu's. The menu is the
        # window the right click added (the program has other mapped windows of its own, so their number alone is no
        # sign of it).
        window.click("Vs", repeat=2)
        before = visible_windows(process.pid)
        window.click("Vs", button="3")
        session.wait_for("the context menu", lambda: visible_windows(process.pid) - before)
        xdotool("keydown", "Cyrillic_es")
        try:
            window.expect("the context menu's Paste, computed before any key release", Vs="1000", S="15915.49")
        finally:
            xdotool("keyup", "Cyrillic_es")

        before, shown = window.texts(), len(visible_windows(process.pid))
        keys("F1")
        session.wait_for("F1 to open the feedback box", lambda: len(visible_windows(process.pid)) > shown)
        keys("Escape")
        session.wait_for("Escape to close it", lambda: len(visible_windows(process.pid)) == shown)
        assert window.texts() == before, (window.texts(), before)
        print("ok: F1 opens the feedback box, Escape closes it")

        # A micro tool's feed per tooth, shown as 0.004: the stored value's tooltip appears as Tab
        # lands in the field (the mouse rests on the number of teeth, which has none), and goes as
        # Tab moves on; a screen reader finds it in the field's description.
        for field, text in (("D", "1"), ("N", "2"), ("S", "20000"), ("F", "190")):
            window.click(field, repeat=2)
            type_text(text)
        window.expect("a micro tool's feed per tooth", Fz="0.004")
        window.click("N")
        shown = visible_windows(process.pid)
        keys("Tab")
        session.wait_for("the tooltip as Tab lands in the feed per tooth", lambda: visible_windows(process.pid) - shown)
        description = window.nodes[FIELDS["Fz"]].get_description()
        assert description == "мм, вычислено, ≈ 0.00475 мм", description
        keys("Tab")
        session.wait_for("the tooltip to go as Tab moves on", lambda: visible_windows(process.pid) == shown)
        keys("shift+Tab")
        session.wait_for("the tooltip as Shift+Tab lands there again", lambda: visible_windows(process.pid) - shown)
        print("ok: the stored value of a small result, from the keyboard and for a screen reader")
    print("ok")


if __name__ == "__main__":
    main()
