# SPDX-License-Identifier: MIT
"""What a window sitting idle costs on Wayland, run under tests/weston.sh (which gives it the
compositor in WAYLAND_DISPLAY and MILLCALC_WESTON_PID, and with --xwayland weston's XWayland in
DISPLAY). Each program is started alone, natively or on XWayland, left to settle, and then, over
the same interval, the CPU time (utime + stime of /proc/PID/stat) and the wake-ups (voluntary
context switches of all its threads, /proc/PID/task/*/status) of the program, the compositor and
XWayland are counted. Prints "NAME<TAB>METRIC<TAB>VALUE" lines: PART_cpu_pct (percent of one core)
and PART_wakeups_per_s, PART one of program, compositor, xwayland.

Usage: wayland_idle.py --platform wayland|xcb --seconds S --settle-ms MS NAME COMMAND... [-- NAME COMMAND...]"""

import argparse
import contextlib
import os
import signal
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
        # The command name may hold spaces and brackets; the fields after it are plain.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wakeups(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with contextlib.suppress(FileNotFoundError):
            with open(f"/proc/{pid}/task/{task}/status", encoding="utf-8") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
    return total


def xwayland_of(compositor):
    """The XWayland server the compositor started, once an X client has made it start."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        with contextlib.suppress(FileNotFoundError, ProcessLookupError):
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                text = stat.read()
            name = text[text.index("(") + 1:text.rindex(")")]
            parent = int(text.rsplit(")", 1)[1].split()[1])
            if parent == compositor and name == "Xwayland":
                return int(entry)
    return None


def sample(parts):
    return {part: (cpu_seconds(pid), wakeups(pid)) for part, pid in parts.items()}


def measure(name, command, platform, seconds, settle_ms):
    env = dict(os.environ, QT_QPA_PLATFORM=platform)
    if platform == "wayland":
        env.pop("DISPLAY", None)
    compositor = int(os.environ["MILLCALC_WESTON_PID"])
    program = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, start_new_session=True)
    try:
        time.sleep(settle_ms / 1000)
        if program.poll() is not None:
            raise SystemExit(f"wayland_idle.py: {name} exited with {program.returncode}")
        parts = {"program": program.pid, "compositor": compositor}
        if platform == "xcb":
            server = xwayland_of(compositor)
            if server is None:
                raise SystemExit("wayland_idle.py: weston started no XWayland")
            parts["xwayland"] = server
        before, start = sample(parts), time.monotonic()
        time.sleep(seconds)
        after, elapsed = sample(parts), time.monotonic() - start
    finally:
        if program.poll() is None:
            os.killpg(program.pid, signal.SIGTERM)
        program.wait(timeout=10)
    for part in parts:
        cpu = (after[part][0] - before[part][0]) / elapsed * 100
        woken = (after[part][1] - before[part][1]) / elapsed
        print(f"{name}\t{part}_cpu_pct\t{cpu:.3f}\n{name}\t{part}_wakeups_per_s\t{woken:.1f}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--platform", choices=["wayland", "xcb"], required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--settle-ms", type=int, required=True)
    parser.add_argument("programs", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    programs, current = [], []
    for word in args.programs + ["--"]:
        if word == "--":
            if current:
                programs.append((current[0], current[1:]))
            current = []
        else:
            current.append(word)
    if not programs or any(not command for _, command in programs):
        parser.error("give each program as NAME COMMAND..., separated by --")
    for name, command in programs:
        measure(name, command, args.platform, args.seconds, args.settle_ms)


if __name__ == "__main__":
    sys.exit(main())
