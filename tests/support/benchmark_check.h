// SPDX-License-Identifier: MIT
// A benchmark whose work went wrong times something else. Google Benchmark reports such a run as
// an error yet exits 0, so the benchmarks keep their own verdict for main to return: the smoke
// runs in ctest then fail for a wrong result, not only for a crash.
#pragma once

#include <benchmark/benchmark.h>

namespace millcalc::support {

inline bool& benchmarkWentWrong()
{
    static bool wrong = false;
    return wrong;
}

inline void wrongResult(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
    benchmarkWentWrong() = true;
}

// What main returns once the benchmarks have run.
inline int benchmarkExitCode()
{
    return benchmarkWentWrong() ? 1 : 0;
}

} // namespace millcalc::support
