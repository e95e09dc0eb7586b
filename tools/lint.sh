# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by ./dev: `./dev lint`, also the first stage of `./dev test`. Formatting of every C++
# file, clang-tidy with the repository's .clang-tidy over core/ and ui/, shellcheck over the scripts,
# flake8 and pylint over the Python files, cmake-lint over the CMake files.

# The LLVM release of the formatter and linter: the one the test package list installs them from
# (clang-format-N, clang-tidy-N). A release's own default versions differ and format differently.
LINT_LLVM=$(sed -n 's/^clang-format-\([0-9]\+\)$/\1/p' "$TEST_PACKAGES")
readonly LINT_LLVM

# clang_format ARGS...: the pinned clang-format over every C++ file of the repository.
clang_format() {
    git ls-files '*.cpp' '*.h' | xargs "clang-format-$LINT_LLVM" "$@"
}

lint_format() {
    say "clang-format"
    clang_format --dry-run -Werror
}

# The header filter is anchored to the source tree, so the build tree's moc output (under a ui/
# folder too) is never matched. The Windows halves need MinGW's headers: the Windows build compiles
# them, with warnings as errors.
lint_tidy() {
    local dir
    dir=$(build_dir dev)
    configure dev
    # The files moc writes, which the compile commands include.
    cmake --build "$dir" -j "$JOBS" --target millcalc_ui_autogen millcalc_autogen >/dev/null
    say "clang-tidy over core/ and ui/"
    # Any finding fails; the count of warnings each file's system headers generated is only noise.
    git ls-files 'core/*.cpp' 'ui/*.cpp' ':!ui/*_windows.cpp' |
        xargs -P "$JOBS" -n 1 "clang-tidy-$LINT_LLVM" -p "$dir" --quiet --warnings-as-errors='*' \
            --header-filter="^$ROOT/(core|ui)/" 2>&1 |
        sed '/^[0-9]* warnings\? generated\.$/d'
}

# dev with what it sources, so that the helpers it gives tools/*.sh count as defined there; the
# autopkgtest scripts have no .sh.
lint_shell() {
    say "shellcheck"
    shellcheck -x dev .ci/run
    git ls-files '*.sh' 'debian/tests/*' ':!debian/tests/control' | xargs shellcheck
}

# The Python tests and scripts as the C++ is held: style and the 120 columns of .clang-format
# (flake8: pycodestyle and pyflakes), and pylint's errors and warnings, the likely bugs; its
# conventions and refactoring advice stay off, as naming and design checks do for the C++. Debian's
# pylint runs on Debian's python3, which has the modules the tests import (gi).
lint_python() {
    say "flake8 and pylint over the Python files"
    local files
    mapfile -t files < <(git ls-files '*.py')
    flake8 --max-line-length 120 "${files[@]}"
    /usr/bin/python3 -m pylint --disable=all --enable=E,W --max-line-length 120 --score=no "${files[@]}"
}

# The CMake files: cmake-lint with the 4-space indent and 120 columns of the C++, without its naming
# checks (as for the C++) and without asking a target that only gathers files for a build message.
lint_cmake() {
    say "cmake-lint over the CMake files"
    git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' |
        xargs cmake-lint --suppress-decorations --line-width 120 --tab-size 4 --disabled-codes C0103 C0113 --
}

lint_stage() {
    local status=0
    lint_format || status=1
    lint_tidy || status=1
    lint_shell || status=1
    lint_python || status=1
    lint_cmake || status=1
    return $status
}
