# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# `./dev bench [--quick]` (sourced by ./dev): the core's micro-benchmarks, key releases in the
# window, then the whole-program comparison of bench/whole_program.sh, with the Windows builds
# under Wine (tools/windows.sh builds them). A full run writes
# bench/results.md; a quick one (3 rounds instead of 15) writes only into the build tree.
# `./dev test` runs neither: its ctest label `bench` only runs each part once, quickly.

cmd_bench() {
    local mode=full
    case ${1:-} in
    '') ;;
    --quick) mode=quick ;;
    *)
        echo "usage: ./dev bench [--quick]" >&2
        return 2
        ;;
    esac
    install_all_deps
    configure dev -DMILLCALC_BUILD_BENCH=ON
    build dev

    local bench_dir out args=()
    bench_dir="$(build_dir dev)/bench"
    out="$bench_dir/$mode"
    mkdir -p "$out"
    say "core benchmarks"
    "$bench_dir/core_bench" --benchmark_repetitions=5 --benchmark_display_aggregates_only=true \
        --benchmark_out="$out/core.json" --benchmark_out_format=json
    say "key releases in the window"
    "$bench_dir/window_bench" --benchmark_repetitions=5 --benchmark_display_aggregates_only=true \
        --benchmark_out="$out/window.json" --benchmark_out_format=json
    if [ -x "$(build_dir dev)/ui/millcalc" ]; then
        args+=(--millcalc "$(build_dir dev)/ui/millcalc")
    fi
    if [ $mode = full ]; then
        args+=(--results "$ROOT/bench/results.md")
    else
        args+=(--quick)
    fi
    # The Windows builds of the calculator and of the bare window, beside the DLLs it ships.
    say "the Windows builds"
    windows_build
    local windows=$out/windows
    windows_deploy "$windows"
    cp "$(build_dir windows)/millcalc_baseline.exe" "$windows/"
    x86_64-w64-mingw32-strip --strip-unneeded "$windows/millcalc_baseline.exe"
    "$ROOT/tests/wine.sh" --make-prefix "$out/wineprefix" --x11
    args+=(--windows "$windows" --wine-prefix "$out/wineprefix")
    say "whole programs under Xvfb ($mode)"
    "$ROOT/bench/whole_program.sh" --xprobe "$bench_dir/xprobe" --baseline "$bench_dir/millcalc_baseline" \
        --out "$out" --core-json "$out/core.json" --core-json "$out/window.json" "${args[@]}"
}
