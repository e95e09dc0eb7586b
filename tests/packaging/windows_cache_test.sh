#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: windows_cache_test.sh ROOT
#
# The Windows cache's lookups (tools/windows.sh, run with the shell options of ./dev) in a cache
# folder of the test's own, with stand-ins for dpkg's answers and for the builds of Qt and
# googletest, which take minutes: a key that cannot be computed in full stops with one sentence
# naming the package and touches nothing; a failed build leaves nothing that counts as built; a
# second build of one key waits for the first, leaves its tree alone and finds its folder; Qt's
# source is fetched through a private apt in the build's tree that takes nothing unsigned.
set -euo pipefail
root=$(cd "$1" && pwd)
eval "$(grep -E '^(set -[a-z]+ [a-z]+|shopt -s [a-z_]+)$' "$root/dev")"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/millcalc-cache-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME=$scratch/cache

# dpkg as it answers for the packages the keys need; MISSING names packages it does not know,
# CONFIG_FILES those removed but for their configuration, NO_QT_CONFIG hides Qt's CMake package.
mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'SHIM'
#!/usr/bin/env bash
format='${Version}'
for arg; do
    case $arg in
    -f=* | --showformat=*) format=${arg#*=} ;;
    -*) ;;
    *) package=$arg ;;
    esac
done
if [[ " ${MISSING:-} " == *" $package "* ]]; then
    echo "dpkg-query: no packages found matching $package" >&2
    exit 1
fi
status=installed
[[ " ${CONFIG_FILES:-} " != *" $package "* ]] || status=config-files
case $package in
qt6-base-dev) version=6.4.2+dfsg-10 ;;
googletest) version=1.12.1-0.2 ;;
*) version=12.2.0-14+25.2 ;;
esac
format=${format//'${db:Status-Status}'/$status}
format=${format//'${source:Version}'/$version}
printf '%s' "${format//'${Version}'/$version}"
SHIM
cat >"$scratch/bin/dpkg" <<'SHIM'
#!/usr/bin/env bash
if [ "$1" = -L ]; then
    [[ " ${MISSING:-} " != *" $2 "* ]] || { echo "dpkg-query: package '$2' is not installed" >&2; exit 1; }
    [ -n "${NO_QT_CONFIG:-}" ] || echo /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6Config.cmake
    echo /usr/share/doc/qt6-base-dev/copyright
    exit 0
fi
exec /usr/bin/dpkg "$@"
SHIM
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/dpkg"
export PATH=$scratch/bin:$PATH

# What ./dev gives the files it sources.
# shellcheck disable=SC2034 # read by tools/windows.sh
ROOT=$root JOBS=1
say() { printf '==> %s\n' "$*" >&2; }
build_dir() { echo "$scratch/build/$1"; }
# shellcheck source=/dev/null
source "$root/tools/windows.sh"

# The stand-in build: records itself, fails when FAIL is set, and with HOLD set says it has begun
# and waits to be let go; its tree must still be there when it goes on.
fake_build() {
    local work=$1 version=$2
    echo "$version" >>"$scratch/builds"
    mkdir -p "$work/prefix"
    [ -z "${FAIL:-}" ] || return 1
    echo "$version" >"$work/prefix/version"
    if [ -n "${HOLD:-}" ]; then
        echo begun >"$HOLD/events"
        read -r _ <"$HOLD/go"
    fi
    [ -f "$work/prefix/version" ] || { echo "the build's tree was removed under it" >&2; return 1; }
}
windows_qt_install() { fake_build "$@"; }
windows_gtest_install() { fake_build "$@"; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cache=$(windows_cache)
[[ $cache == "$scratch"/* ]] || { echo "the cache is not the test's own: $cache" >&2; exit 1; }

# run LOOKUP: the lookup as ./dev runs it, in a subshell with errexit in force; sets status, and
# leaves its output and messages in $scratch/out and $scratch/err.
run() {
    set +e
    (
        set -e
        folder=$("$1")
        echo "$folder"
    ) >"$scratch/out" 2>"$scratch/err"
    status=$?
    set -e
}

snapshot() { find "$cache" -printf '%P %y %s %T@\n' | sort; }

# Under ./dev's options a step that fails inside $(...) stops there, as every lookup below relies on.
set +e
(
    set -e
    out=$(
        false
        echo reached
    )
    echo "$out"
) >"$scratch/out" 2>&1
status=$?
set -e
if [ "$status" -eq 0 ] || [ -s "$scratch/out" ]; then
    fail "a failing step inside \$(...) did not stop ./dev's shell"
fi

# A cache another checkout filled: a complete folder of another key, and a file.
mkdir -p "$cache/qt-6.4.2+dfsg-10-mingwother-0123456789abcdef"
echo built >"$cache/qt-6.4.2+dfsg-10-mingwother-0123456789abcdef/.complete"
echo notes >"$cache/notes.txt"

# Each key that cannot be computed: name|lookup|what dpkg is told|the package the sentence names.
rows=(
    "compiler missing|windows_gtest|MISSING=gcc-mingw-w64-x86-64-posix|gcc-mingw-w64-x86-64-posix"
    "compiler removed, its configuration kept|windows_qt|CONFIG_FILES=gcc-mingw-w64-x86-64-posix|gcc-mingw-w64-x86-64-posix"
    "googletest missing|windows_gtest|MISSING=googletest|googletest"
    "qt6-base-dev missing|windows_qt|MISSING=qt6-base-dev|qt6-base-dev"
    "qt6-base-dev without Qt's CMake package|windows_qt|NO_QT_CONFIG=1|qt6-base-dev"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name lookup setting package <<<"$row"
    before=$(snapshot)
    rm -f "$scratch/builds"
    export "${setting?}"
    run "$lookup"
    unset "${setting%%=*}"
    sentences=$(wc -l <"$scratch/err")
    [ "$status" -ne 0 ] || fail "$name: the lookup succeeded with $(cat "$scratch/out")"
    if [ "$sentences" != 1 ] || ! grep -qF "$package" "$scratch/err"; then
        fail "$name: not one sentence naming $package: $(cat "$scratch/err")"
    fi
    [ ! -s "$scratch/out" ] || fail "$name: printed a folder: $(cat "$scratch/out")"
    [ ! -e "$scratch/builds" ] || fail "$name: a build ran"
    [ "$(snapshot)" = "$before" ] || fail "$name: the cache changed"
done

# Nor is a cache folder made when there is none yet.
MISSING=gcc-mingw-w64-x86-64-posix XDG_CACHE_HOME=$scratch/no-cache run windows_gtest
if [ "$status" -eq 0 ] || [ -e "$scratch/no-cache" ]; then
    fail "a lookup with no key made the cache folder"
fi

# A failed build leaves no folder that counts as built; the next build replaces what it left. This
# and the next part start from an empty cache, whatever the rows above left.
export XDG_CACHE_HOME=$scratch/empty-cache
cache=$(windows_cache)
rm -f "$scratch/builds"
FAIL=1 run windows_gtest
[ "$status" -ne 0 ] || fail "a failed build succeeded"
[ -z "$(find "$scratch/empty-cache" -name .complete)" ] || fail "a failed build was marked complete"
run windows_gtest
folder=$(cat "$scratch/out")
if [ "$status" -ne 0 ] || [ ! -f "$folder/.complete" ] || [ "$(cat "$folder/version")" != 1.12.1-0.2 ]; then
    fail "the build after a failed one did not complete: $(cat "$scratch/err")"
fi
[ -z "$(find "$cache" -maxdepth 1 -name '*.tmp.*')" ] || fail "a build's temporary tree was left"
run windows_gtest
if [ "$status" -ne 0 ] || [ "$(cat "$scratch/out")" != "$folder" ] || [ "$(wc -l <"$scratch/builds")" != 2 ]; then
    fail "the cached folder was built again or not found"
fi

# Two first builds of one key (Qt's, not yet built): the second waits for the first, then finds its folder. The first
# build's subshell says when it ends, so a first build that never begins ends the wait too.
hold=$scratch/hold
mkdir "$hold"
mkfifo "$hold/events" "$hold/go" "$scratch/second.err"
exec {events}<>"$hold/events"
rm -f "$scratch/builds"
(
    HOLD=$hold windows_qt >"$scratch/first.out" 2>"$scratch/first.err" || true
    echo ended >"$hold/events"
) &
first=$!
read -r event <&"$events"
if [ "$event" != begun ]; then
    fail "the first build did not begin: $(cat "$scratch/first.err")"
else
    (windows_qt >"$scratch/second.out" 2>"$scratch/second.err") &
    second=$!
    exec {second_err}<"$scratch/second.err"
    while read -r line <&"$second_err"; do
        [[ $line != *waiting* ]] || break
        [[ $line != *building* ]] || { fail "the second build did not wait for the first: $line"; break; }
    done
    cat <&"$second_err" >"$scratch/second.log" &
    drain=$!
    echo go >"$hold/go"
    wait "$first"
    wait "$second" || fail "the second build failed: $(cat "$scratch/second.log")"
    wait "$drain"
    [ -s "$scratch/first.out" ] || fail "the first build failed: $(cat "$scratch/first.err")"
    [ "$(wc -l <"$scratch/builds")" = 1 ] || fail "$(wc -l <"$scratch/builds") builds of one key"
    if [ "$(cat "$scratch/first.out")" != "$(cat "$scratch/second.out")" ] ||
        [ ! -f "$(cat "$scratch/first.out")/.complete" ]; then
        fail "the two builds did not find one complete folder"
    fi
fi

# Qt's source through the private apt, with stand-ins for apt-config (the machine's sources: one
# stanza marked trusted, one disabled) and apt-get (which records how it was called and unpacks an
# empty source tree): the writer's stanzas land in the build's own tree, without the trust mark, and
# every apt-get call reads only them and takes nothing unsigned.
machine=$scratch/machine
mkdir -p "$machine/sources.list.d"
printf '%s\n' "Types: deb" "URIs: http://example.invalid/signed" "Suites: stable" "Components: main" "Trusted: yes" "" \
    "Types: deb" "URIs: http://example.invalid/disabled" "Suites: stable" "Components: main" "Enabled: no" \
    >"$machine/sources.list.d/machine.sources"
cat >"$scratch/bin/apt-config" <<SHIM
#!/usr/bin/env bash
echo "list='$machine/sources.list' parts='$machine/sources.list.d/'"
SHIM
cat >"$scratch/bin/apt-get" <<SHIM
#!/usr/bin/env bash
echo "\$*" >>"$scratch/apt-calls"
last=\${*: -1}
[ "\${*: -2:1}" != source ] || [ -n "\${NO_SOURCE:-}" ] || mkdir "qt6-base-\${last#qt6-base=}"
[ -z "\${NO_SOURCE:-}" ]
SHIM
chmod +x "$scratch/bin/apt-config" "$scratch/bin/apt-get"
work=$scratch/qt-work
mkdir "$work"
before=$(snapshot)
set +e
(windows_qt_source "$work" 6.4.2+dfsg-10) >"$scratch/out" 2>"$scratch/err"
status=$?
set -e
if [ "$status" -ne 0 ] || [ ! -d "$work/qt6-base-6.4.2+dfsg-10" ]; then
    fail "no source unpacked: $(cat "$scratch/err")"
fi
private=$work/apt/sources.list.d/millcalc.sources
grep -qx 'URIs: http://example.invalid/signed' "$private" || fail "the machine's source was not carried over"
! grep -qi -e disabled -e trusted "$private" || fail "the private sources: $(cat "$private")"
grep -q 'Trusted: yes of http://example.invalid/signed is not carried over' "$scratch/err" ||
    fail "no sentence for the trust mark: $(cat "$scratch/err")"
[ "$(snapshot)" = "$before" ] || fail "fetching Qt's source wrote into the cache"
calls=0
while read -r call; do
    calls=$((calls + 1))
    for option in "Dir::Etc::SourceList=$work/apt/sources.list" "Dir::Etc::SourceParts=$work/apt/sources.list.d" \
        Acquire::AllowInsecureRepositories=false Acquire::AllowWeakRepositories=false \
        Acquire::AllowDowngradeToInsecureRepositories=false APT::Get::AllowUnauthenticated=false; do
        [[ " $call " == *" -o $option "* ]] || fail "apt-get $call: without -o $option"
    done
done <"$scratch/apt-calls"
[ "$calls" = 2 ] || fail "$calls apt-get calls instead of update and source"
rm -rf "$work" "$scratch/apt-calls"
mkdir "$work"
set +e
(NO_SOURCE=1 windows_qt_source "$work" 6.4.2+dfsg-10) >"$scratch/out" 2>"$scratch/err"
status=$?
set -e
if [ "$status" -eq 0 ] || ! grep -q 'no signed source of qt6-base 6.4.2+dfsg-10' "$scratch/err"; then
    fail "a source apt did not find went unsaid: $(cat "$scratch/err")"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "every key without a package stopped untouched; builds of one key took turns"
