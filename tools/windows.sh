# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by ./dev: `./dev windows` cross-builds the program for 64-bit Windows, runs its tests
# under Wine, packs a portable zip and an installer and checks both; the Windows stage of
# `./dev test` does the same. Its parts, in the order windows_all runs them:
#
# 1. the Qt cache (windows_qt, windows_gtest): Qt for Windows built from the source package of the
#    very Qt installed here (its moc, rcc and uic serve the cross build), fetched through a private
#    apt whose deb-src entries come from the machine's own sources, so the machine's apt
#    configuration is left as it is; Qt and googletest built once into a cache outside the
#    checkout, one folder per key (source version, compiler version, hash of the options and of
#    the toolchain file), under a temporary name and renamed when complete, so a half-written one
#    is never found, and one build of a key at a time; a key that cannot be computed in full stops
#    the build before the cache is touched;
# 2. the cross build and its tests under Wine (windows_build, windows_tests);
# 3. the deployment: the program with exactly the DLLs it loads (windows_deploy), their PE flags
#    (packaging/windows/check-pe-flags.sh) and imports (windows_check_deployment);
# 4. the zip and the installer (windows_package, packaging/windows/make-installer.sh), and their
#    checks under Wine (packaging/windows/check-packages.sh).

WINDOWS_TOOLCHAIN=$ROOT/packaging/windows/mingw64.cmake
WINDOWS_WINE=$ROOT/tests/wine.sh

windows_fail() {
    echo "windows: $*" >&2
    return 1
}

windows_cache() { echo "${XDG_CACHE_HOME:-$HOME/.cache}/millcalc/windows"; }

# windows_version_of PACKAGE [FIELD]: the installed PACKAGE's version, or its dpkg-query FIELD
# (source:Version); fails naming PACKAGE when it is not installed, since a key without its version
# would stand for another build.
windows_version_of() {
    local status
    status=$(dpkg-query -W -f="\${db:Status-Status} \${${2:-Version}}" "$1" 2>/dev/null) || status=
    [[ $status == 'installed '?* ]] ||
        windows_fail "$1 is not installed, and the Windows cache key needs its version (./dev deps installs it)" ||
        return
    echo "${status#installed }"
}

# A version as a folder name: no epoch colon.
windows_key_part() { tr ':/' '__' <<<"$1"; }

# windows_key NAME VERSION OPTION...: the cache folder's name for these inputs.
windows_key() {
    local name=$1 version=$2 hash compiler
    shift 2
    [ -n "$name" ] && [ -n "$version" ] || windows_fail "no cache key without a name and a version" || return
    compiler=$(windows_version_of gcc-mingw-w64-x86-64-posix) || return
    hash=$( (printf '%s\n' "$@" && cat "$WINDOWS_TOOLCHAIN") | sha256sum | cut -c1-16) || return
    echo "$name-$(windows_key_part "$version")-mingw$(windows_key_part "$compiler")-$hash"
}

# windows_qt_options VERSION: the feature set of Qt VERSION for Windows: what the program and its
# QtTest suites need, and no more. dynamicgl must go with OpenGL, or the Windows platform plugin
# does not build; the wintab headers are not in Debian's source, hence no tablet events. Qt 6.4's
# plugin builds only without Direct2D and DirectWrite 3; Qt 6.8's font database (DirectWrite,
# its default) only with Direct2D.
windows_qt_options() {
    local files host_cmake
    files=$(dpkg -L qt6-base-dev 2>/dev/null) || windows_fail "qt6-base-dev is not installed" || return
    host_cmake=$(grep -m1 '/cmake/Qt6/Qt6Config.cmake$' <<<"$files") ||
        windows_fail "qt6-base-dev installs no Qt6Config.cmake, which the cross build's host tools need" || return
    host_cmake=$(dirname "$host_cmake")
    printf '%s\n' -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_HOST_PATH=/usr "-DQT_HOST_PATH_CMAKE_DIR=$(dirname "$host_cmake")" -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_testlib=ON -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
    if dpkg --compare-versions "$1" ge 6.8; then
        printf '%s\n' -DFEATURE_direct2d=ON
    else
        printf '%s\n' -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    fi
    printf '%s\n' -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_androiddeployqt=OFF \
        -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
}

windows_gtest_options() {
    printf '%s\n' -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON
}

# windows_apt DIR ARG...: apt-get with a private source list, state and cache in DIR, which takes
# nothing unsigned whatever the machine's apt configuration allows.
windows_apt() {
    local apt=$1
    shift
    apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
        -o Acquire::AllowInsecureRepositories=false -o Acquire::AllowWeakRepositories=false \
        -o Acquire::AllowDowngradeToInsecureRepositories=false -o APT::Get::AllowUnauthenticated=false "$@"
}

# windows_qt_source DIR VERSION: unpacks the source of qt6-base VERSION into DIR, through a private
# apt in DIR/apt, which goes with the build's tree.
windows_qt_source() {
    local dir=$1 version=$2 apt config list parts
    apt=$dir/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    config=$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d) || return
    eval "$config"
    python3 "$ROOT/packaging/windows/deb_src_sources.py" "$list" "$parts" >"$apt/sources.list.d/millcalc.sources" ||
        windows_fail "the machine's apt sources could not be read" || return
    say "reading the source indexes of this machine's apt sources"
    # A source that has no source index only warns here; whether Qt's is found is asked next.
    windows_apt "$apt" -q update || true
    if ! (cd "$dir" && windows_apt "$apt" -q source "qt6-base=$version") >"$apt/source.log" 2>&1; then
        windows_fail "no signed source of qt6-base $version is found in this machine's apt sources (apt's words: $apt/source.log)"
        return
    fi
}

# windows_qt_build WORK VERSION OPTION...: fetches, configures, builds and installs Qt into WORK/prefix.
windows_qt_build() {
    local work=$1 version=$2 source
    shift 2
    windows_qt_source "$work" "$version" || return
    source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' -print -quit) || return
    [ -n "$source" ] || windows_fail "apt-get source unpacked no qt6-base folder (tree: $work)" || return
    cmake -G Ninja -S "$source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
        -DCMAKE_INSTALL_PREFIX="$work/prefix" "$@" >"$work/configure.log" ||
        { tail -n 40 "$work/configure.log"; windows_fail "configuring Qt failed (log: $work/configure.log)"; return 1; }
    cmake --build "$work/build" -j "$JOBS" || { windows_fail "building Qt failed (tree: $work)"; return 1; }
    cmake --install "$work/build" >/dev/null
}

# windows_cached NAME VERSION BUILD OPTION...: prints the cache folder of NAME VERSION built with
# these options, running `BUILD WORK VERSION OPTION...` first when the cache has none complete. BUILD
# installs into WORK/prefix, which is marked complete and renamed into place only once it is whole.
# Builds of one key take turns on the lock file beside its folder, so a second one, from any
# checkout, waits for the first and then finds its folder.
windows_cached() {
    local name=$1 version=$2 build=$3 cache key final work lock status=0
    shift 3
    key=$(windows_key "$name" "$version" "$@") || return
    cache=$(windows_cache)
    final=$cache/$key
    if [ -f "$final/.complete" ]; then
        echo "$final"
        return
    fi
    mkdir -p "$cache"
    exec {lock}>>"$final.lock"
    if ! flock -n "$lock"; then
        say "waiting for the build of $key that another run has begun"
        flock "$lock"
    fi
    if [ ! -f "$final/.complete" ]; then
        say "building $name $version for Windows into $final (once for this key)"
        # What an interrupted or failed build of this key left; no other is running.
        rm -rf "$final" "$final".tmp.*
        work=$(mktemp -d "$final.tmp.XXXXXX") || status=$?
        if [ "$status" -eq 0 ]; then
            "$build" "$work" "$version" "$@" >&2 || status=$?
        fi
        if [ "$status" -eq 0 ]; then
            printf '%s\n' "$name $version" "$@" >"$work/prefix/.complete" && mv "$work/prefix" "$final" &&
                rm -rf "$work" || status=$?
        fi
    fi
    exec {lock}>&-
    [ "$status" -eq 0 ] || return "$status"
    echo "$final"
}

# windows_qt_install WORK VERSION OPTION...: Qt built into WORK/prefix, with Qt's Russian texts.
windows_qt_install() {
    windows_qt_build "$@" || return
    # Qt's translations are the same files on every platform; the tests find them where Qt looks.
    mkdir -p "$1/prefix/translations"
    cp /usr/share/qt6/translations/qtbase_ru.qm "$1/prefix/translations/"
}

# windows_gtest_install WORK VERSION OPTION...: googletest (with googlemock) built into WORK/prefix.
windows_gtest_install() {
    local work=$1
    shift 2
    cmake -G Ninja -S /usr/src/googletest -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" \
        -DCMAKE_INSTALL_PREFIX="$work/prefix" "$@"
    cmake --build "$work/build" -j "$JOBS" >/dev/null || { windows_fail "building googletest failed (tree: $work)"; return 1; }
    cmake --install "$work/build" >/dev/null
}

# windows_qt: prints the prefix of Qt for Windows, building it first when the cache has none.
windows_qt() {
    local version text options
    version=$(windows_version_of qt6-base-dev source:Version) || return
    text=$(windows_qt_options "$version") || return
    mapfile -t options <<<"$text"
    windows_cached qt "$version" windows_qt_install "${options[@]}"
}

# windows_gtest: prints the prefix of googletest for Windows, built when missing.
windows_gtest() {
    local version text options
    version=$(windows_version_of googletest) || return
    text=$(windows_gtest_options) || return
    mapfile -t options <<<"$text"
    windows_cached googletest "$version" windows_gtest_install "${options[@]}"
}

# The MinGW run-time folders the compiler links from: the C++ and GCC run-times and winpthread.
windows_runtime_dirs() {
    local dll file
    for dll in libstdc++-6.dll libwinpthread-1.dll; do
        file=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll") || return
        # The compiler names a file it cannot find as it was asked.
        [ -f "$file" ] || windows_fail "MinGW's $dll is not found (g++-mingw-w64-x86-64-posix)" || return
        dirname "$file"
    done
}

# Cross-builds the program and its tests (preset windows) against the cached Qt and googletest.
windows_build() {
    local qt gtest
    qt=$(windows_qt) || return
    gtest=$(windows_gtest) || return
    MILLCALC_WINDOWS_QT=$qt MILLCALC_WINDOWS_GTEST=$gtest configure windows
    build windows
}

# Every wineserver started below ends, by its own prefix, when the stage or the command does.
WINDOWS_PREFIXES=()
windows_cleanup() {
    local prefix
    for prefix in "${WINDOWS_PREFIXES[@]}"; do
        if [ -d "$prefix" ]; then
            WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
        fi
    done
}

# windows_prefix NAME [--x11] [--dpi N]: a fresh Wine prefix for this run, made by the tests' Wine
# script; sets WINDOWS_PREFIX.
windows_prefix() {
    WINDOWS_PREFIX=$(build_dir windows-wine)/$1
    shift
    WINDOWS_PREFIXES+=("$WINDOWS_PREFIX")
    "$WINDOWS_WINE" --make-prefix "$WINDOWS_PREFIX" "$@"
}

# The tests of the Windows tree, all in one prefix made for this run at 96 DPI (100 %); then the
# window suites (label dpi) again in one at 144 DPI (150 %), where fonts, the window and the icon's
# sizes scale and a device pixel is no longer a logical one.
windows_tests() {
    local prefix
    windows_prefix tests
    prefix=$WINDOWS_PREFIX
    say "testing windows under Wine"
    MILLCALC_WINEPREFIX=$prefix ctest --preset windows --test-dir "$(build_dir windows)" -j "$JOBS"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    windows_prefix tests-144dpi --dpi 144
    prefix=$WINDOWS_PREFIX
    say "testing the window under Wine at 144 DPI"
    MILLCALC_WINEPREFIX=$prefix ctest --preset windows --test-dir "$(build_dir windows)" -L dpi -j "$JOBS"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}

# windows_imports FILE: the DLLs FILE imports, lower-case, one a line.
windows_imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | tr -d '\r'
}

# windows_deploy DIR [TREE]: the program of the build tree TREE (default the windows preset's) with
# exactly the DLLs it loads, beside it, stripped.
windows_deploy() {
    local dir=$1 tree=${2:-$(build_dir windows)} qt runtime imports search=() queue=() name file found done_names=" " system=()
    qt=$(windows_qt) || return
    runtime=$(windows_runtime_dirs) || return
    rm -rf "$dir"
    mkdir -p "$dir/platforms" "$dir/translations"
    cp "$tree/millcalc.exe" "$dir/"
    cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"
    cp "$qt/translations/qtbase_ru.qm" "$dir/translations/"
    mapfile -t search <<<"$qt/bin"$'\n'"$runtime"
    # Every import found in Qt's or the compiler's folders ships; the rest must be Windows' own.
    queue=("$dir/millcalc.exe" "$dir/platforms/qwindows.dll")
    while [ ${#queue[@]} -gt 0 ]; do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        imports=$(windows_imports "$file") || return
        while read -r name; do
            [ -n "$name" ] || continue
            [[ $done_names == *" $name "* ]] && continue
            done_names+="$name "
            found=$(find "${search[@]}" -maxdepth 1 -iname "$name" -print -quit)
            if [ -n "$found" ]; then
                cp "$found" "$dir/$(basename "$found")"
                queue+=("$dir/$(basename "$found")")
            else
                system+=("$name")
            fi
        done <<<"$imports"
    done
    printf '%s\n' "${system[@]}" | sort >"$dir.system-imports"
    # strip writes a new COFF time stamp: SOURCE_DATE_EPOCH's, else the clock's; 0 is what the
    # linker's --no-insert-timestamp (packaging/windows/mingw64.cmake) leaves.
    find "$dir" \( -name '*.exe' -o -name '*.dll' \) -exec env SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip --strip-unneeded {} +
}

# windows_check_images DIR: every image in DIR asks for ASLR and DEP and carries no time stamp; the
# MinGW run-time DLLs, built by Debian, are held to that in their headers only.
windows_check_images() {
    local dir=$1 file found dirs=() runtime=() built=()
    found=$(windows_runtime_dirs) || return
    mapfile -t dirs <<<"$found"
    while read -r file; do
        if [ -n "$(find "${dirs[@]}" -maxdepth 1 -name "$(basename "$file")" -print -quit)" ]; then
            runtime+=("$file")
        else
            built+=("$file")
        fi
    done < <(find "$dir" \( -name '*.exe' -o -name '*.dll' \) | sort)
    "$ROOT/packaging/windows/check-pe-flags.sh" "${built[@]}" "${runtime[@]}"
    "$ROOT/packaging/windows/check_pe_timestamps.py" "${built[@]}"
    "$ROOT/packaging/windows/check_pe_timestamps.py" --header-only "${runtime[@]}"
}

# windows_check_deployment DIR PREFIX: every import the folder does not ship is a DLL of Windows
# itself (here Wine's, in the prefix's system32), and every DLL it ships is imported by something
# it ships.
windows_check_deployment() {
    local dir=$1 prefix=$2 name missing=() unused=() imported
    while read -r name; do
        [[ $name == api-ms-win-* ]] && continue
        [ -e "$prefix/drive_c/windows/system32/$name" ] || missing+=("$name")
    done <"$dir.system-imports"
    [ ${#missing[@]} -eq 0 ] || windows_fail "imports neither shipped nor Windows' own: ${missing[*]}" || return
    imported=$(find "$dir" \( -name '*.exe' -o -name '*.dll' \) | while read -r name; do windows_imports "$name"; done | sort -u)
    while read -r name; do
        grep -qxF "$(tr '[:upper:]' '[:lower:]' <<<"$name")" <<<"$imported" || unused+=("$name")
    done < <(find "$dir" -maxdepth 1 -name '*.dll' -printf '%f\n')
    [ ${#unused[@]} -eq 0 ] || windows_fail "DLLs shipped that nothing imports: ${unused[*]}" || return
    echo "the folder ships $(find "$dir" -maxdepth 1 -name '*.dll' | wc -l) DLLs, each imported; every other import is Windows' own"
}

# windows_package DEPLOYED VERSION OUTDIR [TREE]: the zip and the installer, whose script is the
# one CMake made in the build tree TREE (default the windows preset's); prints the installer's path.
# Their bytes depend on the deployed files alone: every file and folder is given the changelog
# entry's time and fixed modes, the zip lists them in one order, without the extra fields that hold
# owners and times of day, and stores its DOS times (local times) in UTC.
windows_package() {
    local deployed=$1 version=$2 out=$3 tree=${4:-$(build_dir windows)} name epoch
    name=millcalc-$version
    epoch=$(release_epoch)
    rm -f "$out/$name-win64.zip" "$out/$name-setup.exe"
    find "$deployed" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
    find "$deployed" -exec touch --no-dereference --date="@$epoch" {} +
    (cd "$(dirname "$deployed")" && find "$(basename "$deployed")" | LC_ALL=C sort |
        TZ=UTC zip -q -X -9 -@ "$out/$name-win64.zip")
    "$ROOT/packaging/windows/make-installer.sh" "$(windows_installer_script "$tree")" "$deployed" "$out/$name-setup.exe"
    echo "$out/$name-setup.exe"
}

# windows_installer_script [TREE]: the installer script CMake made from the project's facts in the
# build tree TREE (default the windows preset's).
windows_installer_script() { echo "${1:-$(build_dir windows)}/packaging/windows/millcalc.nsi"; }

# The whole Windows run; prints the installer's path last.
windows_all() {
    trap windows_cleanup EXIT
    local version deployed out installer
    windows_build
    windows_tests
    say "deploying"
    version=$(project_version)
    out=$(build_dir windows)/package
    deployed=$out/millcalc-$version
    mkdir -p "$out"
    windows_deploy "$deployed"
    windows_check_images "$deployed"
    windows_check_deployment "$deployed" "$(build_dir windows-wine)/tests"
    installer=$(windows_package "$deployed" "$version" "$out")
    say "installing, upgrading and uninstalling under Wine, and starting the installed and portable copies"
    "$ROOT/tests/hermetic.sh" --x11 -- "$ROOT/packaging/windows/check-packages.sh" "$(windows_installer_script)" \
        "$deployed" "$installer" "$out/millcalc-$version-win64.zip" "$(build_dir windows-wine)"
    du -h "$out/millcalc-$version-win64.zip" "$installer" >&2
    windows_cleanup
    trap - EXIT
    echo "$installer"
}

windows_stage() { windows_all; }

cmd_windows() {
    install_all_deps
    windows_all
}
