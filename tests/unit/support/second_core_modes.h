#pragma once
// Tests of work handed to the second core, run twice: with the other
// thread, and without one, as when the system gives none and the caller
// does every job itself. A suite derives from it and is instantiated with
// TT_WITH_AND_WITHOUT_SECOND_CORE(Suite).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/second_core.h"

namespace tt::testing {

class WithAndWithoutSecondCore : public ::testing::TestWithParam<bool> {
protected:
    bool withThread() const { return GetParam(); }

private:
    std::optional<NoSecondCore> noThread_ = GetParam() ? std::nullopt : std::optional<NoSecondCore>(std::in_place);
};

}  // namespace tt::testing

#define TT_WITH_AND_WITHOUT_SECOND_CORE(Suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(SecondCore, Suite, ::testing::Bool(),                                             \
                             [](const ::testing::TestParamInfo<bool>& info) {                                  \
                                 return info.param ? std::string("WithThread") : std::string("WithoutThread"); \
                             })
