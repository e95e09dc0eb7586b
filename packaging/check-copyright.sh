#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-copyright.sh SOURCE_DIR: debian/copyright, the licence the package and `cmake --install`
# ship, says what LICENSE says: the same holder and year, and in its Expat paragraph (Debian's name
# for the MIT licence) the same text, in the copyright format's folding (one leading space, "."
# for an empty line).
set -euo pipefail

source_dir=$1
licence=$source_dir/LICENSE
copyright=$source_dir/debian/copyright

fail() {
    echo "check-copyright: $*" >&2
    exit 1
}

holder=$(sed -n 's/^Copyright (c) //p' "$licence")
[ -n "$holder" ] || fail "LICENSE has no 'Copyright (c)' line"
grep -qxF "Copyright: $holder" "$copyright" || fail "debian/copyright lacks 'Copyright: $holder'"

# The licence's text: what follows its copyright line, without the blank lines around it.
want=$(sed '1,/^Copyright (c) /d' "$licence" | sed -e '/./,$!d')
# The body of the stand-alone paragraph "License: Expat", unfolded.
got=$(awk '/^License: Expat$/ { if (seen++) { inside = 1; next } } inside && !/^ / { exit } inside' "$copyright" |
    sed -e 's/^ \.$//' -e 's/^ //')
[ -n "$got" ] || fail "debian/copyright has no stand-alone 'License: Expat' paragraph"
diff -u --label LICENSE --label debian/copyright <(printf '%s\n' "$want") <(printf '%s\n' "$got") ||
    fail "the licence text of debian/copyright differs from LICENSE"
echo "check-copyright: debian/copyright holds LICENSE's holder and text"
