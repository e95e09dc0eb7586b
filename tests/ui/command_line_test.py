# SPDX-License-Identifier: MIT
"""The program's command line: each row starts the real binary and checks its exit code and the
first lines it prints. --help and --version need no display; every other word is Qt's to take
first, so mistakes are reported once Qt has opened the display (the rows give them the test's own X
server) and, without one, the program says there is no display. Rows without a display clear
DISPLAY and the Wayland variables; a display that answers nobody is a socket name no server holds.
Qt's own options must reach Qt: -display opens the window on the X server ctest runs under even
with DISPLAY unset; and the window opens as the only client of an X server that ends when its last
client leaves.
The program's own words come in Russian when the locale for messages is Russian, as gettext chooses
it (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE before them outside the C locale), and in English
otherwise: a table of locales, each with the help, the mistakes and the missing display. In a locale
that is not UTF-8, newer Qt warns of it first: the program's words are checked after that warning,
which must come in every row Qt starts for or in none.

Usage: command_line_test.py PATH_TO_MILLCALC VERSION"""

import contextlib
import os
import re
import subprocess
import sys
import tempfile

import desktop_session as session

USAGE = r"Usage: \S*millcalc \[options\]"
NO_DISPLAY = r"millcalc: there is no display to open the window on \(.+\); start it from a graphical desktop " \
             r"session, or set DISPLAY to a running X server\."
# Qt 6.8 warns, as the application starts in a locale whose encoding is not UTF-8, that it switched
# to a UTF-8 one: four lines of Qt's own before the program's words, which are checked after them.
# Qt 6.4 says nothing.
QT_LOCALE_WARNING = re.compile(r'Detected locale "[^"]*" with character encoding "[^"]*", which is not UTF-8\.\n'
                               r'Qt depends on a UTF-8 locale, .*\n.*\n.*\n')


# The first lines of each kind of answer in each language; the English ones are also the rows'
# above. A copy of the program's texts on purpose: a change to them shows here.
LANGUAGES = {
    "English": {
        "help": [USAGE, r"A calculator of cutting data for milling, in a window with a Russian interface\.",
                 r"Qt's own options \(-display, -platform, -style and the others\) are accepted too\.", "",
                 "Options:", r"  -h, --help     Show this help and exit\.",
                 r"  -v, --version  Show the program's version and exit\."],
        "--bogus": [r"millcalc: Unknown option '--bogus'\.", USAGE],
        "--bogus -x": [r"millcalc: Unknown options: --bogus, -x\.", USAGE],
        "file.txt": [r"millcalc: Unexpected argument 'file\.txt'\.", USAGE],
        "no display": [NO_DISPLAY],
    },
    "Russian": {
        "help": [r"Использование: \S*millcalc \[параметры\]",
                 r"Калькулятор режимов резания при фрезеровании, в окне с русским интерфейсом\.",
                 r"Параметры самого Qt \(-display, -platform, -style и другие\) тоже принимаются\.", "",
                 "Параметры:", r"  -h, --help     Показать эту справку и выйти\.",
                 r"  -v, --version  Показать версию программы и выйти\."],
        "--bogus": [r"millcalc: Неизвестный параметр «--bogus»\.", r"Использование: \S*millcalc \[параметры\]"],
        "--bogus -x": [r"millcalc: Неизвестные параметры: --bogus, -x\.", r"Использование: .*"],
        "file.txt": [r"millcalc: Лишний аргумент «file\.txt»\.", r"Использование: .*"],
        "no display": [r"millcalc: нет дисплея, на котором можно открыть окно \(.+\); запустите программу из "
                       r"графического сеанса или укажите в DISPLAY работающий X-сервер\."],
    },
}

# name, the locale's variables (an empty one is unset), the language of the answers
LOCALES = [
    ("LANG Russian", {"LC_ALL": "", "LANG": "ru_RU.UTF-8"}, "Russian"),
    ("LC_ALL Russian over LANG", {"LC_ALL": "ru_RU.UTF-8", "LANG": "en_US.UTF-8"}, "Russian"),
    ("LC_MESSAGES Russian over LANG", {"LC_ALL": "", "LC_MESSAGES": "ru_UA.UTF-8", "LANG": "en_US.UTF-8"}, "Russian"),
    ("LANGUAGE Russian first", {"LC_ALL": "", "LANG": "en_US.UTF-8", "LANGUAGE": "ru:en"}, "Russian"),
    ("LC_ALL English over LANG", {"LC_ALL": "en_US.UTF-8", "LANG": "ru_RU.UTF-8"}, "English"),
    ("LANGUAGE English first", {"LC_ALL": "", "LANG": "ru_RU.UTF-8", "LANGUAGE": "en:ru"}, "English"),
    ("C locale, LANGUAGE Russian", {"LC_ALL": "C.UTF-8", "LANGUAGE": "ru"}, "English"),
    ("no locale at all", {"LC_ALL": ""}, "English"),
]


def free_display():
    """A display number no X server on this machine uses."""
    for number in range(4000, 5000):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise AssertionError("no free display number")


@contextlib.contextmanager
def lone_x_server():
    """An X server of the test's own that ends when its last client leaves. A bare X server resets
    then and refuses the clients that come meanwhile, a race; ending makes it certain."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-terminate", "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    try:
        if not number:
            raise AssertionError("Xvfb did not start")
        yield f":{number}"
    finally:
        session.stop(server)


def survives_start_on(binary, display, env):
    """Starts the program as the X server's only client and says whether it is still running a
    second later: the display check must not leave the server resetting under Qt's connection."""
    with session.started([binary], dict(env, DISPLAY=display, NO_AT_BRIDGE="1")) as process:
        try:
            process.wait(timeout=1.0)
        except subprocess.TimeoutExpired:
            return True
        return False


def run(binary, args, env):
    return subprocess.run([binary, *args], env=env, capture_output=True, text=True, timeout=20,
                          stdin=subprocess.DEVNULL, check=False)


def utf8_locale(env):
    """Whether the locale for characters, as the C library picks it, has the UTF-8 encoding."""
    locale = next((env[key] for key in ("LC_ALL", "LC_CTYPE", "LANG") if env.get(key)), "C")
    return locale.lower().replace("-", "").endswith(".utf8")


def main():
    session.require_private_display()
    binary, version = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        base = {key: value for key, value in os.environ.items()
                if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "LANG", "LANGUAGE")
                and not key.startswith("LC_")}
        base.update(HOME=home, XDG_RUNTIME_DIR=home, LC_ALL="C.UTF-8")
        dead = free_display()
        x11 = {"DISPLAY": os.environ["DISPLAY"]}
        bogus = [r"millcalc: Unknown option '--bogus'\.", USAGE]
        # name, arguments, extra environment, exit code, stream, the first lines as patterns
        rows = [
            ("help", ["--help"], {}, 0, "stdout", [USAGE, r"A calculator of cutting data for milling.*"]),
            ("-h", ["-h"], {}, 0, "stdout", [USAGE]),
            ("version", ["--version"], {}, 0, "stdout", [re.escape(f"millcalc {version}")]),
            ("-v", ["-v"], {}, 0, "stdout", [re.escape(f"millcalc {version}")]),
            ("help beside a mistake", ["--bogus", "--help"], {}, 0, "stdout", [USAGE]),
            ("unknown option", ["--bogus"], x11, 2, "stderr", bogus),
            ("unknown short option", ["-x"], x11, 2, "stderr", [r"millcalc: Unknown option '-x'\.", USAGE]),
            ("argument", ["file.txt"], x11, 2, "stderr", [r"millcalc: Unexpected argument 'file\.txt'\.", USAGE]),
            ("Qt option without its value", ["-style"], x11, 2, "stderr",
             [r"millcalc: Unknown option '-style'\.", USAGE]),
            ("mistake after a Qt option", ["-style", "fusion", "--bogus"], x11, 2, "stderr", bogus),
            ("mistake before a Qt option", ["--bogus", "-style", "fusion"], x11, 2, "stderr", bogus),
            ("mistake, display from -display", ["-display", os.environ["DISPLAY"], "--bogus"], {}, 2, "stderr", bogus),
            ("Qt's warnings passed on", ["--bogus"], dict(x11, XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY="wayland-9"),
             2, "stderr", [r".*wl_display.*"]),
            ("mistake without a display", ["--bogus"], {}, 1, "stderr", [NO_DISPLAY]),
            ("no display", [], {}, 1, "stderr", [NO_DISPLAY]),
            ("display without a server", [], {"DISPLAY": dead}, 1, "stderr",
             [NO_DISPLAY.replace(r"\(.+\)", r"\(.*could not connect to display " + re.escape(dead) + r".*\)")]),
            ("Wayland session without Wayland", [], {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-9"},
             1, "stderr", [NO_DISPLAY]),
            ("-display without a server", ["-display", dead], {}, 1, "stderr", [NO_DISPLAY]),
        ]
        for locale, variables, language in LOCALES:
            answers = LANGUAGES[language]
            rows += [
                (f"{locale}: help", ["--help"], variables, 0, "stdout", answers["help"]),
                (f"{locale}: unknown option", ["--bogus"], dict(variables, **x11), 2, "stderr", answers["--bogus"]),
                (f"{locale}: unknown options", ["--bogus", "-x"], dict(variables, **x11), 2, "stderr",
                 answers["--bogus -x"]),
                (f"{locale}: argument", ["file.txt"], dict(variables, **x11), 2, "stderr", answers["file.txt"]),
                (f"{locale}: no display", [], variables, 1, "stderr", answers["no display"]),
            ]
        failures = []
        warned = {}  # the rows Qt started for in a locale that is not UTF-8: whether it warned
        for name, args, extra, code, stream, patterns in rows:
            env = {key: value for key, value in dict(base, **extra).items() if value}
            result = run(binary, args, env)
            stderr = result.stderr
            if code != 0 and not utf8_locale(env):
                warning = QT_LOCALE_WARNING.match(stderr)
                warned[name] = warning is not None
                stderr = stderr[warning.end():] if warning else stderr
            lines = (result.stdout if stream == "stdout" else stderr).splitlines()
            other = stderr if stream == "stdout" else result.stdout
            ok = (result.returncode == code and len(lines) >= len(patterns) and not other
                  and all(re.fullmatch(p, line) for p, line in zip(patterns, lines)))
            # A sentence, not a page: the display rows print one line and nothing of Qt's (nor abort).
            if code == 1 and len(lines) != 1:
                ok = False
            print(f"{'ok ' if ok else 'FAIL'} {name:45} {' '.join(args):20} exit {result.returncode}: "
                  f"{lines[0] if lines else ''}")
            if not ok:
                failures.append((name, result.returncode, result.stdout, result.stderr))

        # Qt's locale warning is Qt's: the same in every row Qt starts for, whatever the program says.
        if len(set(warned.values())) > 1:
            print(f"FAIL Qt's locale warning only in some rows: {warned}")
            failures.append(("Qt's locale warning in every row or none", None, "", ""))

        # Qt's own options reach Qt: -display opens the window though DISPLAY is unset.
        env = dict(base, NO_AT_BRIDGE="1")
        with session.started([binary, "-display", os.environ["DISPLAY"], "-style", "fusion"], env) as process:
            def window():
                if process.poll() is not None:
                    raise AssertionError(f"the program exited with {process.returncode}")
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                                        "--name", session.TITLE], capture_output=True, text=True,
                                       timeout=10, check=False).stdout.split()
                return found[0] if found else None
            print(f"ok   -display {os.environ['DISPLAY']} with DISPLAY unset: window",
                  session.wait_for("the window", window))

        # Nothing may connect to the X server before Qt does and leave again: a connection that was
        # the server's last client made it reset under Qt's.
        with lone_x_server() as display:
            ok = survives_start_on(binary, display, base)
        print(f"{'ok ' if ok else 'FAIL'} the only client of an X server that ends with its last client")
        if not ok:
            failures.append(("the only client of an X server that ends with its last client", None, "", ""))
    for name, code, out, err in failures:
        print(f"--- {name}: exit {code}\nstdout:\n{out}\nstderr:\n{err}")
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
