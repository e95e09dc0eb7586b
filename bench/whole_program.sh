#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-program comparison: the calculator, the bare Qt window it is held to, and whatever other
# desktop calculators are installed, side by side under one private Xvfb at 96 dpi.
#
#   whole_program.sh --xprobe PATH --baseline PATH --out DIR [--millcalc PATH] [--core-json FILE]...
#                    [--results FILE] [--quick | --smoke] [--windows DIR --wine-prefix PREFIX]
#
# Each round starts every program alone (order rotated from round to round) to time it to its
# mapped window and its first frame, read its peak RSS and, for the two windows with the
# calculator's layout, time key releases in strVs; then starts them all together and lets them sit
# idle, counting CPU time and window-icon changes. Then, on a second private Xvfb with a real
# window manager and panel (openbox and tint2), it lets the bare window, the bare window with the
# plain Qt icon timer and the calculator sit idle there in turn, and counts what the X server, the
# window manager and the panel spend over the same interval. Last, under weston's headless backend
# (tests/weston.sh), the bare window and the calculator sit idle alone in turn, natively and through
# weston's XWayland, and bench/wayland_idle.py counts the CPU time and wake-ups of the program, the
# compositor and XWayland. With --windows, the Windows builds of the calculator and of the bare
# window (millcalc.exe and millcalc_baseline.exe in DIR) are started under Wine in PREFIX, made with
# tests/wine.sh --make-prefix PREFIX --x11, and timed to their mapped windows on the first Xvfb. Raw figures go to DIR/raw.tsv, the table to stdout and to --results
# (default DIR/results.md).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/xvfb.sh
source "$here/../tests/xvfb.sh"
weston_sh=$here/../tests/weston.sh
xprobe='' baseline='' millcalc='' out='' results='' windows='' wine_prefix=''
core_json=()
runs=15 desktop_runs=5 idle_seconds=10 keys=20 rss_settle_ms=1000 idle_settle_ms=2000 wayland_settle_ms=3000
late=()
while [ $# -gt 0 ]; do
    case $1 in
    --xprobe) xprobe=$2; shift ;;
    --baseline) baseline=$2; shift ;;
    --millcalc) millcalc=$2; shift ;;
    --out) out=$2; shift ;;
    --core-json) core_json+=("$2"); shift ;;
    --results) results=$2; shift ;;
    --windows) windows=$2; shift ;;
    --wine-prefix) wine_prefix=$2; shift ;;
    --quick) runs=3 desktop_runs=2 keys=10 ;;
    # Only proves that every part still runs: one short round. On the desktop the probe reacts to
    # each new window as late as on a machine with every core busy, where the window manager maps the
    # window before the probe watches it, so that this way is always run too.
    --smoke) runs=1 desktop_runs=1 idle_seconds=1 keys=3 rss_settle_ms=200 idle_settle_ms=200 wayland_settle_ms=1000
        late=(--react-late-ms 200) ;;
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
# them starts a bus or an accessibility service of its own that would outlive the run. Home and
# runtime folder are a short temporary folder, not DIR: the sockets made there (weston's among them)
# must fit the 108 bytes of a Unix socket's address however deep DIR lies.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/millcalc-bench.XXXXXX")
mkdir -p "$scratch/home/.config"
mkdir -m 700 "$scratch/runtime"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/runtime
export DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY SESSION_MANAGER XDG_SESSION_TYPE

# Everything started here, ended by its id when the script ends, and the scratch folder removed.
# openbox, idle on a server that sends it nothing, can sleep through a SIGTERM that comes just as it
# goes to sleep (a run under load waited for it for good), so what is still there after 5 s is
# killed.
started=()
stop_started() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap stop_started EXIT

# start_xvfb NAME: a private X server (tests/xvfb.sh); sets DISPLAY and xvfb_pid.
start_xvfb() {
    local status=0
    start_private_xvfb "$out/$1" || status=$?
    xvfb_pid=$XVFB_PID
    started+=("$xvfb_pid")
    if [ "$status" -ne 0 ]; then
        echo "whole_program.sh: Xvfb did not start; $out/$1.log says:" >&2
        cat "$out/$1.log" >&2
        exit 1
    fi
    export DISPLAY=$XVFB_DISPLAY
}
start_xvfb xvfb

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

# measure WHAT COMMAND...: runs one measurement, its figures in $step. When it fails, the run ends
# with what it printed (the notice of a part that could not start says why) and the end of the
# programs' log.
step=$out/step.tsv
measure() {
    local what=$1
    shift
    if "$@" >"$step" 2>>"$out/programs.log"; then
        return
    fi
    echo "whole_program.sh: measuring $what failed; it printed:" >&2
    cat "$step" >&2
    echo "the end of $out/programs.log:" >&2
    tail -n 20 "$out/programs.log" >&2
    exit 1
}

# Where the key-release test clicks, from the window's layout table.
"$baseline" --print-fields >"$out/fields.txt"

raw=$out/raw.tsv
: >"$raw"
: >"$out/programs.log"
count=${#programs[@]}
# One start of each, not counted, so that no program's first round also pays for cold caches.
for entry in "${programs[@]}"; do
    IFS='|' read -r name _ command <<<"$entry"
    # shellcheck disable=SC2086
    measure "$name" "$xprobe" start --settle-ms 0 -- $command
done
for run in $(seq "$runs"); do
    echo "round $run of $runs" >&2
    idle_args=()
    for i in $(seq 0 $((count - 1))); do
        IFS='|' read -r name test command <<<"${programs[$(((i + run) % count))]}"
        key_args=()
        if [ "$test" = keys ]; then
            key_args=(--keys "$keys" --fields "$out/fields.txt")
        fi
        # shellcheck disable=SC2086 # the command is a program and its plain arguments
        measure "$name" "$xprobe" start --settle-ms "$rss_settle_ms" "${key_args[@]}" -- $command
        sed "s/^/$run\t$name\t/" "$step" >>"$raw"
        # shellcheck disable=SC2206
        idle_args+=("$name" $command --)
    done
    measure "the idle round" "$xprobe" idle --seconds "$idle_seconds" --settle-ms "$idle_settle_ms" --read-icons \
        "${idle_args[@]}"
    sed "s/^/$run\t/" "$step" >>"$raw"
done

# The Windows builds under Wine, on the same server; the wineserver stays up for the whole part,
# so that no start pays for starting it.
if [ -n "$windows" ]; then
    wine=(env WINEPREFIX="$wine_prefix" WINEDEBUG=-all wine)
    WINEPREFIX=$wine_prefix wineserver -p
    builds=("bare window|$windows/millcalc_baseline.exe" "millcalc|$windows/millcalc.exe")
    for entry in "${builds[@]}"; do
        IFS='|' read -r name exe <<<"$entry"
        measure "$name (Windows)" "$xprobe" start --settle-ms 0 -- "${wine[@]}" "$exe"
    done
    for run in $(seq "$runs"); do
        echo "Windows round $run of $runs" >&2
        for i in 0 1; do
            IFS='|' read -r name exe <<<"${builds[$(((i + run) % 2))]}"
            measure "$name (Windows)" "$xprobe" start --settle-ms "$rss_settle_ms" -- "${wine[@]}" "$exe"
            sed "s/^/$run\twindows:$name\t/" "$step" >>"$raw"
        done
    done
    WINEPREFIX=$wine_prefix wineserver -k
fi

# What the desktop pays: the window alone on a server with a window manager and a panel, whose
# taskbar shows its icon. The programs' own figures there are kept apart from the ones above.
if command -v openbox >/dev/null && command -v tint2 >/dev/null; then
    start_xvfb desktop
    desktop_xvfb=$xvfb_pid
    openbox --sm-disable >>"$out/desktop.log" 2>&1 &
    started+=("$!")
    wm_pid=$!
    sleep 0.5
    tint2 >>"$out/desktop.log" 2>&1 &
    started+=("$!")
    panel_pid=$!
    sleep 1
    if ! kill -0 "$wm_pid" 2>/dev/null || ! kill -0 "$panel_pid" 2>/dev/null; then
        echo "whole_program.sh: openbox or tint2 did not stay up; $out/desktop.log says:" >&2
        cat "$out/desktop.log" >&2
        exit 1
    fi
    desktop=("bare window|$baseline" "Qt icon timer|$baseline --icon-timer")
    if [ -n "$millcalc" ]; then
        desktop+=("millcalc|$millcalc")
    fi
    for run in $(seq "$desktop_runs"); do
        echo "desktop round $run of $desktop_runs" >&2
        for i in $(seq 0 $((${#desktop[@]} - 1))); do
            IFS='|' read -r name command <<<"${desktop[$(((i + run) % ${#desktop[@]}))]}"
            # shellcheck disable=SC2086
            measure "$name on the desktop" "$xprobe" idle --seconds "$idle_seconds" --settle-ms "$idle_settle_ms" "${late[@]}" \
                --watch xserver "$desktop_xvfb" --watch wm "$wm_pid" --watch panel "$panel_pid" program $command
            awk -F '\t' -v OFS='\t' -v run="$run" -v name="desktop:$name" \
                '{ print run, name, ($1 == "program" ? $2 : $1 "_cpu_pct"), $3 }' "$step" >>"$raw"
        done
    done
else
    notes+=("desktop: openbox or tint2 not installed, not measured")
fi

# What a Wayland compositor pays: weston's headless backend, rendering in software, a new one for
# each round and mode; the windows cannot be seen mapping from outside here, so each is measured a
# fixed time after its start.
if command -v weston >/dev/null; then
    wayland=("bare window|$baseline")
    if [ -n "$millcalc" ]; then
        wayland+=("millcalc|$millcalc")
    fi
    for run in $(seq "$desktop_runs"); do
        echo "Wayland round $run of $desktop_runs" >&2
        for mode in native xwayland; do
            platform=wayland weston_args=()
            if [ $mode = xwayland ]; then
                platform=xcb weston_args=(--xwayland)
            fi
            idle_args=()
            for i in $(seq 0 $((${#wayland[@]} - 1))); do
                IFS='|' read -r name command <<<"${wayland[$(((i + run) % ${#wayland[@]}))]}"
                # shellcheck disable=SC2206 # the command is a program and its plain arguments
                idle_args+=("$name" $command --)
            done
            measure "the Wayland round ($mode)" "$weston_sh" "${weston_args[@]}" -- python3 "$here/wayland_idle.py" \
                --platform "$platform" --seconds "$idle_seconds" --settle-ms "$wayland_settle_ms" "${idle_args[@]}"
            awk -F '\t' -v OFS='\t' -v run="$run" -v mode="$mode" '{ print run, "wayland:" mode ":" $1, $2, $3 }' \
                "$step" >>"$raw"
        done
    done
else
    notes+=("Wayland: weston not installed, not measured")
fi

report_args=(--raw "$raw" --runs "$runs" --desktop-runs "$desktop_runs" --idle-seconds "$idle_seconds" --keys "$keys" --results "$results"
    --rss-settle-ms "$rss_settle_ms" --idle-settle-ms "$idle_settle_ms" --wayland-settle-ms "$wayland_settle_ms")
for note in "${notes[@]}"; do
    report_args+=(--note "$note")
done
for json in "${core_json[@]}"; do
    report_args+=(--core-json "$json")
done
qt_version=$(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)
cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
machine="$(nproc) cores, ${cpu_model:-unknown CPU}, Linux $(uname -r), Qt $qt_version"
# The icon's frame count and interval, from the build that made the bare window.
read -r icon_frames icon_interval_ms < <("$baseline" --print-icon)
python3 "$here/report.py" "${report_args[@]}" --machine "$machine" --icon-frames "$icon_frames" \
    --icon-interval-ms "$icon_interval_ms"
