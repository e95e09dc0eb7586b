# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by ./dev: the test stage that keeps generated files honest. The artwork and the fuzz
# corpus are committed with the scripts that write them; each script is run again on a copy in a
# temporary folder, and what it writes must be what is committed, byte for byte, file for file.

# generated_matches SCRIPT DIR: runs a copy of SCRIPT (a path under ROOT) beside an empty DIR and
# compares the DIR it writes with the committed one.
generated_matches() {
    local script=$1 dir=$2 scratch status=0
    scratch=$(mktemp -d)
    mkdir -p "$scratch/$(dirname "$script")"
    cp "$ROOT/$script" "$scratch/$script"
    PYTHONDONTWRITEBYTECODE=1 python3 "$scratch/$script"
    if ! diff -r "$ROOT/$dir" "$scratch/$dir" >"$scratch.diff"; then
        echo "$dir differs from what $script writes now; run it and commit the result:" >&2
        head -n 20 "$scratch.diff" >&2
        status=1
    fi
    rm -rf "$scratch" "$scratch.diff"
    return $status
}

generated_stage() {
    local status=0
    say "regenerating the artwork and the fuzz corpus"
    generated_matches assets/generate_artwork.py assets || status=1
    generated_matches fuzz/make_corpus.py fuzz/corpus || status=1
    return $status
}
