# SPDX-License-Identifier: MIT
"""Turns the raw figures of a benchmark run into the Markdown table README.md shows.

Every whole-program figure is the median over the rounds of a run, with the smallest and largest
round in brackets and its ratio to the bare Qt window of the same run; the targets the calculator
is held to are checked against these medians.
"""
import argparse
import datetime
import json
import statistics
import sys
from collections import defaultdict

BASELINE = "baseline"
MILLCALC = "millcalc"
BEGIN = "<!-- benchmark results: begin -->"
END = "<!-- benchmark results: end -->"

# (metric, column heading, digits)
COLUMNS = [
    ("map_ms", "exec → mapped, ms", 1),
    ("paint_ms", "exec → first frame, ms", 1),
    ("rss_mb", "peak RSS, MiB", 1),
    ("idle_cpu_pct", "idle CPU, % of a core", 2),
    ("icon_per_s", "`_NET_WM_ICON` changes/s", 1),
    ("key_us", "key release → strS shown, µs", 0),
]

ROW_NAMES = {
    BASELINE: "bare Qt window (baseline)",
    "Qt icon timer": "bare Qt window + QIcon every 20 ms",
}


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
    names = [BASELINE] + [name for name in order if name != BASELINE]
    base = {metric: statistics.median(figures[BASELINE][metric]) if figures[BASELINE][metric] else 0
            for metric, _, _ in COLUMNS}
    lines = ["| program | " + " | ".join(heading for _, heading, _ in COLUMNS) + " |",
             "|---" * (len(COLUMNS) + 1) + "|"]
    for name in names:
        row = [cell(figures[name][metric], base[metric], digits) for metric, _, digits in COLUMNS]
        lines.append(f"| {ROW_NAMES.get(name, name)} | " + " | ".join(row) + " |")
    return lines


def median_of(figures, name, metric):
    values = figures[name][metric]
    return statistics.median(values) if values else None


def verdict(met):
    return "met" if met else "**missed**"


def targets_table(figures, core):
    rows = []
    if MILLCALC in figures:
        def ratio(metric):
            mine, base = median_of(figures, MILLCALC, metric), median_of(figures, BASELINE, metric)
            return mine / base if mine is not None and base else None

        mapped = ratio("map_ms")
        if mapped is not None:
            rows.append(("exec → mapped ≤ 1.10× baseline", f"×{mapped:.2f}", verdict(mapped <= 1.10)))
        rss, base_rss = median_of(figures, MILLCALC, "rss_mb"), median_of(figures, BASELINE, "rss_mb")
        if rss is not None and base_rss is not None:
            extra = rss - base_rss
            # 3 MB of the target is 2.86 MiB.
            rows.append(("peak RSS ≤ baseline + 3 MB", f"{extra:+.2f} MiB", verdict(extra <= 3e6 / 2**20)))
        cpu, icons = median_of(figures, MILLCALC, "idle_cpu_pct"), median_of(figures, MILLCALC, "icon_per_s")
        if cpu is not None and icons is not None:
            rows.append(("idle CPU ≤ 0.8 % of a core", f"{cpu:.2f} %", verdict(cpu <= 0.8)))
            rows.append(("`_NET_WM_ICON` really changing ≥ 40/s", f"{icons:.1f}/s", verdict(icons >= 40)))
        key = ratio("key_us")
        if key is not None:
            rows.append(("key release → strS shown ≤ 1.1× baseline", f"×{key:.2f}", verdict(key <= 1.1)))
    if core:
        apply_edit = max((seconds, name) for name, seconds in core.items() if name.startswith("ApplyEdit/no-op view/"))
        rows.append(("`ApplyEdit` ≤ 1 µs over a no-op view (slowest field)",
                     f"{apply_edit[0] * 1e6:.3f} µs ({apply_edit[1].rsplit('/', 1)[1]})",
                     verdict(apply_edit[0] <= 1e-6)))
        large, medium = core.get("paste/1000000"), core.get("paste/100000")
        if large:
            rows.append(("10^6-character paste sanitised and read ≤ 5 ms", f"{large * 1e3:.3f} ms",
                         verdict(large <= 5e-3)))
        if large and medium:
            growth = large / medium
            rows.append(("10^6 paste ≤ 12× the 10^5 paste", f"×{growth:.2f}", verdict(growth <= 12)))
    if not rows:
        return []
    return ["| target | measured | |", "|---|---|---|"] + [f"| {a} | {b} | {c} |" for a, b, c in rows]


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
    parser.add_argument("--idle-seconds", required=True)
    parser.add_argument("--keys", required=True)
    parser.add_argument("--rss-settle-ms", type=int, required=True)
    parser.add_argument("--idle-settle-ms", type=int, required=True)
    parser.add_argument("--machine", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--core-json")
    parser.add_argument("--readme")
    parser.add_argument("--note", action="append", default=[])
    args = parser.parse_args()

    figures, order = read_raw(args.raw)
    core = read_core(args.core_json) if args.core_json else {}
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
              "giving the window a new `_NET_WM_ICON` in that time.",
              f"- key release: the median of {args.keys} XTest key releases in `strVs` (alternately `1` and "
              "BackSpace, after `D` = 10), each from the release to the first damage on `strS` after which its "
              "pixels differ; the baseline's handler sets the text of `strVs`, `strS` and `strF`."]
    lines += ["- every program: no window manager, an empty home, a session-bus address that refuses, "
              "`NO_AT_BRIDGE=1`, `LC_ALL=C.UTF-8`; each started once before the first round, not counted."]
    lines += ["- the bare window sits at 0 % with no icon, so the idle columns carry no ratio; the row with the "
              "QIcon timer is the plain Qt way of animating the icon, for comparison."]
    lines += [f"- {note}" for note in args.note]
    targets = targets_table(figures, core)
    if targets:
        lines += ["", "Targets:", ""] + targets
    if core:
        lines += ["", "Core, Google Benchmark:", ""] + core_table(core)
    text = "\n".join(lines) + "\n"

    sys.stdout.write(text)
    with open(args.results, "w", encoding="utf-8") as results:
        results.write("# Benchmark results\n\nWritten by `./dev bench`.\n\n" + text)
    if args.readme:
        with open(args.readme, encoding="utf-8") as readme:
            current = readme.read()
        if BEGIN in current and END in current:
            head, rest = current.split(BEGIN, 1)
            tail = rest.split(END, 1)[1]
            with open(args.readme, "w", encoding="utf-8") as readme:
                readme.write(head + BEGIN + "\n" + text + END + tail)


if __name__ == "__main__":
    main()
