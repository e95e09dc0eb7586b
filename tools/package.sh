# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by ./dev: `./dev package` builds the Debian package, and the stage that checks it.

# Builds the release tree (hardened like every build of the program, see CMakeLists.txt) and packs
# it with CPack; package_deb then names the one .deb.
build_package() {
    local dir
    dir=$(build_dir release)
    configure release
    build release
    say "packing"
    rm -f "$dir"/*.deb
    (cd "$dir" && cpack -G DEB)
    package_deb >/dev/null
}

package_deb() {
    local debs=("$(build_dir release)"/*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        package_fail "cpack made no single .deb in $(build_dir release)"
    fi
    echo "${debs[0]}"
}

cmd_package() {
    install_all_deps
    build_package
    package_deb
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
    commands=" $(ninja -C "$(build_dir release)" -t commands ui/millcalc | tr '\n' ' ')"
    for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
        while read -r flag; do
            grep -qF -- " $flag " <<<"$commands" || missing+=("$flag")
        done < <(comm -23 <(dpkg-buildflags --get "$kind" | tr ' ' '\n' | sort) \
            <(DEB_BUILD_MAINT_OPTIONS=hardening=-all dpkg-buildflags --get "$kind" | tr ' ' '\n' | sort))
    done
    [ ${#missing[@]} -eq 0 ] || package_fail "the release build lacks the release's hardening defaults ${missing[*]}"
    echo "the release build has every hardening flag of this release's defaults"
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
    outside=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -v '^\./usr/' || true)
    [ -z "$outside" ] || package_fail "installs outside /usr: $outside"
    diff -u --label expected --label "$(basename "$deb")" <(package_files | sort) \
        <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) ||
        package_fail "the package's files differ from the expected list"
}

package_stage() {
    local unpacked deb
    build_package
    deb=$(package_deb)
    say "checking $(basename "$deb")"
    package_control "$deb"
    package_contents "$deb"

    say "hardening and search paths"
    unpacked=$(build_dir release)/unpacked
    rm -rf "$unpacked"
    dpkg-deb -x "$deb" "$unpacked"
    # The tree ./dev run starts has no tests of its own to check it.
    configure run
    build run
    "$ROOT/packaging/check-search-paths.sh" "$(build_dir release)" "$(build_dir run)"
    package_default_hardening
    local skips
    mapfile -t skips < <(hardening_skips)
    # The program's own calls to fortifiable functions all have sizes the compiler cannot know,
    # so its fortification shows in the probe built with the same flags.
    hardening-check "${skips[@]}" "$(build_dir release)/packaging/fortify_probe"
    hardening-check "${skips[@]}" --nofortify "$(build_dir release)/ui/millcalc" "$unpacked/usr/bin/millcalc"

    say "lintian"
    lintian --fail-on error,warning --display-info --pedantic "$deb"
    say "lintian found no error or warning"

    say "unpacked package: metadata and window"
    appstreamcli validate-tree --no-net "$unpacked"
    with_xvfb "$ROOT/packaging/check-window.sh" "$unpacked/usr/bin/millcalc"
}
