// SPDX-License-Identifier: MIT
// Table tests whose rows carry their own name: the name becomes the test's name and stands for the
// row in failure messages, instead of a dump of its bytes. A test file says
// `using support::PrintTo;` in the namespace of its row types, so that GoogleTest finds the
// printer, and passes support::CaseName() to INSTANTIATE_TEST_SUITE_P.
#pragma once

#include <concepts>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace millcalc::support {

template<class Case>
concept NamedCase = requires(const Case& row) {
    { row.name } -> std::convertible_to<std::string>;
};

template<NamedCase Case>
void PrintTo(const Case& row, std::ostream* os)
{
    *os << row.name;
}

struct CaseName
{
    template<NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace millcalc::support
