#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-build-depends.sh SOURCE_DIR: debian/control and the package lists ./dev installs from say the
# same. Every Build-Depends name is in a list: what building needs in debian-packages.txt (the list
# `./dev run` builds with), the test-only ones (<!nocheck>) in either list, and debhelper (for
# debhelper-compat) and build-essential, which every build has, in debian-packages-test.txt. Every
# name in debian-packages.txt is named by debian/control, as a build dependency or as the package's
# Depends or Recommends, but for the compiler, which build-essential brings. CMake's minimum
# version is the one Build-Depends asks.
set -euo pipefail

source_dir=$1
control=$source_dir/debian/control
bad=0

fail() {
    echo "check-build-depends: $*" >&2
    bad=1
}

# The package names of a list, one a line.
list_names() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' -e 's/[[:space:]]//g' "$1"; }
mapfile -t run_list < <(list_names "$source_dir/debian-packages.txt")
mapfile -t test_list < <(list_names "$source_dir/debian-packages-test.txt")

# field NAME: the entries of the field, one a line, from every paragraph that has it.
field() {
    sed -e '/^#/d' "$control" | awk -v name="$1" '
        /^[^ \t]/ { keep = (index($0, name ":") == 1); if (keep) sub("^" name ":", "") }
        keep { print }' | tr '\n' ' ' | tr ',' '\n' | awk '{ gsub(/^[ \t]+|[ \t]+$/, "") } $0 != ""'
}

in_list() {
    local name=$1 entry
    shift
    for entry in "$@"; do
        [ "$entry" = "$name" ] && return 0
    done
    return 1
}

named=()
while read -r entry; do
    name=${entry%% *}
    named+=("$name")
    case $name in
    debhelper-compat)
        in_list debhelper "${test_list[@]}" || fail "Build-Depends has $name, debian-packages-test.txt no debhelper"
        ;;
    *)
        if [[ $entry == *'<!nocheck>'* ]]; then
            in_list "$name" "${run_list[@]}" "${test_list[@]}" ||
                fail "Build-Depends has $name <!nocheck>, which neither package list names"
        else
            in_list "$name" "${run_list[@]}" || fail "Build-Depends has $name, which debian-packages.txt lacks"
        fi
        ;;
    esac
    if [ "$name" = cmake ]; then
        minimum=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\))$/\1/p' "$source_dir/CMakeLists.txt")
        [ "$entry" = "cmake (>= $minimum)" ] ||
            fail "Build-Depends has '$entry', CMakeLists.txt requires CMake $minimum"
    fi
done < <(field Build-Depends)
while read -r entry; do
    [[ $entry == \$\{* ]] || named+=("${entry%% *}")
done < <(field Depends; field Recommends)

# Debian Policy 4.2: build-essential is there in every build, and with it the compiler.
in_list build-essential "${test_list[@]}" || fail "debian-packages-test.txt lacks build-essential"
for name in "${run_list[@]}"; do
    [ "$name" = g++ ] || in_list "$name" "${named[@]}" ||
        fail "debian-packages.txt has $name, which debian/control names nowhere"
done

[ "$bad" -eq 0 ] || exit 1
echo "check-build-depends: debian/control's ${#named[@]} names and the package lists agree"
