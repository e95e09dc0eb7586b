# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by ./dev: `./dev package` builds the Debian source package and .deb, and the stage that
# checks them.

# The package is built the Debian way, by dpkg-buildpackage from debian/, out of an export of the
# committed tree: a native source package is the tree as it lies, so a build tree or an uncommitted
# change would end up in it, and dpkg-buildpackage writes its files beside the tree it builds.

# package_stem: millcalc_VERSION, the start of every file name of the package built from HEAD.
package_stem() {
    local version
    version=$(project_version HEAD) || return 1
    echo "millcalc_$version"
}

package_arch() { dpkg-architecture -qDEB_HOST_ARCH; }

# build_debian_package: exports HEAD into $BUILD_ROOT/deb/millcalc-VERSION/ and runs
# dpkg-buildpackage there (unsigned, tests as DEB_BUILD_OPTIONS say), which leaves in
# $BUILD_ROOT/deb/ millcalc_VERSION.dsc and .tar.xz, and millcalc_VERSION_ARCH.deb, .buildinfo and
# .changes with the -dbgsym .deb. Prints nothing on stdout.
build_debian_package() {
    local dir=$BUILD_ROOT/deb stem version file
    # Each failure returns, so that a caller testing the function's status stops there too.
    git -C "$ROOT" rev-parse --verify --quiet HEAD >/dev/null ||
        { package_fail "$ROOT is no git checkout with a commit: the package is built from the committed tree"; return 1; }
    stem=$(package_stem) || return 1
    version=${stem#millcalc_}
    if [ -n "$(git -C "$ROOT" status --porcelain)" ]; then
        say "uncommitted changes are not packaged: building HEAD ($(git -C "$ROOT" rev-parse --short HEAD))"
    fi
    rm -rf "$dir"
    mkdir -p "$dir" || return 1
    # The tree's folder name and modes are the source tarball's: millcalc-VERSION, as Debian's
    # builders unpack it, and modes under a fixed umask, whatever the user's.
    (
        umask 022
        git -C "$ROOT" archive --prefix="millcalc-$version/" HEAD | tar -x --no-same-permissions -C "$dir" || exit 1
        say "building the source package and the .deb of $version with dpkg-buildpackage"
        cd "$dir/millcalc-$version" || exit 1
        dpkg-buildpackage -us -uc -j"$JOBS" >&2
    ) || { package_fail "dpkg-buildpackage failed in $dir/millcalc-$version"; return 1; }
    for file in "$stem.dsc" "$stem.tar.xz" "${stem}_$(package_arch)".{deb,buildinfo,changes}; do
        [ -f "$dir/$file" ] || { package_fail "dpkg-buildpackage left no $file in $dir"; return 1; }
    done
}

# package_file EXTENSION: the path of a file of the binary package built from HEAD: deb, buildinfo
# or changes.
package_file() {
    local stem
    stem=$(package_stem) || return 1
    echo "$BUILD_ROOT/deb/${stem}_$(package_arch).$1"
}

# The tree debhelper built the package in: obj-TRIPLET inside the exported source.
package_build_tree() {
    local stem
    stem=$(package_stem) || return 1
    echo "$BUILD_ROOT/deb/millcalc-${stem#millcalc_}/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"
}

# The package lists hold every Build-Depends (the test debian_build_depends); the Windows one is
# not needed here.
cmd_package() {
    install_deps "$RUN_PACKAGES" "$TEST_PACKAGES"
    build_debian_package
    package_file deb
}

package_fail() {
    echo "package: $*" >&2
    return 1
}

# Every file the package must hold, and nothing else.
package_files() {
    local size
    echo ./usr/bin/millcalc
    echo ./usr/share/applications/org.millcalc.MillCalc.desktop
    echo ./usr/share/doc/millcalc/changelog.gz
    echo ./usr/share/doc/millcalc/copyright
    for size in 16 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${size}x${size}/apps/org.millcalc.MillCalc.png"
    done
    echo ./usr/share/icons/hicolor/scalable/apps/org.millcalc.MillCalc.svg
    echo ./usr/share/man/man1/millcalc.1.gz
    echo ./usr/share/man/ru/man1/millcalc.1.gz
    echo ./usr/share/metainfo/org.millcalc.MillCalc.metainfo.xml
}

# hardening_skips: hardening-check's options for what no program linked on this machine can show.
# Control-flow marking, where the C start-up files carry none (Debian 12 and 13 on amd64: the
# linker keeps only the marking every object has). AArch64's branch protection on any other
# architecture: Debian 13's hardening-check checks it everywhere; Debian 12's has no such check.
hardening_skips() {
    local notes usage
    notes=$(readelf -n "$(g++ -print-file-name=crt1.o)")
    if ! grep -q 'x86 feature: IBT, SHSTK' <<<"$notes"; then
        echo --nocfprotection
    fi
    usage=$(hardening-check --help 2>&1 || true)
    if [ "$(dpkg --print-architecture)" != arm64 ] && grep -q -- --nobranchprotection <<<"$usage"; then
        echo --nobranchprotection
    fi
}

# The flags this Debian release's own hardening defaults add (dpkg-buildflags, less what it gives
# with hardening off) must all be in the commands that build and link the program.
package_default_hardening() {
    local commands kind flag missing=()
    commands=" $(ninja -C "$(package_build_tree)" -t commands ui/millcalc | tr '\n' ' ')"
    for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
        while read -r flag; do
            grep -qF -- " $flag " <<<"$commands" || missing+=("$flag")
        done < <(comm -23 <(dpkg-buildflags --get "$kind" | tr ' ' '\n' | sort) \
            <(DEB_BUILD_MAINT_OPTIONS=hardening=-all dpkg-buildflags --get "$kind" | tr ' ' '\n' | sort))
    done
    [ ${#missing[@]} -eq 0 ] || package_fail "the package's build lacks the release's hardening defaults ${missing[*]}"
    echo "the package's build has every hardening flag of this release's defaults"
}

package_control() {
    local deb=$1 value lib
    dpkg-deb --info "$deb" | grep -E '^ (Depends|Recommends):'
    value=$(dpkg-deb --field "$deb" Architecture)
    [ "$value" = "$(dpkg --print-architecture)" ] || package_fail "Architecture is '$value'"
    value=$(dpkg-deb --field "$deb" Section)
    [ "$value" = math ] || package_fail "Section is '$value'"
    value=$(dpkg-deb --field "$deb" Maintainer)
    [[ $value =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] || package_fail "Maintainer '$value' is not 'Name <address>'"
    [ -n "$(dpkg-deb --field "$deb" Description)" ] || package_fail "no Description"
    # Computed by shlibdeps: the libraries the binary links, each with its minimum version; and the
    # X11 platform plugin, which Qt loads at run time and no library dependency brings.
    value=$(dpkg-deb --field "$deb" Depends)
    for lib in libc6 libqt6widgets6; do
        [[ ", $value" =~ ,\ $lib\ \(\>=\ [^\)]+\) ]] || package_fail "Depends lacks $lib: '$value'"
    done
    [[ ", $value," =~ ,\ qt6-qpa-plugins[,\ ] ]] || package_fail "Depends lacks qt6-qpa-plugins: '$value'"
    value=$(dpkg-deb --field "$deb" Recommends)
    [ "$value" = "fonts-wine, qt6-translations-l10n, qt6-wayland" ] || package_fail "Recommends is '$value'"
}

package_contents() {
    local deb=$1 outside
    # dpkg-deb lists the root folder itself as ./ first.
    outside=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' || true)
    [ -z "$outside" ] || package_fail "installs outside /usr: $outside"
    diff -u --label expected --label "$(basename "$deb")" <(package_files | sort) \
        <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) ||
        package_fail "the package's files differ from the expected list"
}

package_stage() {
    local unpacked deb tree
    build_debian_package
    deb=$(package_file deb)
    tree=$(package_build_tree)
    say "checking $(basename "$deb")"
    package_control "$deb"
    package_contents "$deb"

    say "hardening and search paths"
    unpacked=$(build_dir package-check)
    rm -rf "$unpacked"
    dpkg-deb -x "$deb" "$unpacked"
    # The tree ./dev run starts has no tests of its own to check it.
    configure run
    build run
    "$ROOT/packaging/check-search-paths.sh" "$tree" "$unpacked" "$(build_dir run)"
    package_default_hardening
    local skips
    mapfile -t skips < <(hardening_skips)
    # The program's own calls to fortifiable functions all have sizes the compiler cannot know,
    # so its fortification shows in the probe built with the same flags.
    hardening-check "${skips[@]}" "$tree/packaging/fortify_probe"
    hardening-check "${skips[@]}" --nofortify "$tree/ui/millcalc" "$unpacked/usr/bin/millcalc"

    say "lintian over $(basename "$(package_file changes)")"
    lintian --fail-on error,warning --display-info --display-experimental --pedantic "$(package_file changes)"
    say "lintian found no error or warning"

    say "unpacked package: metadata and window"
    appstreamcli validate-tree --no-net "$unpacked"
    with_xvfb "$ROOT/packaging/check-window.sh" "$unpacked/usr/bin/millcalc"
}
