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
# shellcheck source=tests/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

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
XVFB_PID=
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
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
    if ! start_private_xvfb "$scratch/xvfb"; then
        echo "skipped: the private X server did not start:"
        cat "$scratch/xvfb.log"
        exit $SKIP
    fi
    env+=(DISPLAY="$XVFB_DISPLAY" MILLCALC_PRIVATE_DISPLAY="$XVFB_DISPLAY")
fi

# Not exec: the X server and the scratch folder are ended and removed when COMMAND is done.
status=0
env -i "${env[@]}" "${vars[@]}" "$@" || status=$?
exit $status
