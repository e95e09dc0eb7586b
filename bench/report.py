# SPDX-License-Identifier: MIT
"""Turns the raw figures of a benchmark run into bench/results.md.

Every whole-program figure is the median over the rounds of a run, with the smallest and largest
round in brackets and its ratio to the bare Qt window of the same run; the targets the calculator
is held to (TARGETS, their only statement) are checked against these medians.
"""
import argparse
import datetime
import json
import statistics
import sys
from collections import defaultdict

BASELINE = "baseline"
ICON_TIMER = "Qt icon timer"
MILLCALC = "millcalc"
DESKTOP = "desktop:"
WAYLAND = "wayland:"
WINDOWS = "windows:"

# (metric, column heading, digits)
COLUMNS = [
    ("map_ms", "exec → mapped, ms", 1),
    ("paint_ms", "exec → first frame, ms", 1),
    ("rss_mb", "peak RSS, MiB", 1),
    ("idle_cpu_pct", "idle CPU, % of a core", 2),
    ("icon_per_s", "`_NET_WM_ICON` changes/s", 1),
    ("icon_values", "different icons seen", 0),
    ("key_us", "key release → strS shown, µs", 0),
]

DESKTOP_COLUMNS = [
    ("idle_cpu_pct", "the program", 2),
    ("xserver_cpu_pct", "X server", 2),
    ("wm_cpu_pct", "openbox", 2),
    ("panel_cpu_pct", "tint2", 2),
    ("desktop_cpu_pct", "X server + openbox + tint2", 2),
    ("icon_per_s", "`_NET_WM_ICON` changes/s", 1),
]

WAYLAND_MODES = [("native", "natively"), ("xwayland", "through XWayland")]
WAYLAND_PROGRAMS = ["bare window", MILLCALC]
WAYLAND_COLUMNS = [
    ("program_cpu_pct", "the program, % of a core", 2),
    ("program_wakeups_per_s", "its wake-ups/s", 0),
    ("compositor_cpu_pct", "weston, % of a core", 2),
    ("compositor_wakeups_per_s", "its wake-ups/s", 0),
    ("xwayland_cpu_pct", "XWayland, % of a core", 2),
    ("xwayland_wakeups_per_s", "its wake-ups/s", 0),
]

# The icon's frame count and interval, as the bare window prints them (--icon-frames,
# --icon-interval-ms): the build's own, from ui/icon_settings.h.
ICON = {"frames": 0, "interval_ms": 0}
ROW_NAMES = {
    BASELINE: "bare Qt window (baseline)",
    "bare window": "bare Qt window, no icon timer",
    ICON_TIMER: "bare Qt window + QIcon every {interval_ms} ms",
}


def row_name(name):
    return ROW_NAMES.get(name, name).format(**ICON)


def read_raw(path):
    figures = defaultdict(lambda: defaultdict(list))
    order = []
    with open(path, encoding="utf-8") as raw:
        for line in raw:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 4:
                continue
            _, name, metric, value = fields
            if name not in order:
                order.append(name)
            figures[name][metric].append(float(value))
    return figures, order


def number(value, digits):
    return f"{value:.{digits}f}"


def cell(values, base, digits):
    if not values:
        return "—"
    middle = statistics.median(values)
    text = number(middle, digits)
    if len(values) > 1:
        text += f" ({number(min(values), digits)}–{number(max(values), digits)})"
    if base:
        text += f" ×{middle / base:.2f}"
    return text


def whole_program_table(figures, order):
    names = [BASELINE] + [name for name in order
                          if name != BASELINE and not name.startswith((DESKTOP, WAYLAND, WINDOWS))]
    base = {metric: statistics.median(figures[BASELINE][metric]) if figures[BASELINE][metric] else 0
            for metric, _, _ in COLUMNS}
    lines = ["| program | " + " | ".join(heading for _, heading, _ in COLUMNS) + " |",
             "|---" * (len(COLUMNS) + 1) + "|"]
    for name in names:
        row = [cell(figures[name][metric], base[metric], digits) for metric, _, digits in COLUMNS]
        lines.append(f"| {row_name(name)} | " + " | ".join(row) + " |")
    return lines


def desktop_table(figures, order):
    """What the X server, the window manager and the panel spend while each window sits idle."""
    rows = ["bare window", ICON_TIMER, MILLCALC]
    names = sorted((name for name in order if name.startswith(DESKTOP)),
                   key=lambda name: rows.index(name[len(DESKTOP):]))
    if not names:
        return []
    for name in names:
        rounds = zip(*(figures[name][metric] for metric in ("xserver_cpu_pct", "wm_cpu_pct", "panel_cpu_pct")))
        figures[name]["desktop_cpu_pct"] = [sum(cpu) for cpu in rounds]
    lines = ["| idle CPU, % of a core | " + " | ".join(heading for _, heading, _ in DESKTOP_COLUMNS) + " |",
             "|---" * (len(DESKTOP_COLUMNS) + 1) + "|"]
    for name in names:
        row = [cell(figures[name][metric], None, digits) for metric, _, digits in DESKTOP_COLUMNS]
        program = name[len(DESKTOP):]
        lines.append(f"| {row_name(program)} | " + " | ".join(row) + " |")
    return lines


def wayland_table(figures):
    """What the program, weston and XWayland spend while each window sits idle under weston."""
    lines = []
    for mode, how in WAYLAND_MODES:
        for program in WAYLAND_PROGRAMS:
            name = f"{WAYLAND}{mode}:{program}"
            if name not in figures:
                continue
            row = [cell(figures[name][metric], None, digits) for metric, _, digits in WAYLAND_COLUMNS]
            lines.append(f"| {row_name(program)}, {how} | " + " | ".join(row) + " |")
    if not lines:
        return []
    return ["| idle under weston | " + " | ".join(heading for _, heading, _ in WAYLAND_COLUMNS) + " |",
            "|---" * (len(WAYLAND_COLUMNS) + 1) + "|"] + lines


WINDOWS_COLUMNS = COLUMNS[:3]
WINDOWS_PROGRAMS = [("bare window", "bare Qt window, Windows build"), (MILLCALC, "millcalc, Windows build")]


def windows_table(figures):
    """The Windows builds under Wine, the calculator against the bare window built the same way."""
    base_name = WINDOWS + WINDOWS_PROGRAMS[0][0]
    if not figures.get(base_name):
        return []
    base = {metric: statistics.median(figures[base_name][metric]) if figures[base_name][metric] else 0
            for metric, _, _ in WINDOWS_COLUMNS}
    lines = ["| program | " + " | ".join(heading for _, heading, _ in WINDOWS_COLUMNS) + " |",
             "|---" * (len(WINDOWS_COLUMNS) + 1) + "|"]
    for name, label in WINDOWS_PROGRAMS:
        row = [cell(figures[WINDOWS + name][metric], base[metric], digits) for metric, _, digits in WINDOWS_COLUMNS]
        lines.append(f"| {label} | " + " | ".join(row) + " |")
    return lines


def median_of(figures, name, metric):
    values = figures[name][metric]
    return statistics.median(values) if values else None


# Every measure takes the whole-program figures and the core's, whichever of them it reads.
def ratio_to(name, metric, other):
    def measure(figures, _core):
        mine, base = median_of(figures, name, metric), median_of(figures, other, metric)
        return mine / base if mine is not None and base else None
    return measure


def difference_to(name, metric, other):
    def measure(figures, _core):
        mine, base = median_of(figures, name, metric), median_of(figures, other, metric)
        return mine - base if mine is not None and base is not None else None
    return measure


def figure(name, metric):
    return lambda figures, core: median_of(figures, name, metric)


def core_figure(benchmark):
    return lambda figures, core: core.get(benchmark)


def slowest_apply_edit(_figures, core):
    times = [(seconds, name.rsplit("/", 1)[1]) for name, seconds in core.items()
             if name.startswith("ApplyEdit/no-op view/")]
    return max(times) if times else None


def paste_growth(_figures, core):
    large, medium = core.get("paste/1000000"), core.get("paste/100000")
    return large / medium if large and medium else None


def longest_field_key(_figures, core):
    longest = core.get("key release/strVs characters/32767/real_time")
    short = core.get("key release/strVs characters/8/real_time")
    if longest is None:
        return None
    return (longest, f"×{longest / short:.1f} the 8-character field") if short else longest


# Every target the program is held to, and only here: what, how it is measured, the bound it
# must not pass (upper, unless marked at least) and how the measured figure is written.
TARGETS = [
    ("exec → mapped ≤ 1.10× baseline", ratio_to(MILLCALC, "map_ms", BASELINE), "≤", 1.10, "×{:.2f}"),
    # 3 MB of the target is 2.86 MiB.
    ("peak RSS ≤ baseline + 3 MB", difference_to(MILLCALC, "rss_mb", BASELINE), "≤", 3e6 / 2**20, "{:+.2f} MiB"),
    ("idle CPU ≤ the plain Qt icon timer of the same run", difference_to(MILLCALC, "idle_cpu_pct", ICON_TIMER),
     "≤", 0, "{:+.2f} % of a core"),
    ("`_NET_WM_ICON` really changing ≥ 40/s", figure(MILLCALC, "icon_per_s"), "≥", 40, "{:.1f}/s"),
    ("all {frames} frames reach the window system", figure(MILLCALC, "icon_values"), "≥", "frames",
     "{:.0f} different icons"),
    ("key release → strS shown ≤ 1.1× baseline", ratio_to(MILLCALC, "key_us", BASELINE), "≤", 1.1, "×{:.2f}"),
    ("`ApplyEdit` ≤ 1 µs over a no-op view (slowest field)", slowest_apply_edit, "≤", 1e-6, "duration"),
    ("10^6-character paste sanitised and read ≤ 5 ms", core_figure("paste/1000000"), "≤", 5e-3, "duration"),
    ("10^6 paste ≤ 12× the 10^5 paste", paste_growth, "≤", 12, "×{:.2f}"),
    ("key release in a field of 32,767 characters ≤ 16 ms", longest_field_key, "≤", 16e-3, "duration"),
]


def targets_table(figures, core):
    rows = []
    for what, measure, sense, bound, shown in TARGETS:
        # A bound may be one of the icon's facts, named.
        what, bound = what.format(**ICON), ICON.get(bound, bound)
        value = measure(figures, core)
        if value is None:
            continue
        # A measure may name where its figure comes from: (figure, which).
        value, which = value if isinstance(value, tuple) else (value, None)
        met = value <= bound if sense == "≤" else value >= bound
        text = duration(value) if shown == "duration" else shown.format(value)
        if which:
            text += f" ({which})"
        rows.append(f"| {what} | {text} | {'met' if met else '**missed**'} |")
    if not rows:
        return []
    return ["| target | measured | |", "|---|---|---|"] + rows


UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def read_core(path):
    """Real time per call of each benchmark: the median of its repetitions when it was repeated."""
    with open(path, encoding="utf-8") as data:
        runs = json.load(data)["benchmarks"]
    times, medians = {}, {}
    for run in runs:
        if "real_time" not in run:
            continue  # the complexity fit
        seconds = run["real_time"] * UNITS[run["time_unit"]]
        if run.get("aggregate_name") == "median":
            medians[run["run_name"]] = seconds
        elif run.get("run_type") == "iteration" and "error_occurred" not in run:
            times[run["run_name"]] = seconds
    return {name: medians.get(name, seconds) for name, seconds in times.items()}


def duration(seconds):
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.3f} ms"
    if seconds >= 1e-6:
        return f"{seconds * 1e6:.3f} µs"
    return f"{seconds * 1e9:.1f} ns"


def core_table(core):
    lines = ["| benchmark | real time per call |", "|---|---|"]
    lines += [f"| `{name}` | {duration(seconds)} |" for name, seconds in core.items()]
    large, medium = core.get("paste/1000000"), core.get("paste/100000")
    if large and medium:
        lines.append(f"| paste growth, 10^6 / 10^5 characters | ×{large / medium:.2f} |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--raw", required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--desktop-runs", type=int, required=True)
    parser.add_argument("--idle-seconds", required=True)
    parser.add_argument("--keys", required=True)
    parser.add_argument("--rss-settle-ms", type=int, required=True)
    parser.add_argument("--idle-settle-ms", type=int, required=True)
    parser.add_argument("--wayland-settle-ms", type=int, required=True)
    parser.add_argument("--machine", required=True)
    parser.add_argument("--icon-frames", type=int, required=True)
    parser.add_argument("--icon-interval-ms", type=int, required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--core-json", action="append", default=[])
    parser.add_argument("--note", action="append", default=[])
    args = parser.parse_args()
    ICON.update(frames=args.icon_frames, interval_ms=args.icon_interval_ms)

    figures, order = read_raw(args.raw)
    core = {}
    for path in args.core_json:
        core.update(read_core(path))
    today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    rounds = f"{args.runs} interleaved round{'' if args.runs == 1 else 's'}"
    lines = [f"Measured {today} on {args.machine}; one Xvfb at 96 dpi, {rounds}; "
             "each figure is the median over the rounds (smallest–largest) and its ratio to the bare Qt "
             "window of the same run.", ""]
    lines += whole_program_table(figures, order)
    lines += ["",
              "- exec → mapped: from `execve` (clock read in the child just before it) to the `MapNotify` of the "
              "program's first top-level window, its owner found through the X-Resource extension; first frame: "
              "to the first damage the server reports on that window (for xcalc the server's own background "
              "fill).",
              f"- peak RSS: `VmHWM` of `/proc/PID/status`, {args.rss_settle_ms} ms after the first frame, each program "
              "started alone.",
              f"- idle: all programs open together; {args.idle_seconds} s of `utime + stime` from `/proc/PID/stat`, "
              f"begun {args.idle_settle_ms} ms after the last window was drawn, and the `PropertyNotify` events "
              "giving the window a new `_NET_WM_ICON` in that time; each new icon is read back from the server, "
              "and the different values seen are counted.",
              f"- key release: the median of {args.keys} XTest key releases in `strVs` (alternately `1` and "
              "BackSpace, after `D` = 10), each from the release to the first damage on `strS` after which its "
              "pixels differ; the baseline's handler sets the text of `strVs`, `strS` and `strF`."]
    lines += ["- every program: no window manager, an empty home, a session-bus address that refuses, "
              "`NO_AT_BRIDGE=1`, `LC_ALL=C.UTF-8`; each started once before the first round, not counted."]
    lines += ["- the bare window sits at 0 % with no icon, so the idle columns carry no ratio; the row with the "
              "QIcon timer is the plain Qt way of animating the icon, for comparison."]
    lines += [f"- {note}" for note in args.note]
    desktop = desktop_table(figures, order)
    if desktop:
        lines += ["", "What the desktop pays while the window sits idle:", ""] + desktop
        lines += ["",
                  f"- a second Xvfb at 96 dpi with openbox and tint2 (Debian's default configurations), whose "
                  f"taskbar shows the window's icon; each window alone on it, in turn, {args.desktop_runs} "
                  f"round{'' if args.desktop_runs == 1 else 's'}; over the same {args.idle_seconds} s, begun "
                  f"{args.idle_settle_ms} ms after the window was drawn, the `utime + stime` of the program, the "
                  "X server, the window manager and the panel (icons are not read back here, so the server does "
                  "only what the desktop asks of it)."]
    wayland = wayland_table(figures)
    if wayland:
        lines += ["", "What a Wayland compositor pays while the window sits idle:", ""] + wayland
        lines += ["",
                  "- weston's headless backend rendering in software (`tests/weston.sh`), a new one for each "
                  f"round and mode; each window alone on it, in turn, {args.desktop_runs} "
                  f"round{'' if args.desktop_runs == 1 else 's'}; over {args.idle_seconds} s, begun "
                  f"{args.wayland_settle_ms} ms after the program started, the `utime + stime` and the voluntary "
                  "context switches (the times a thread went to sleep and was woken) of all the threads of the "
                  "program, of weston and, through XWayland, of the X server weston started for it "
                  "(`bench/wayland_idle.py`); natively there is no XWayland (—)."]
    windows = windows_table(figures)
    if windows:
        lines += ["", "The Windows build under Wine:", ""] + windows
        lines += ["",
                  "- both cross-built with MinGW-w64 against the same Qt for Windows (`./dev windows`), started "
                  "from one folder with the DLLs the calculator ships, by `wine` in a Wine prefix of their own on "
                  "the first Xvfb, its wineserver kept running; in turn, "
                  f"{args.runs} round{'' if args.runs == 1 else 's'}, measured as above (the program's own process, "
                  "not the wineserver or Wine's desktop process)."]
    targets = targets_table(figures, core)
    if targets:
        lines += ["", "Targets:", ""] + targets
    if core:
        lines += ["", "Core, Google Benchmark:", ""] + core_table(core)
    text = "\n".join(lines) + "\n"

    sys.stdout.write(text)
    with open(args.results, "w", encoding="utf-8") as results:
        results.write("# Benchmark results\n\nWritten by `./dev bench`.\n\n" + text)


if __name__ == "__main__":
    main()
