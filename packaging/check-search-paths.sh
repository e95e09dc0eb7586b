#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-search-paths.sh PATH...: every ELF executable in the given files and directories (CMake's
# own probes left out) may carry only absolute or $ORIGIN-based RPATH/RUNPATH entries. The loader
# reads an empty or relative entry against the working directory, so a library planted there
# would run inside the program. Fails when it finds no executable at all.
set -euo pipefail

found=0
bad=0

# Prints the entries that are empty or relative, one per line, as "[entry]".
unsafe_entries() {
    readelf -d "$1" | sed -n -E 's/.*\((RPATH|RUNPATH)\).*\[(.*)\]$/\2/p' | awk -F: '
        { if (NF == 0) print "[]"
          for (i = 1; i <= NF; i++) if ($i !~ /^\// && $i !~ /^\$\{?ORIGIN/) print "[" $i "]" }'
}

check() {
    local unsafe
    found=$((found + 1))
    unsafe=$(unsafe_entries "$1")
    if [ -n "$unsafe" ]; then
        echo "check-search-paths: $1: $(readelf -d "$1" | grep -E '\((RPATH|RUNPATH)\)' | sed 's/.*: //')" >&2
        bad=$((bad + 1))
    fi
}

is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

for root in "$@"; do
    while IFS= read -r -d '' file; do
        if is_elf "$file"; then
            check "$file"
        fi
    done < <(find "$root" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print0)
done

if [ "$found" -eq 0 ]; then
    echo "check-search-paths: no executable found in $*" >&2
    exit 1
fi
echo "check-search-paths: $found executables, $bad with an empty or relative search path"
[ "$bad" -eq 0 ]
