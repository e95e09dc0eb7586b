# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by tests/hermetic.sh, tests/ui/uia_test.sh, tools/windows.sh and bench/whole_program.sh: the
# one way the project starts an X server of its own.

# start_private_xvfb PATH: starts Xvfb (1280 x 1024, 24 bits, 96 dpi, no TCP) and waits until it
# accepts clients. Sets XVFB_PID as soon as it runs, so that the caller can end it whatever follows,
# and then XVFB_DISPLAY (":N"); the server's messages go to PATH.log. Fails when it exits or has not
# started after 10 s.
#
# -displayfd: the server picks a free display itself and writes its number once it accepts clients,
# so runs side by side cannot race for one. -noreset: it keeps running when its last client leaves,
# instead of dropping one that is still connecting.
start_private_xvfb() {
    local path=$1 _
    rm -f "$path.display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$path.display" 2>"$path.log" &
    XVFB_PID=$!
    for _ in $(seq 200); do
        if [ -s "$path.display" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    [ -s "$path.display" ] || return 1
    # shellcheck disable=SC2034  # for the script that sourced this one
    XVFB_DISPLAY=:$(head -n 1 "$path.display")
}
