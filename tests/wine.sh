#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: wine.sh --make-prefix DIR [--x11] [--dpi N]
#        wine.sh [--path DIR]... [--] PROGRAM [ARGS...]
#
# Runs a Windows program of the cross-built tree under Wine, as the emulator of its tests. Each run
# has a prefix of its own: the one made for the whole run (MILLCALC_WINEPREFIX, made with
# --make-prefix), or else one made for this program alone and removed afterwards. A prefix made here
# has Wine's Tahoma registered (Wine lists only the fonts of its own Fonts folder), no Mono, Gecko
# or desktop integration (the DLL overrides, written into the prefix), the version of Windows 10
# (Wine 8's prefixes otherwise say Windows 7, which Qt 6 does not support), a screen of 96 DPI
# (100 %) or of N with --dpi, and, without --x11, the null display driver: Qt's Windows platform
# runs there with no X server at all. Wine hands no QT_* variable to a Windows program, so Qt is
# told its platform as WINEQT_QPA_PLATFORM, and as WINEQT_FORCE_STDERR_LOGGING to print its
# messages and the QtTest results: without a console window it sends them to the debugger
# instead. The platform's font
# database is GDI's, Qt 6.4's only one here: under Wine, DirectWrite (Qt 6.8's default) lists no
# Tahoma of the prefix and draws text with coloured subpixel edges. --path adds a folder to the program's DLL search path (Qt's, MinGW's).
#
# The environment is private as in hermetic.sh: an empty HOME (Wine's desktop integration writes
# there), the C.UTF-8 locale, no TMPDIR, and no Wine debug output. MILLCALC_WINE_LOCALE gives the program
# another locale instead, as assignments separated by spaces ("LANG=ru_RU.UTF-8 LC_MESSAGES=..."):
# Wine takes the user's display language from LC_MESSAGES or LANG and the ANSI code page from
# LC_CTYPE or LANG, for the program and every program it starts.
set -euo pipefail

# What no prefix of ours loads: Mono and Gecko, so that Wine offers to install neither, and the
# desktop integration, which would write menu entries. Given to the processes that make the prefix,
# then written into the prefix, where every later Wine process in it finds them: the installer
# checks and the benchmark run theirs with plain wine.
disabled=(mscoree mshtml winemenubuilder.exe)
overrides="$(IFS=, && echo "${disabled[*]}")="

# make_prefix DIR DRIVER DPI: a fresh prefix with Tahoma registered, the given display driver and
# screen DPI.
make_prefix() {
    local dir=$1 driver=$2 dpi=$3 fonts=/usr/share/wine/fonts font logpixels
    rm -rf "$dir"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    WINEPREFIX=$dir WINEDLLOVERRIDES=$overrides wineboot -i
    for font in tahoma.ttf tahomabd.ttf; do
        [ -f "$fonts/$font" ] || { echo "wine.sh: $fonts/$font is missing (fonts-wine)" >&2; return 1; }
        cp "$fonts/$font" "$dir/drive_c/windows/Fonts/"
    done
    logpixels=$(printf 'dword:%08x' "$dpi")
    # Both places Windows keeps the screen's DPI: the user's setting and the system's fonts.
    cat >"$dir/millcalc.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]
"Tahoma (TrueType)"="tahoma.ttf"
"Tahoma Bold (TrueType)"="tahomabd.ttf"

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"="$driver"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=$logpixels

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=$logpixels

[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]
$(printf '"%s"=""\n' "${disabled[@]}")
REG
    WINEPREFIX=$dir WINEDLLOVERRIDES=$overrides wine reg import "Z:${dir//\//\\}\\millcalc.reg" 2>/dev/null
    WINEPREFIX=$dir WINEDLLOVERRIDES=$overrides wine winecfg /v win10 2>/dev/null
    # Written to disk before any other process of the prefix reads them.
    WINEPREFIX=$dir wineserver -w
    touch "$dir/.millcalc-prefix"
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/millcalc-wine.XXXXXX")
prefix=
own_prefix=false
cleanup() {
    if $own_prefix && [ -n "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/home"
export HOME=$scratch/home LC_ALL=C.UTF-8 WINEDEBUG=-all
# Wine 10's wineboot aborts ("free(): invalid pointer") as it makes an X11 prefix whenever TMPDIR is
# set (seen with TMPDIR=/tmp, which tests/hermetic.sh passes on); Wine finds its temporary folder
# without it.
unset TMPDIR

if [ "${1:-}" = --make-prefix ]; then
    dir=$2 driver=null dpi=96
    shift 2
    while [ $# -gt 0 ]; do
        case $1 in
        --x11) driver=x11 ;;
        --dpi) dpi=$2; shift ;;
        *) echo "usage: wine.sh --make-prefix DIR [--x11] [--dpi N]" >&2; exit 2 ;;
        esac
        shift
    done
    make_prefix "$dir" "$driver" "$dpi" >&2
    exit
fi

winepath=()
while [ $# -gt 0 ]; do
    case $1 in
    --path) winepath+=("Z:${2//\//\\}"); shift ;;
    --) shift; break ;;
    *) break ;;
    esac
    shift
done
if [ $# -eq 0 ]; then
    echo "usage: wine.sh [--path DIR]... [--] PROGRAM [ARGS...]" >&2
    exit 2
fi

if [ -n "${MILLCALC_WINEPREFIX:-}" ]; then
    prefix=$MILLCALC_WINEPREFIX
    [ -f "$prefix/.millcalc-prefix" ] || { echo "wine.sh: $prefix was not made by wine.sh --make-prefix" >&2; exit 2; }
else
    prefix=$scratch/prefix
    own_prefix=true
    make_prefix "$prefix" null 96 >&2
fi
export WINEPREFIX=$prefix WINEQT_QPA_PLATFORM=windows:fontengine=gdi WINEQT_FORCE_STDERR_LOGGING=1
if [ ${#winepath[@]} -gt 0 ]; then
    WINEPATH=$(IFS=';' && echo "${winepath[*]}")
    export WINEPATH
fi
if [ "$(grep -c '"Graphics"="null"' "$prefix/user.reg" || true)" != 0 ]; then
    unset DISPLAY WAYLAND_DISPLAY
fi
if [ -n "${MILLCALC_WINE_LOCALE:-}" ]; then
    unset LC_ALL
    read -ra assignments <<<"$MILLCALC_WINE_LOCALE"
    export "${assignments[@]}"
fi
status=0
wine "$@" || status=$?
exit "$status"
