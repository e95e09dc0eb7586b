# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by ./dev: `./dev release` turns the committed tree into the files to publish, in
# dist/millcalc-VERSION/: the Debian source package and the .deb of this machine's release, the
# Windows zip and installer, their SHA256SUMS and the release notes. `./dev release --verify` makes
# them twice, from clones at two paths under different settings and clocks, and fails when they
# differ; the release stage of `./dev test` runs it.
#
# Every time written into the files is the newest changelog entry's (SOURCE_DATE_EPOCH), so a
# commit gives the same bytes wherever and whenever it is built. dpkg's .buildinfo is the
# exception by design: it records when the build ran (Build-Date).

RELEASE_CHANGELOG=$ROOT/debian/changelog
RELEASE_DIST=$ROOT/dist
# The folder a release is made in, global so that the exit trap still sees it once release_make's
# locals are gone.
RELEASE_STAGE=

# One sentence and exit 1; called before anything is written into dist/.
release_refuse() {
    echo "release: $*" >&2
    exit 1
}

# release_epoch: the time of the newest changelog entry, in seconds since 1970.
release_epoch() { dpkg-parsechangelog -l "$RELEASE_CHANGELOG" -S Timestamp; }

# release_notes VERSION: RELEASE-NOTES.md, from the changelog's entry for VERSION.
release_notes() {
    local version=$1 arch date
    arch=$(dpkg --print-architecture)
    date=$(date -u -d "@$(release_epoch)" +%Y-%m-%d)
    printf '# millcalc %s\n\nReleased on %s.\n\n' "$version" "$date"
    # The entry's items, without the two spaces every changelog line starts with.
    dpkg-parsechangelog -l "$RELEASE_CHANGELOG" -S Changes | sed -e '1,3d' -e 's/^\.$//' -e 's/^  //'
    cat <<NOTES

## The files

- \`millcalc_${version}_$arch.deb\`: the package for Debian $(release_debian),
  \`sudo apt install ./millcalc_${version}_$arch.deb\`.
- \`millcalc_$version.dsc\` and \`millcalc_$version.tar.xz\`: the source package, for
  \`dpkg-source -x millcalc_$version.dsc\` and \`dpkg-buildpackage\`.
- \`millcalc-$version-setup.exe\`: the installer for Windows 10 or later, 64-bit.
- \`millcalc-$version-win64.zip\`: the same program to unpack anywhere and start as \`millcalc.exe\`.

Check a download with \`sha256sum -c --ignore-missing SHA256SUMS\` in its folder.

## How they were built

By \`./dev release\` from commit $(git -C "$ROOT" rev-parse HEAD), on Debian $(release_debian).
The \`.buildinfo\` lists the packages the Debian build used. The Windows files were built with
Qt from the source of qt6-base $(dpkg-query -W -f='${source:Version}' qt6-base-dev) and these packages:

NOTES
    # What goes into the Windows files' bytes: the compiler, linker, headers and packers.
    dpkg-query -W -f='- `${Package}` ${Version}\n' g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
        binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nsis zip
}

# release_debian: this machine's Debian release, as "13 (trixie)".
release_debian() {
    # shellcheck source=/dev/null
    (. /etc/os-release && echo "${VERSION_ID:-unknown} (${VERSION_CODENAME:-unknown})")
}

# release_windows_version EXE: the versions EXE's version resource names (FILEVERSION,
# PRODUCTVERSION and their strings), each once, on one line.
release_windows_version() {
    local rc
    rc=$(x86_64-w64-mingw32-windres -i "$1" -O rc)
    {
        sed -n 's/^ *\(FILE\|PRODUCT\)VERSION \([0-9]*\), \([0-9]*\), \([0-9]*\), 0$/\2.\3.\4/p' <<<"$rc"
        sed -n 's/^ *VALUE "\(File\|Product\)Version", "\(.*\)"$/\2/p' <<<"$rc"
    } | sort -u | paste -sd ' '
}

# release_build VERSION OUT: every release file of HEAD, built in the build root, into OUT.
release_build() {
    local version=$1 out=$2 work src tree qt gtest deployed installer arch
    work=$(build_dir release-work)
    arch=$(dpkg --print-architecture)
    rm -rf "$work"
    mkdir -p "$work"

    build_debian_package
    cp "$BUILD_ROOT/deb/millcalc_$version".{dsc,tar.xz} "$BUILD_ROOT/deb/millcalc_${version}_$arch".{deb,buildinfo} "$out/"

    say "building millcalc.exe of $version for Windows"
    src=$work/millcalc-$version
    mkdir -p "$src"
    git -C "$ROOT" archive HEAD | tar -x -C "$src"
    qt=$(windows_qt)
    gtest=$(windows_gtest)
    tree=$work/windows
    # The program alone: the tests and benchmarks are the windows stage's.
    (cd "$src" && MILLCALC_WINDOWS_QT=$qt MILLCALC_WINDOWS_GTEST=$gtest cmake --preset windows -B "$tree" \
        -DMILLCALC_WERROR="$([ "${CI:-}" = true ] && echo ON || echo OFF)" \
        -DMILLCALC_BUILD_TESTS=OFF -DMILLCALC_BUILD_BENCH=OFF >/dev/null)
    cmake --build "$tree" -j "$JOBS" --target millcalc
    local resource
    resource=$(release_windows_version "$tree/millcalc.exe")
    [ "$resource" = "$version" ] ||
        release_refuse "millcalc.exe's version resource says ${resource:-nothing}, the project $version."
    deployed=$work/package/millcalc-$version
    mkdir -p "$work/package"
    windows_deploy "$deployed" "$tree"
    windows_check_images "$deployed" >&2
    installer=$(windows_package "$deployed" "$version" "$work/package" "$tree")
    cp "$installer" "$work/package/millcalc-$version-win64.zip" "$out/"

    release_notes "$version" >"$out/RELEASE-NOTES.md"
    local files
    mapfile -t files < <(cd "$out" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
    (cd "$out" && sha256sum -- "${files[@]}" >SHA256SUMS)
}

# release_make: dist/millcalc-VERSION/ from HEAD, or a refusal; prints the folder.
release_make() {
    local version changelog_version final
    [ -z "$(git -C "$ROOT" status --porcelain)" ] ||
        release_refuse "the tree has uncommitted changes; a release is made from a clean committed tree."
    version=$(project_version)
    changelog_version=$(dpkg-parsechangelog -l "$RELEASE_CHANGELOG" -S Version)
    [ "$changelog_version" = "$version" ] ||
        release_refuse "CMakeLists.txt says $version, the newest changelog entry $changelog_version."
    final=$RELEASE_DIST/millcalc-$version
    [ ! -e "$final" ] || release_refuse "$final exists already; remove it to make $version again."
    mkdir -p "$RELEASE_DIST"
    RELEASE_STAGE=$(mktemp -d "$RELEASE_DIST/.millcalc-$version.XXXXXX")
    # A failed or interrupted build leaves no half-written release.
    trap 'rm -rf "$RELEASE_STAGE"' EXIT
    (
        # What a release is made with, whoever makes it: the changelog's time for every file, and
        # the settings dpkg records in the .buildinfo fixed.
        umask 022
        unset LANG LANGUAGE "${!LC_@}"
        export LC_ALL=C.UTF-8 TZ=UTC
        SOURCE_DATE_EPOCH=$(release_epoch)
        export SOURCE_DATE_EPOCH
        release_build "$version" "$RELEASE_STAGE"
    )
    chmod 0755 "$RELEASE_STAGE"
    mv "$RELEASE_STAGE" "$final"
    trap - EXIT
    say "the release files of $version:"
    (cd "$final" && cat SHA256SUMS) >&2
    echo "$final"
}

# release_clone DIR: a clone of HEAD at DIR.
release_clone() {
    git clone -q --no-hardlinks "$ROOT" "$1"
    git -C "$1" checkout -q --detach "$(git -C "$ROOT" rev-parse HEAD)"
}

# release_zip_members: from zipinfo -v, one line per member and field: NAME FIELD.
release_zip_members() {
    awk '/^Central directory entry #/ { getline; getline; getline; name = $1; next }
        name != "" && /:/ { print name, $0 }'
}

# release_compare FIRST SECOND: the two folders hold the same files with the same bytes, but for
# the .buildinfo's Build-Date and so its line in SHA256SUMS; names what differs, and for an archive
# the members that do.
release_compare() {
    local first=$1 second=$2 name differ=() members
    while read -r name; do
        case $name in
            *.buildinfo)
                cmp -s <(grep -v '^Build-Date: ' "$first/$name") <(grep -v '^Build-Date: ' "$second/$name") ||
                    differ+=("$name") ;;
            SHA256SUMS)
                cmp -s <(grep -v '\.buildinfo$' "$first/$name") <(grep -v '\.buildinfo$' "$second/$name") ||
                    differ+=("$name") ;;
            *) cmp -s "$first/$name" "$second/$name" || differ+=("$name") ;;
        esac
    done < <( (cd "$first" && ls -A) | sort -u - <(cd "$second" && ls -A))
    if [ ${#differ[@]} -eq 0 ]; then
        echo "release: the two builds are identical but for the .buildinfo's Build-Date:"
        grep -h '^Build-Date: ' "$first"/*.buildinfo "$second"/*.buildinfo
        cat "$first/SHA256SUMS"
        return
    fi
    for name in "${differ[@]}"; do
        if [ "${name%.zip}" != "$name" ] && [ -f "$first/$name" ] && [ -f "$second/$name" ]; then
            # Each member's mode, sizes, time and CRC, by name; diff's status 1 only says what is
            # known here, that they differ.
            members=$( (diff <(zipinfo -v "$first/$name" | release_zip_members) \
                <(zipinfo -v "$second/$name" | release_zip_members) || true) |
                sed -n 's/^< \([^ ]*\) .*/\1/p' | sort -u | paste -sd ' ')
            echo "release: in $name, ${members:-no member but the archive as a whole} differ" >&2
        fi
    done
    echo "release: the two builds differ in ${differ[*]}" >&2
    return 1
}

# Two releases of HEAD from clones at different paths: the second with another umask, time zone and
# locale, and a clock 400 days ahead. Run by ./dev test, also in a tree with uncommitted changes.
release_verify() {
    local base first second
    # Both builds are of clones of HEAD, so a working tree being edited does not stop the check.
    [ -z "$(git -C "$ROOT" status --porcelain)" ] ||
        say "checking HEAD's release; the uncommitted changes are not part of it"
    base=$(build_dir release-verify)
    rm -rf "$base"
    first=$base/first/millcalc
    second=$base/second/a/longer/path/millcalc-other
    release_clone "$first"
    release_clone "$second"
    say "release from $first"
    MILLCALC_BUILD_ROOT=$first/build "$first/dev" release >/dev/null
    say "release from $second, umask 0027, TZ Asia/Vladivostok, ru_RU.UTF-8, 400 days ahead"
    (
        umask 0027
        # The clock alone: by default libfaketime moves the file times stat() reports as well,
        # which would hand the installer other inputs, not another clock.
        TZ=Asia/Vladivostok LANG=ru_RU.UTF-8 MILLCALC_BUILD_ROOT=$second/build NO_FAKE_STAT=1 \
            faketime -f +400d "$second/dev" release >/dev/null
    )
    release_compare "$first/dist/millcalc-$(project_version)" "$second/dist/millcalc-$(project_version)"
}

cmd_release() {
    install_all_deps
    case ${1:-} in
        '') release_make ;;
        --verify) release_verify ;;
        *) release_refuse "unknown option '$1'; ./dev release takes only --verify." ;;
    esac
}

release_stage() { release_verify; }
