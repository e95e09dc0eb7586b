#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: check-packages.sh SCRIPT DEPLOYED INSTALLER ZIP WORK
#
# The Windows packages as a user meets them, in a Wine prefix of their own (WORK/install) on the X
# server in DISPLAY (tests/hermetic.sh --x11 gives a private one): the installer (built from
# DEPLOYED with SCRIPT, the installer script CMake made) installs, upgrades and uninstalls for all
# users and for the current user, honours /D=, runs nothing and overwrites or removes nothing that
# is not ours, and refuses, changing nothing, while the program runs; the installed copy and the
# portable ZIP's copy then compute the worked example and open the feedback box.
set -euo pipefail

if [ $# -ne 5 ]; then
    echo "usage: check-packages.sh SCRIPT DEPLOYED INSTALLER ZIP WORK" >&2
    exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
script=$1
deployed=$(cd "$2" && pwd)
installer=$3
zip=$4
work=$5
version=$(sed -n 's/^[[:space:]]*!define VERSION "\(.*\)"$/\1/p' "$script")
title=$(sed -n 's/^!define TITLE "\(.*\)"$/\1/p' "$script")
feedback_title='Обратная связь'
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Wine 10 aborts ("free(): invalid pointer") in wineboot and wineserver whenever TMPDIR is set, as
# tests/hermetic.sh sets it; nothing here needs it.
unset TMPDIR

fail() {
    echo "check-packages: $*" >&2
    exit 1
}

prefix=$work/install
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -d "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    fi
}
trap cleanup EXIT

say() { echo "==> $*" >&2; }

# in_wine ARG...: wine in the prefix, a prefix made by tests/wine.sh (which keeps Mono, Gecko and
# the desktop integration out of it), with a home of its own and no debug output.
in_wine() {
    mkdir -p "$work/home"
    HOME=$work/home WINEPREFIX=$prefix WINEDEBUG=-all wine "$@"
}

# exit_code ARG...: runs in_wine ARG... and prints its exit code.
exit_code() {
    local status=0
    in_wine "$@" >/dev/null 2>&1 || status=$?
    echo "$status"
}

# unix_path WINDOWS_PATH: the prefix's file of a path on drive C, as Wine maps it.
unix_path() {
    local path=${1#[Cc]:\\}
    echo "$prefix/drive_c/${path//\\//}"
}

# entry ROOT: our uninstall entry under ROOT (HKLM or HKCU) as reg.exe lists it; fails when there
# is none.
entry() { in_wine reg query "$1\\$uninstall_key\\millcalc" 2>/dev/null | tr -d '\r'; }

# value_of NAME LISTING: one value's data in an entry's LISTING.
value_of() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^  */, ""); print }' <<<"$2"; }

# entries ROOT: how many uninstall entries under ROOT name millcalc.
entries() { in_wine reg query "$1\\$uninstall_key" 2>/dev/null | grep -ci 'millcalc' || true; }

# fingerprint DIR: every file of DIR with its contents' hash.
fingerprint() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k2); }

# shortcut_of ROOT: the Start-menu shortcut of an installation for all users (HKLM) or for the
# current user (HKCU).
shortcut_of() {
    if [ "$1" = HKLM ]; then
        echo "$machine_menu/$title.lnk"
    else
        echo "$user_menu/$title.lnk"
    fi
}

# start_menu VARIABLE: the Start menu's programs folder under the folder in the Windows VARIABLE.
start_menu() {
    local folder
    folder=$(in_wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
    [[ $folder == [A-Z]:\\* ]] || fail "%$1% is '$folder'"
    echo "$(unix_path "$folder")/Microsoft/Windows/Start Menu/Programs"
}

# check_installed ROOT FOLDER VERSION FILES [OTHER...]: one entry for millcalc, under ROOT and none
# under the other root, of VERSION, naming FOLDER (a Windows path), which holds exactly the files
# of the folder FILES, the uninstaller and OTHER; the Start-menu shortcut leads there.
check_installed() {
    local root=$1 folder=$2 version=$3 files=$4 other=HKCU listing value name dir shortcut
    shift 4
    [ "$(entries "$root")" = 1 ] || fail "$(entries "$root") uninstall entries under $root, not one"
    if [ "$root" = HKCU ]; then
        other=HKLM
    fi
    [ "$(entries "$other")" = 0 ] || fail "an uninstall entry under $other as well as under $root"
    listing=$(entry "$root") || fail "reg.exe found no uninstall entry under $root"
    value=$(value_of DisplayVersion "$listing")
    [ "$value" = "$version" ] || fail "DisplayVersion is '$value', not $version"
    value=$(value_of InstallLocation "$listing")
    [ "$value" = "$folder" ] || fail "InstallLocation is '$value', not $folder"
    for name in DisplayName Publisher DisplayIcon EstimatedSize UninstallString URLInfoAbout; do
        [ -n "$(value_of "$name" "$listing")" ] || fail "the uninstall entry has no $name"
    done
    value=$(value_of QuietUninstallString "$listing")
    [ "$value" = "\"$folder\\uninstall.exe\" /S" ] || fail "QuietUninstallString is '$value'"
    dir=$(unix_path "$folder")
    diff -u --label expected --label installed \
        <( (cd "$files" && find . -type f && echo ./uninstall.exe && for name; do echo "./$name"; done) | sort) \
        <(cd "$dir" && find . -type f | sort) || fail "the files in $folder are not the expected ones"
    shortcut=$(shortcut_of "$root")
    [ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
    # The link holds its target's path as it was written.
    grep -aqF "$folder\\millcalc.exe" "$shortcut" || fail "the shortcut does not lead to $folder"
}

# check_removed: no entry, no shortcut for either root.
check_removed() {
    local root
    for root in HKLM HKCU; do
        [ "$(entries "$root")" = 0 ] || fail "an uninstall entry under $root was left"
        [ ! -e "$(shortcut_of "$root")" ] || fail "the Start-menu shortcut under $root was left"
    done
}

# uninstall FOLDER: the uninstaller there, silent, and its copy in the temporary folder, to its end.
uninstall() {
    in_wine "$1\\uninstall.exe" /S
    WINEPREFIX=$prefix wineserver -w
}

# field_text PREVIOUS: the focused field's whole text, through the clipboard, once it is not
# PREVIOUS any more (the program answers the clipboard request once it has taken the copy).
field_text() {
    local text
    xdotool key ctrl+a ctrl+c
    for _ in $(seq 50); do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        if [ -n "$text" ] && [ "$text" != "$1" ]; then
            echo "$text"
            return
        fi
        sleep 0.1
    done
}

# start EXE: starts the program and waits for its window; sets window and pid.
start() {
    in_wine "$1" &
    pid=$!
    pids+=("$pid")
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    [ -n "$window" ] || fail "the window of $1 did not appear"
}

# stop: ends every program of the prefix.
stop() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# smoke EXE WHAT: the window computes the worked example typed with the keyboard and opens the
# feedback box on F1.
smoke() {
    local s f
    start "$1"
    xdotool windowfocus --sync "$window"
    xdotool type --delay 30 10
    xdotool key Tab
    xdotool type --delay 30 4
    xdotool key Tab
    xdotool type --delay 30 0.1
    xdotool key Tab
    xdotool type --delay 30 100
    xdotool key Tab
    s=$(field_text "")
    xdotool key Tab
    f=$(field_text "$s")
    if [ "$s" != 3183.098 ] || [ "$f" != 1273.239 ]; then
        fail "D 10, N 4, Fz 0.1, Vs 100 gave S '$s' and F '$f' in the $2, not 3183.098 and 1273.239"
    fi
    echo "the $2: its window computed S $s and F $f"
    xdotool key F1
    timeout 30 xdotool search --sync --onlyvisible --name "^$feedback_title\$" >/dev/null ||
        fail "F1 opened no feedback box in the $2"
    echo "the $2: F1 opened the feedback box"
    stop
}

"$here/../../tests/wine.sh" --make-prefix "$prefix" --x11
machine_menu=$(start_menu ProgramData)
user_menu=$(start_menu APPDATA)
machine_folder='C:\Program Files\millcalc'

# An older version, with a file of its own that this one does not ship.
older=$work/older
rm -rf "$older"
mkdir -p "$older"
cp -r "$deployed" "$older/millcalc"
echo "a file only the older version has" >"$older/millcalc/older-only.txt"
"$here/make-installer.sh" "$script" "$older/millcalc" "$older/millcalc-0.9.0-setup.exe" 0.9.0

# stand_in OUTFILE NSIS-DEFINE... < SECTION: a silent program of another's, made with NSIS, whose
# one section is read from stdin.
stand_in() {
    local outfile=$1 script
    shift
    script=$(mktemp "$older/stand-in.XXXXXX.nsi")
    {
        cat <<'NSI'
Unicode true
Target amd64-unicode
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUTFILE}"
Section
NSI
        cat
        echo 'SectionEnd'
    } >"$script"
    makensis -V2 -DOUTFILE="$outfile" "$@" "$script" >&2
}

# A folder of another program's: its uninstaller leaves a trace when run, its DLL has the name of
# one of ours, and a user's file. Nothing may run, change or go there.
stranger_folder='C:\stranger'
stranger=$(unix_path "$stranger_folder")
mkdir -p "$stranger"
stand_in "$stranger/uninstall.exe" <<'NSI'
    FileOpen $0 "$EXEDIR\the stranger's uninstaller ran.txt" w
    FileClose $0
NSI
echo "another program's library" >"$stranger/Qt6Core.dll"
echo "a user's notes" >"$stranger/notes.txt"
stranger_files=$(fingerprint "$stranger")
check_stranger() {
    diff -u --label before --label after <(echo "$stranger_files") <(fingerprint "$stranger") ||
        fail "$1 changed the other program's folder"
}

say "installing into another program's folder: refused, nothing run or changed"
status=$(exit_code "$installer" /S "/D=$stranger_folder")
check_stranger "installing there"
[ "$status" != 0 ] || fail "the installer did not refuse another program's folder"
check_removed

say "an older version, an upgrade into the other program's folder refused, then $version over it"
in_wine "$older/millcalc-0.9.0-setup.exe" /S
check_installed HKLM "$machine_folder" 0.9.0 "$older/millcalc"
status=$(exit_code "$installer" /S "/D=$stranger_folder")
check_stranger "upgrading into it"
[ "$status" != 0 ] || fail "the upgrade did not refuse another program's folder"
check_installed HKLM "$machine_folder" 0.9.0 "$older/millcalc"
in_wine "$installer" /S
check_installed HKLM "$machine_folder" "$version" "$deployed"
check_stranger "the upgrade"
echo "$version replaced 0.9.0: one entry, the new files only; the other program's folder untouched"

say "installing and uninstalling while the program runs: refused, nothing changed"
start "$(unix_path "$machine_folder")/millcalc.exe"
[ "$(exit_code "$installer" /S)" != 0 ] || fail "the installer went on while the program ran"
check_installed HKLM "$machine_folder" "$version" "$deployed"
# In place (_?=), so that the uninstaller's own exit code comes back; the folder split at its
# spaces, since wine quotes an argument that has one, and the uninstaller reads _?= only unquoted.
read -ra in_place <<<"_?=$machine_folder"
[ "$(exit_code "$machine_folder\\uninstall.exe" /S "${in_place[@]}")" != 0 ] ||
    fail "the uninstaller went on while the program ran"
check_installed HKLM "$machine_folder" "$version" "$deployed"
xdotool search --onlyvisible --name "^$title\$" >/dev/null || fail "the running program was closed"
stop
echo "the installer and the uninstaller refused with the program running, and changed nothing"

say "uninstalling while a file of ours is held open: it says so and keeps its entry"
# A program of another's that holds one of our files open, for reading only, until it is ended.
stand_in "$older/holder.exe" -DHELD="$machine_folder\translations\qtbase_ru.qm" <<'NSI'
    FileOpen $0 "${HELD}" r
    FileOpen $1 "$EXEDIR\holding.txt" w
    FileClose $1
    MessageBox MB_OK "holding"
NSI
in_wine "$older/holder.exe" &
pids+=($!)
for _ in $(seq 600); do
    [ ! -e "$older/holding.txt" ] || break
    sleep 0.1
done
[ -e "$older/holding.txt" ] || fail "the program holding a file did not start"
[ "$(exit_code "$machine_folder\\uninstall.exe" /S "${in_place[@]}")" != 0 ] ||
    fail "the uninstaller said nothing of the file it could not remove"
if [ "$(entries HKLM)" != 1 ] || [ ! -e "$(unix_path "$machine_folder")/uninstall.exe" ]; then
    fail "the uninstaller removed its entry or itself while a file of its copy stayed"
fi
stop
echo "the uninstaller failed, said so and kept its entry and itself"

say "uninstalling"
uninstall "$machine_folder"
[ ! -e "$(unix_path "$machine_folder")" ] || fail "the uninstaller left the program's folder"
check_removed
check_stranger "the uninstaller"
echo "the uninstaller removed the folder, the entry and the shortcut"

say "installing into a folder with a user's file, again over itself, and uninstalling: the file stays"
shared_folder='C:\Tools\millcalc'
shared=$(unix_path "$shared_folder")
mkdir -p "$shared"
echo "a user's notes" >"$shared/my notes.txt"
in_wine "$installer" /S "/D=$shared_folder"
check_installed HKLM "$shared_folder" "$version" "$deployed" "my notes.txt"
in_wine "$installer" /S
check_installed HKLM "$shared_folder" "$version" "$deployed" "my notes.txt"
uninstall "$shared_folder"
check_removed
[ "$(cd "$shared" && find . -mindepth 1)" = "./my notes.txt" ] || fail "the uninstaller removed a user's file or left one of its own"
echo "the user's file stayed, and only it"

say "an upgrade into a second folder"
in_wine "$older/millcalc-0.9.0-setup.exe" /S
second_folder='C:\Second\millcalc'
in_wine "$installer" /S "/D=$second_folder"
check_installed HKLM "$second_folder" "$version" "$deployed"
[ ! -e "$(unix_path "$machine_folder")" ] || fail "the upgrade into another folder left the old copy"
uninstall "$second_folder"
check_removed
echo "the old copy went first: one copy, one entry, one shortcut"

say "installing for the current user, then over it, and uninstalling"
in_wine "$installer" /S /CurrentUser
listing=$(entry HKCU) || fail "the installation for the current user wrote no entry under HKCU"
user_folder=$(value_of InstallLocation "$listing")
[[ $user_folder == *'\AppData\Local\Programs\millcalc' ]] || fail "the current user's copy went to '$user_folder'"
check_installed HKCU "$user_folder" "$version" "$deployed"
in_wine "$installer" /S
check_installed HKCU "$user_folder" "$version" "$deployed"
uninstall "$user_folder"
check_removed
[ ! -e "$(unix_path "$user_folder")" ] || fail "the uninstaller left the current user's folder"
echo "for the current user: the user's programs folder, entry and Start menu, and all gone again"

say "installing again, and starting the installed copy"
in_wine "$installer" /S
check_installed HKLM "$machine_folder" "$version" "$deployed"
smoke "$(unix_path "$machine_folder")/millcalc.exe" "installed copy"

say "the portable zip, unpacked elsewhere"
unpacked="$prefix/drive_c/users/Public/portable copy"
mkdir -p "$unpacked"
python3 -m zipfile -e "$zip" "$unpacked"
smoke "$unpacked/millcalc-$version/millcalc.exe" "portable copy"
