#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-program comparison: the calculator, the bare Qt window it is held to, and whatever other
# desktop calculators are installed, side by side under one private Xvfb at 96 dpi.
#
#   whole_program.sh --xprobe PATH --baseline PATH --out DIR [--millcalc PATH] [--core-json FILE]
#                    [--results FILE] [--readme FILE] [--quick | --smoke]
#
# Each round starts every program alone (order rotated from round to round) to time it to its
# mapped window and its first frame, read its peak RSS and, for the two windows with the
# calculator's layout, time key releases in strVs; then starts them all together and lets them sit
# idle, counting CPU time and window-icon changes. Raw figures go to DIR/raw.tsv, the table to
# stdout and to --results (default DIR/results.md).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xprobe='' baseline='' millcalc='' out='' core_json='' results='' readme=''
runs=15 idle_seconds=10 keys=20 rss_settle_ms=1000 idle_settle_ms=2000
while [ $# -gt 0 ]; do
    case $1 in
    --xprobe) xprobe=$2; shift ;;
    --baseline) baseline=$2; shift ;;
    --millcalc) millcalc=$2; shift ;;
    --out) out=$2; shift ;;
    --core-json) core_json=$2; shift ;;
    --results) results=$2; shift ;;
    --readme) readme=$2; shift ;;
    --quick) runs=3 keys=10 ;;
    # Only proves that every part still runs: one short round.
    --smoke) runs=1 idle_seconds=1 keys=3 rss_settle_ms=200 idle_settle_ms=200 ;;
    *) echo "whole_program.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done
if [ -z "$xprobe" ] || [ -z "$baseline" ] || [ -z "$out" ]; then
    echo "whole_program.sh: --xprobe, --baseline and --out are required" >&2
    exit 2
fi
results=${results:-$out/results.md}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The programs see a clean, private session: their own empty home, so no earlier run or user
# setting changes what they do, and a session bus address that refuses at once, so that none of
# them starts a bus or an accessibility service of its own that would outlive the run.
rm -rf "${out:?}/home"
mkdir -p "$out/home/.config" "$out/home/runtime"
chmod 700 "$out/home/runtime"
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_RUNTIME_DIR=$out/home/runtime
export DBUS_SESSION_BUS_ADDRESS=unix:path=$out/home/no-bus NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY SESSION_MANAGER XDG_SESSION_TYPE

rm -f "$out/display"
# -noreset: the server keeps running when its last client leaves, instead of dropping one that is
# still connecting.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    if [ -s "$out/display" ]; then
        break
    fi
    sleep 0.1
done
if [ ! -s "$out/display" ]; then
    echo "whole_program.sh: Xvfb did not start, see $out/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$(head -n 1 "$out/display")
export DISPLAY

# name|key-release test|command: the names are the table's rows.
programs=("baseline|keys|$baseline" "Qt icon timer|-|$baseline --icon-timer")
notes=()
if [ -n "$millcalc" ]; then
    programs+=("millcalc|keys|$millcalc")
else
    notes+=("millcalc: not built, not measured")
fi
for peer in xcalc galculator kcalc gnome-calculator; do
    if command -v "$peer" >/dev/null; then
        programs+=("$peer|-|$peer")
    else
        notes+=("$peer: not installed, skipped")
    fi
done

failed() {
    echo "whole_program.sh: measuring $1 failed; the end of $out/programs.log:" >&2
    tail -n 20 "$out/programs.log" >&2
    exit 1
}

raw=$out/raw.tsv
: >"$raw"
: >"$out/programs.log"
count=${#programs[@]}
# One start of each, not counted, so that no program's first round also pays for cold caches.
for entry in "${programs[@]}"; do
    IFS='|' read -r name _ command <<<"$entry"
    # shellcheck disable=SC2086
    "$xprobe" start --settle-ms 0 -- $command >/dev/null 2>>"$out/programs.log" || failed "$name"
done
for run in $(seq "$runs"); do
    echo "round $run of $runs" >&2
    idle_args=()
    for i in $(seq 0 $((count - 1))); do
        IFS='|' read -r name test command <<<"${programs[$(((i + run) % count))]}"
        key_args=()
        if [ "$test" = keys ]; then
            key_args=(--keys "$keys")
        fi
        # shellcheck disable=SC2086 # the command is a program and its plain arguments
        "$xprobe" start --settle-ms "$rss_settle_ms" "${key_args[@]}" -- $command 2>>"$out/programs.log" |
            sed "s/^/$run\t$name\t/" >>"$raw" || failed "$name"
        # shellcheck disable=SC2206
        idle_args+=("$name" $command --)
    done
    "$xprobe" idle --seconds "$idle_seconds" --settle-ms "$idle_settle_ms" "${idle_args[@]}" 2>>"$out/programs.log" |
        sed "s/^/$run\t/" >>"$raw" || failed "the idle round"
done

report_args=(--raw "$raw" --runs "$runs" --idle-seconds "$idle_seconds" --keys "$keys" --results "$results"
    --rss-settle-ms "$rss_settle_ms" --idle-settle-ms "$idle_settle_ms")
for note in "${notes[@]}"; do
    report_args+=(--note "$note")
done
if [ -n "$core_json" ]; then
    report_args+=(--core-json "$core_json")
fi
if [ -n "$readme" ]; then
    report_args+=(--readme "$readme")
fi
qt_version=$(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)
cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
machine="$(nproc) cores, ${cpu_model:-unknown CPU}, Linux $(uname -r), Qt $qt_version"
python3 "$here/report.py" "${report_args[@]}" --machine "$machine"
