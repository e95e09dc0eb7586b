# SPDX-License-Identifier: MIT
"""What a blind user hears: the real Orca screen reader, speaking through speech-dispatcher and
espeak-ng into a null audio device, reads the window while the worked example is typed and the
focus walks all six fields, then F1 opens the feedback box. Everything runs privately, on the X
server tests/hermetic.sh started: a session bus with the accessibility bus, speech-dispatcher, and
Orca with fresh XDG folders, settings folder and debug log. What Orca spoke is read back from that log.

Usage: orca_test.py PATH_TO_MILLCALC"""

import contextlib
import os
import re
import subprocess
import sys
import tempfile
import time

import desktop_session as session

# Orca's own start-up, less the check for other Orca processes of the same user: other test runs
# on this machine may have one, and that one is none of ours. Orca 48 (Debian 13) renamed the
# settings manager's accessors to get_manager and get_prefs_dir (Orca 43: getManager, getPrefsDir)
# and logs events at its own levels, without eventDebugLevel.
ORCA = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca, settings_manager
manager = getattr(settings_manager, "get_manager", None) or settings_manager.getManager
manager = manager()
manager.activate(sys.argv[2], {"enableBraille": False})
prefs_dir = getattr(manager, "get_prefs_dir", None) or manager.getPrefsDir
sys.path.insert(0, prefs_dir())
sys.exit(orca.main())
"""

SPEECHD_CONF = """
LogLevel 3
LogDir "{log}"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
"""


class OrcaLog:
    """What Orca spoke, from its debug log, in order."""

    def __init__(self, path):
        self.path = path
        self.seen = 0
        self.orca = None  # the Orca process writing the log, once started

    def spoken(self):
        with contextlib.suppress(FileNotFoundError), open(self.path, encoding="utf-8", errors="replace") as log:
            # An utterance of several lines goes on in lines indented to the width of the time stamp.
            return [re.sub(r"\n {18}", "\n", text) for text in
                    re.findall(r" - SPEECH OUTPUT: '(.*?)' ?(?:\{[^\n]*)?$", log.read(), re.MULTILINE | re.DOTALL)]
        return []

    def settle(self, quiet=0.4, timeout=20.0):
        """Waits until Orca has written nothing for `quiet` seconds: it has caught up with the events
        so far. Orca handles events one after another and may lag behind the keys sent."""
        last = (-1, time.monotonic())

        def idle():
            nonlocal last
            size = os.path.getsize(self.path)
            if size != last[0]:
                last = (size, time.monotonic())
            return time.monotonic() - last[1] >= quiet

        session.wait_for("Orca to catch up", idle, timeout)

    def wait_for(self, what, matches, timeout=20.0):
        """Waits for an utterance after the last one waited for that matches, and returns it."""
        def found():
            if self.orca is not None and self.orca.poll() is not None:
                raise AssertionError(f"Orca exited with {self.orca.returncode} while the test waited for {what}")
            for index, line in enumerate(self.spoken()[self.seen:], self.seen):
                if matches(line):
                    self.seen = index + 1
                    return line
            return None

        try:
            return session.wait_for(what, found, timeout)
        except AssertionError:
            with contextlib.suppress(FileNotFoundError), open(self.path, encoding="utf-8", errors="replace") as log:
                print("the end of Orca's log:", *log.readlines()[-60:], sep="")
            print("Orca said:", *self.spoken(), sep="\n  ")
            raise


def private_home(root):
    """A fresh home and XDG folders, so that nothing of the machine's user is read or written, even
    when the test runs outside tests/hermetic.sh."""
    dirs = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache",
            "XDG_STATE_HOME": "state", "XDG_RUNTIME_DIR": "runtime"}
    env = {}
    for name, sub in dirs.items():
        path = os.path.join(root, sub)
        os.makedirs(path, mode=0o700)
        env[name] = path
    return env


@contextlib.contextmanager
def speech_dispatcher(root, env):
    """speech-dispatcher with espeak-ng on a null ALSA device; yields its address for clients."""
    conf = os.path.join(root, "speechd")
    os.makedirs(os.path.join(conf, "modules"))
    log = os.path.join(root, "speechd-log")
    os.makedirs(log)
    with open(os.path.join(conf, "speechd.conf"), "w", encoding="utf-8") as out:
        out.write(SPEECHD_CONF.format(log=log))
    # The module's defaults serve; an empty file keeps the machine's module settings out.
    open(os.path.join(conf, "modules", "espeak-ng.conf"), "w", encoding="utf-8").close()
    socket = os.path.join(env["XDG_RUNTIME_DIR"], "speechd.sock")
    with session.started(["speech-dispatcher", "--run-single", "--config-dir", conf, "--communication-method",
                          "unix_socket", "--socket-path", socket, "--timeout", "0", "--log-dir", log], env) as server:
        def listening():
            if server.poll() is not None:
                raise AssertionError(f"speech-dispatcher exited with {server.returncode}")
            return os.path.exists(socket)

        session.wait_for("speech-dispatcher's socket", listening)
        yield "unix_socket:" + socket


def xdotool(*args):
    session.run("xdotool", *args)


def main():
    session.require_private_display()
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="millcalc-orca-") as root:
        os.environ.update(private_home(root))
        os.environ.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", GSETTINGS_BACKEND="memory")
        for inherited in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS"):
            os.environ.pop(inherited, None)
        # Held keys must not repeat while Orca reads what the press did; the X server is this run's own.
        subprocess.run(["xset", "r", "off"], check=True, timeout=10)
        with session.accessibility_bus() as env, speech_dispatcher(root, env) as speechd:
            # Orca's own toolkit stays off the accessibility bus; the calculator is all there is on it.
            orca_env = dict(env, SPEECHD_ADDRESS=speechd, NO_AT_BRIDGE="1")
            log = OrcaLog(os.path.join(root, "orca-debug.log"))
            prefs = os.path.join(root, "orca-settings")
            with session.started(["/usr/bin/python3", "-c", ORCA, log.path, prefs], orca_env) as orca:
                log.orca = orca
                log.wait_for("Orca to start", lambda line: "Screen reader on" in line)
                with session.calculator(binary, env) as (_, window):
                    session.run("xdotool", "windowfocus", "--sync", window)
                    log.wait_for("the first field to be read", lambda line: "Диаметр фрезы" in line)
                    walk(log)
                if orca.poll() is not None:
                    raise AssertionError(f"Orca exited with {orca.returncode}")
            with open(log.path, encoding="utf-8", errors="replace") as text:
                assert "SPEECH DISPATCHER: Speaking" in text.read(), "Orca did not speak through speech-dispatcher"
    print("ok")


def tab_to(log, name, back=False):
    """Presses Tab (Shift+Tab when back), returns what Orca read of the field it lands in, then
    releases the keys.

    Orca reads a field from its focus event, which the press causes; the release then runs the
    calculator's edit for the new field. Holding the key between the two pins what Orca reads to the
    state before that edit, whatever Orca's own speed."""
    keys = ["shift", "Tab"] if back else ["Tab"]
    log.settle()
    xdotool("keydown", *keys)
    try:
        log.wait_for(f"Orca to read {name}", lambda line: line == f"{name} text.")
        start = log.seen
        log.wait_for(f"the description of {name}", is_description)
        return log.spoken()[start:log.seen]
    finally:
        xdotool("keyup", *reversed(keys))
        log.settle()


def is_description(line):
    unit, _, state = line.removesuffix(".").partition(", ")
    return unit in {"мм", "шт", "м/мин", "об/мин", "мм/мин"} and state in {"", "введено", "вычислено"}


# What Orca reads of each field as the focus lands in it: its value, then its unit and state. The
# worked example is typed first, D, N, Fz and Vs in tab order, then the focus walks the six fields
# once; the release of each Tab edits nothing, so the typed members stay typed.
TYPED = [("10", "Кол-во зубьев", [], "шт"), ("4", "Подача на зуб", [], "мм"), ("0.1", "Скорость резания", [], "м/мин")]
WALK = [
    ("Обороты шпинделя", ["3183.098 selected."], "об/мин, вычислено"),
    ("Подача минутная", ["1273.239 selected."], "мм/мин, вычислено"),
    ("Диаметр фрезы", ["10 selected."], "мм"),
    ("Кол-во зубьев", ["4 selected."], "шт"),
    ("Подача на зуб", ["0.1 selected."], "мм, введено"),
    ("Скорость резания", ["100 selected."], "м/мин, введено"),
]
# Back from Vs, to the feed per tooth, still typed.
BACK = ("Подача на зуб", ["0.1 selected."], "мм, введено")


# What Orca says of the window is checked against copies of the window's texts kept here on purpose.
ANNOUNCED = "Обороты шпинделя 3183.098 об/мин, Подача минутная 1273.239 мм/мин"


def announced_text(line):
    """The text of a notification utterance, or of the text that follows a bare "notification".
    Orca 43 speaks the role and the text as one ("notification TEXT."); Orca 48 (Debian 13) speaks
    the role alone, then the text, without the period. Qt's announcement event (Qt 6.8) is spoken
    as its text alone."""
    return line.removeprefix("notification ").removesuffix(".")


# An utterance of derived values: "caption value unit", one or more, joined by commas.
VALUE = r"(?:Скорость резания|Обороты шпинделя|Подача на зуб|Подача минутная) [0-9.E+-]+ (?:м/мин|об/мин|мм|мм/мин)"
VALUES = re.compile(rf"{VALUE}(?:, {VALUE})*")


def notifications(spoken):
    """The texts of the announcements Orca spoke, in order: each notification, and each utterance
    of derived values alone."""
    texts = []
    lines = iter(spoken)
    for line in lines:
        if line == "notification":
            texts.append(announced_text(next(lines, "")))
        elif line.startswith("notification ") or VALUES.fullmatch(announced_text(line)):
            texts.append(announced_text(line))
    return texts


def walk(log):
    failures = []

    def check(name, read, value, description):
        expected = value + [description + "."]
        if read != expected:
            failures.append(f"{name}: Orca read {read}, expected {expected}")

    for text, name, value, description in TYPED:
        xdotool("type", "--delay", "30", text)
        check(name, tab_to(log, name), value, description)
    xdotool("type", "--delay", "30", "100")
    # The values the last key derived are announced in the field being typed in, once they settle.
    log.wait_for("the derived values to be announced", lambda line: announced_text(line) == ANNOUNCED)
    for name, value, description in WALK:
        check(name, tab_to(log, name), value, description)
    name, value, description = BACK
    check(name, tab_to(log, name, back=True), value, description)
    # Once: not for each key typed, nor again for the Tabs that change no value.
    notices = notifications(log.spoken())
    if notices != [ANNOUNCED]:
        failures.append(f"Orca announced {notices}, expected only {ANNOUNCED!r}")
    # F1 opens the feedback box: its title, then its text, once, before its button. Orca names the
    # button's role as the AT-SPI library does, untranslated in the C locale: "push button" in
    # at-spi2-core 2.46 (Debian 12), "button" in 2.56 (Debian 13). Orca 48 echoes the key F1 in
    # among what the box says; that echo is Orca's, not the box's.
    Atspi = session.atspi()
    button = f"OK {Atspi.role_get_name(Atspi.Role.PUSH_BUTTON)}."
    log.settle()
    start = log.seen
    xdotool("key", "F1")
    log.wait_for("the feedback box's button", lambda line: line == button)
    read = [line for line in log.spoken()[start:log.seen] if line.strip() != "F1"]
    xdotool("key", "Escape")
    contact = [line for line in read if "e-Mail" in line]
    if read[0] != "alert Обратная связь." or len(contact) != 1 or \
            not re.fullmatch(r"ICQ \S+\ne-Mail \S+@\S+\nSite \S+\.?", contact[0]):
        failures.append(f"F1: Orca read {read}, expected the box's title, then its text once")
    assert not failures, "\n".join(failures)


if __name__ == "__main__":
    main()
