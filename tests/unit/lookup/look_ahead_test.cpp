#include "lookup/look_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt {
namespace {

TEST(WalkLookingAhead, AsksForEveryItemOnceAndBeforeItsTurn)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, kLookAhead, kLookAhead + 1, 3 * kLookAhead}) {
        std::vector<std::string> events;
        walkLookingAhead(
            count, [&](std::size_t ahead) { events.push_back("ask " + std::to_string(ahead)); },
            [&](std::size_t i) { events.push_back("handle " + std::to_string(i)); });
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kLookAhead < count)
                expected.push_back("ask " + std::to_string(i + kLookAhead));
            expected.push_back("handle " + std::to_string(i));
        }
        EXPECT_EQ(events, expected) << count << " items";
    }
}

}  // namespace
}  // namespace tt
