# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The libFuzzer targets of fuzz/ (sourced by ./dev). `./dev fuzz SECONDS` fuzzes every target for
# that long and prints its figures; the test stage replays the committed corpus and fuzzes each
# target briefly, so that a regression fails CI.

FUZZ_TARGETS=(sanitiser_fuzzer read_format_fuzzer model_fuzzer)
# The longest input each target is fuzzed with; longer ones (the 100,000-character paste) are in the
# committed corpus, which the test stage replays in full. The model's sessions reach every edge they
# reach at 4 KB from 128 bytes up, and gain few features beyond 1 KB, while a run at 4 KB executes
# half as many of them (HACKING.md has the figures).
fuzz_max_len() {
    case $1 in
    model_fuzzer) echo 1024 ;;
    *) echo 4096 ;;
    esac
}

fuzz_build() {
    configure fuzz
    build fuzz
}

fuzz_run_dir() { echo "$(build_dir fuzz)/runs/$1"; }

# fuzz_run TARGET SECONDS: fuzzes from the committed corpus; new inputs, any crashing input and the
# log stay in the build tree, so the committed corpus only changes by hand.
fuzz_run() {
    local target=$1 seconds=$2 dir
    dir=$(fuzz_run_dir "$target")
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/crashes"
    UBSAN_OPTIONS=print_stacktrace=1 "$(build_dir fuzz)/fuzz/$target" \
        -max_total_time="$seconds" -max_len="$(fuzz_max_len "$target")" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$dir/crashes/" "$dir/corpus" "$ROOT/fuzz/corpus/$target" >"$dir/log" 2>&1
}

# Runs every target at once for SECONDS; fails when one of them found a crash.
fuzz_all() {
    local seconds=$1 target failed=0
    local -A pids
    for target in "${FUZZ_TARGETS[@]}"; do
        fuzz_run "$target" "$seconds" &
        pids[$target]=$!
    done
    for target in "${FUZZ_TARGETS[@]}"; do
        if ! wait "${pids[$target]}"; then
            echo "$target failed; its log ends:" >&2
            tail -n 40 "$(fuzz_run_dir "$target")/log" >&2
            echo "crashing input: $(ls "$(fuzz_run_dir "$target")/crashes"/* 2>/dev/null)" >&2
            failed=1
        fi
    done
    return $failed
}

# One line per target from libFuzzer's final statistics and its last coverage line.
fuzz_report() {
    local target log
    printf '%-20s %10s %14s %8s %8s %10s\n' target exec/s executions cov ft corpus
    for target in "${FUZZ_TARGETS[@]}"; do
        log="$(fuzz_run_dir "$target")/log"
        awk -v target="$target" '
            /^stat::number_of_executed_units:/ { runs = $2 }
            /^stat::average_exec_per_sec:/ { rate = $2 }
            / cov: / {
                for (i = 1; i < NF; i++) {
                    if ($i == "cov:") cov = $(i + 1)
                    if ($i == "ft:") ft = $(i + 1)
                    if ($i == "corp:") corp = $(i + 1)
                }
            }
            END { printf "%-20s %10s %14s %8s %8s %10s\n", target, rate, runs, cov, ft, corp }' "$log"
    done
}

cmd_fuzz() {
    local seconds=${1:-60}
    if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: ./dev fuzz SECONDS" >&2
        return 2
    fi
    install_all_deps
    fuzz_build
    say "fuzzing ${FUZZ_TARGETS[*]} for ${seconds} s each, side by side"
    local status=0
    fuzz_all "$seconds" || status=$?
    fuzz_report
    return $status
}

# Every committed input, run once in full, then each target for a bounded time.
fuzz_stage() {
    local target bin
    fuzz_build
    "$ROOT/packaging/check-search-paths.sh" "$(build_dir fuzz)"
    say "replaying the fuzz corpus"
    for target in "${FUZZ_TARGETS[@]}"; do
        bin="$(build_dir fuzz)/fuzz/$target"
        if ! "$bin" "$ROOT/fuzz/corpus/$target"/* >"$(build_dir fuzz)/replay-$target.log" 2>&1; then
            tail -n 40 "$(build_dir fuzz)/replay-$target.log" >&2
            return 1
        fi
    done
    say "fuzzing each target for 20 s"
    fuzz_all 20
    fuzz_report
}
