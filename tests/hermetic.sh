#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: hermetic.sh [--x11] [NAME=VALUE...] [--] COMMAND...
#
# Runs COMMAND in an environment of its own, so that nothing of the machine or the user's session
# leaks into a test: an empty private HOME and XDG_RUNTIME_DIR, the C.UTF-8 locale, no session bus
# (the address leads nowhere, so nothing is tried and nothing is autolaunched; a test that needs a
# bus starts its own), and, with --x11, an X server of its own. Only PATH, TMPDIR and the sanitizers'
# options pass through; NAME=VALUE pairs are added (or override) before COMMAND starts.
#
# With --x11 the private server's display is also in MILLCALC_PRIVATE_DISPLAY: the tests that send
# input check it, so they never type into a display this script did not start. When no X server can
# be started, the run ends with 77, ctest's skip code for these tests.
set -euo pipefail

SKIP=77
x11=false
vars=()
while [ $# -gt 0 ]; do
    case $1 in
    --x11) x11=true ;;
    --) shift; break ;;
    *=*) vars+=("$1") ;;
    *) break ;;
    esac
    shift
done
if [ $# -eq 0 ]; then
    echo "usage: hermetic.sh [--x11] [NAME=VALUE...] [--] COMMAND..." >&2
    exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/millcalc-test.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/home" "$scratch/runtime"

env=(PATH="$PATH" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="${TMPDIR:-/tmp}"
    LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled:)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    if [ -n "${!name:-}" ]; then
        env+=("$name=${!name}")
    fi
done

if $x11; then
    if ! command -v Xvfb >/dev/null; then
        echo "skipped: Xvfb is not installed, and this test runs only on an X server of its own"
        exit $SKIP
    fi
    # -displayfd: the server picks a free display itself and writes its number once it accepts
    # clients, so runs side by side cannot race for one. -noreset: it keeps running when its last
    # client leaves, instead of dropping one that is still connecting.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
        3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        if [ -s "$scratch/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if [ ! -s "$scratch/display" ]; then
        echo "skipped: the private X server did not start:"
        cat "$scratch/xvfb.log"
        exit $SKIP
    fi
    display=:$(head -n 1 "$scratch/display")
    env+=(DISPLAY="$display" MILLCALC_PRIVATE_DISPLAY="$display")
fi

# Not exec: the X server and the scratch folder are ended and removed when COMMAND is done.
status=0
env -i "${env[@]}" "${vars[@]}" "$@" || status=$?
exit $status
