# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The README's screenshot (sourced by ./dev): `./dev screenshot [FILE]` starts the calculator on a
# private X server, types a worked example into it and grabs the window (default docs/screenshot.png).
# QT_SCALE_FACTOR=2 in the environment gives the 200 % view.

# Runs on the private X server: start, type D=10, N=4, Fz=0.1, Vs=100, grab, stop.
screenshot_grab() {
    local binary=$1 output=$2 pid window
    "$binary" &
    pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --all --pid "$pid" --name 'Расчет режимов резания' | head -n 1)
    if [ -z "$window" ]; then
        echo "the window did not appear" >&2
        kill "$pid"
        return 1
    fi
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 10
    xdotool key Tab
    xdotool type --delay 20 4
    xdotool key Tab
    xdotool type --delay 20 0.1
    xdotool key Tab
    xdotool type --delay 20 100
    sleep 0.5
    import -window "$window" "$output"
    kill "$pid"
    wait "$pid" || true
}

cmd_screenshot() {
    local output=${1:-$ROOT/docs/screenshot.png}
    install_all_deps
    configure dev
    build dev
    mkdir -p "$(dirname "$output")"
    # A session bus of its own, so that nothing the window may start on one outlives the shot.
    with_xvfb dbus-run-session -- bash -c "$(declare -f screenshot_grab); screenshot_grab \"\$@\"" _ \
        "$(build_dir dev)/ui/millcalc" "$(realpath -m "$output")"
    say "screenshot written to $output"
}
