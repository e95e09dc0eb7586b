#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-window.sh BINARY: starts BINARY on $DISPLAY and checks that its window maps with the title
# and the WM_CLASS that the desktop entry's StartupWMClass names, so a dock groups it with its
# launcher. Ends the program it started, and only that one.
set -euo pipefail

binary=$1
want_title='Расчет режимов резания'
want_class='"millcalc", "millcalc"'

export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR

"$binary" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

fail() {
    echo "check-window: $*" >&2
    exit 1
}

window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
        break
    fi
    kill -0 "$pid" 2>/dev/null || fail "$binary exited before its window mapped"
    sleep 0.1
done
[ -n "$window" ] || fail "no window of $binary mapped within 10 s"

title=$(xprop -id "$window" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
class=$(xprop -id "$window" -notype WM_CLASS | sed -n 's/^WM_CLASS = //p')
[ "$title" = "$want_title" ] || fail "window title is '$title', expected '$want_title'"
[ "$class" = "$want_class" ] || fail "WM_CLASS is $class, expected $want_class"
echo "window $window mapped: title '$title', WM_CLASS $class"
