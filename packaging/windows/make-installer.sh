#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: make-installer.sh SCRIPT DIR OUTFILE [VERSION]
#
# Builds the installer of exactly the files of DIR with SCRIPT, the installer script CMake made
# (millcalc.nsi in the build tree), writing the lists it includes: the files to install, the names
# that must not be taken in the chosen folder, and what the uninstaller removes (those files, then
# their folders when empty). VERSION, when given, stands for the project's: the installer checks
# make an older version with it.
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: make-installer.sh SCRIPT DIR OUTFILE [VERSION]" >&2
    exit 2
fi
script=$1
dir=$(cd "$2" && pwd)
# makensis works in the script's folder.
outfile=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
version=()
if [ $# -eq 4 ]; then
    version=(-DVERSION="$4")
fi

lists=$(mktemp -d "${TMPDIR:-/tmp}/millcalc-nsis.XXXXXX")
trap 'rm -rf "$lists"' EXIT

# windows_path PATH: ./a/b as a\b, the form the lists use inside the install folder.
windows_path() {
    local path=${1#./}
    echo "${path//\//\\}"
}

while read -r sub; do
    sub=${sub#.}
    echo "SetOutPath \"\$INSTDIR${sub//\//\\}\""
    find "$dir$sub" -mindepth 1 -maxdepth 1 -type f | sort | while read -r file; do
        echo "File \"$file\""
    done
done < <(cd "$dir" && find . -type d | sort) >"$lists/files-install.nsh"
(cd "$dir" && find . -type f | sort) | while read -r file; do
    echo "!insertmacro TAKEN \"$(windows_path "$file")\""
done >"$lists/files-check.nsh"
(cd "$dir" && find . -type f | sort) | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(windows_path "$file")\""
done >"$lists/files-uninstall.nsh"
(cd "$dir" && find . -mindepth 1 -type d | sort -r) | while read -r sub; do
    echo "RMDir \"\$INSTDIR\\$(windows_path "$sub")\""
done >"$lists/folders-uninstall.nsh"

makensis -V2 -INPUTCHARSET UTF8 -DFILES="$lists" -DOUTFILE="$outfile" "${version[@]}" "$script" >&2
