// SPDX-License-Identifier: MIT
// Every quantity is computed in double precision and stored in single: toSingle is the one
// narrowing step.
#pragma once

#include <limits>

namespace millcalc {

// Rounds a non-negative double to the nearest float. A value beyond the float range saturates at
// the largest finite float, so no stored quantity is ever infinite.
constexpr float toSingle(double value)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    return value > kMax ? kMax : static_cast<float>(value);
}

} // namespace millcalc
