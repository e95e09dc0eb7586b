#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: weston.sh [--xwayland] [--] COMMAND...
#
# Runs COMMAND under a Wayland compositor of its own: weston's headless backend, rendering in
# software, on a socket in XDG_RUNTIME_DIR (hermetic.sh gives every test a private one), so it
# depends on no session the machine runs. COMMAND gets WAYLAND_DISPLAY and, in
# MILLCALC_WESTON_PID, the compositor's process; with --xwayland also DISPLAY, weston's XWayland
# server (started by weston when its first X client connects). Without weston the run ends with 77,
# ctest's skip code.
set -euo pipefail

SKIP=77
xwayland=()
while [ $# -gt 0 ]; do
    case $1 in
    --xwayland) xwayland=(--xwayland) ;;
    --) shift; break ;;
    *) break ;;
    esac
    shift
done
if [ $# -eq 0 ]; then
    echo "usage: weston.sh [--xwayland] [--] COMMAND..." >&2
    exit 2
fi
if ! command -v weston >/dev/null; then
    echo "skipped: weston is not installed"
    exit $SKIP
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    echo "weston.sh: XDG_RUNTIME_DIR must be a private folder (run it through tests/hermetic.sh)" >&2
    exit 2
fi

# Debian 12's weston 10 names its backends by module file and renders in software with
# --use-pixman; Debian 13's weston 14 takes the backend's name and --renderer.
help=$(weston --help 2>&1 || true)
backend=--backend=headless
if grep -q 'headless-backend\.so' <<<"$help"; then
    backend=--backend=headless-backend.so
fi
renderer=--renderer=pixman
if ! grep -q -- '--renderer' <<<"$help"; then
    renderer=--use-pixman
fi

socket=millcalc-weston-$$
log=$XDG_RUNTIME_DIR/$socket.log
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT
# --idle-time=0: the output never blanks, so the window stays drawn however long a run is.
weston "$backend" "$renderer" --width=1280 --height=1024 --idle-time=0 --no-config --socket="$socket" \
    --log="$log" "${xwayland[@]}" </dev/null >/dev/null 2>&1 &
weston_pid=$!
display=
for _ in $(seq 200); do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        break
    fi
    if [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
        display=$(sed -n 's/.*listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
        if [ ${#xwayland[@]} -eq 0 ] || [ -n "$display" ]; then
            break
        fi
    fi
    sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ] || { [ ${#xwayland[@]} -gt 0 ] && [ -z "$display" ]; }; then
    echo "skipped: weston did not start:"
    cat "$log"
    exit $SKIP
fi

export WAYLAND_DISPLAY=$socket MILLCALC_WESTON_PID=$weston_pid
if [ -n "$display" ]; then
    export DISPLAY=$display
fi
status=0
"$@" || status=$?
exit $status
