#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: uia_test.sh WINE_SH [--path DIR]... -- MILLCALC_EXE UIA_CLIENT_EXE
#        uia_test.sh --skip REASON
#
# What a Windows screen reader finds over UI Automation, under Wine: the calculator started in a
# Wine prefix of the test's own on an X server of its own (Xvfb), given the keyboard focus, and the
# UI Automation client (uia_client.cpp) run beside it in the same prefix, which reads the tree,
# types and checks. WINE_SH (tests/wine.sh) keeps the environment private; tests/hermetic.sh is not
# used, since Wine aborts on its session bus address that leads nowhere. With --skip, where the
# client cannot be built, says why and ends with 77, ctest's skip code.
set -euo pipefail
# shellcheck source=tests/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

SKIP=77
title='Расчет режимов резания'

if [ "${1:-}" = --skip ]; then
    echo "uia: skipped: $2"
    exit "$SKIP"
fi
wine_sh=$1
shift
paths=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    paths+=("$1")
    shift
done
shift
program=$1
client=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/millcalc-uia.XXXXXX")
export MILLCALC_WINEPREFIX=$scratch/prefix
program_pid=
XVFB_PID=
cleanup() {
    if [ -f "$MILLCALC_WINEPREFIX/.millcalc-prefix" ]; then
        WINEPREFIX=$MILLCALC_WINEPREFIX wineserver -k 2>/dev/null || true
    fi
    if [ -n "$program_pid" ]; then
        wait "$program_pid" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

if ! start_private_xvfb "$scratch/xvfb"; then
    echo "uia: no X server could be started:"
    cat "$scratch/xvfb.log"
    exit "$SKIP"
fi
export DISPLAY=$XVFB_DISPLAY

"$wine_sh" --make-prefix "$MILLCALC_WINEPREFIX" --x11
"$wine_sh" "${paths[@]}" -- "$program" &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
xdotool windowfocus --sync "$window"
"$wine_sh" "${paths[@]}" -- "$client"
