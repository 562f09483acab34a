// Context numbers straight from /#IVB and /#STRINGS bytes, intact and
// damaged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chm/context_table.h"
#include "little_endian.h"

namespace tt::help {
namespace {

using testing::u32;

// Builds the raw body of a /#IVB table: each entry becomes 8 bytes, the context id and then its
// offset into /#STRINGS, both little-endian. No byte count goes in front, so a case can put a
// wrong one there.
std::string pairs(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
    std::string bytes;
    for (const auto& [context, offset] : entries) bytes += u32(context) + u32(offset);
    return bytes;
}

// A table whose byte count is right.
std::string ivbOf(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
    const std::string body = pairs(entries);
    // The leading count is the body's length in bytes, not its number of entries: two pairs give
    // 16.
    return u32(static_cast<std::uint32_t>(body.size())) + body;
}

// The explicit length of 26 keeps the embedded NULs. Offset 0 is the leading NUL, an empty name.
// "/build/a.htm" runs from 1 to 12 with its NUL at 13, so the second name starts at 14 and ends
// with the NUL at 25. Offset 26 is one past the last byte.
const std::string strings("\0/build/a.htm\0sub\\b.htm#x\0", 26);

TEST(ContextTable, FindsNamesAndRefusesDamagedTables) {
    // Both tables map id 3 to offset 1 and id 7 to offset 14; twoPairs lacks the byte count so
    // cases can put a wrong one in front.
    const std::string intact = ivbOf({{3, 1}, {7, 14}});
    const std::string twoPairs = pairs({{3, 1}, {7, 14}});
    const struct {
        const char* what;
        std::string ivb;
        std::string strings;
        std::uint32_t context;
        // nullopt stands for a refused table or an id not found; a name comes back exactly as
        // stored, backslash and anchor included.
        std::optional<std::string> name;
    } cases[] = {
        {"first pair", intact, strings, 3, "/build/a.htm"},
        {"second pair, name kept as written", intact, strings, 7, "sub\\b.htm#x"},
        {"id not in the table", intact, strings, 5, std::nullopt},
        {"offset used as id", intact, strings, 1, std::nullopt},
        {"empty table", ivbOf({}), strings, 3, std::nullopt},
        {"byte count beyond the data", u32(24) + twoPairs, strings, 3, std::nullopt},
        {"byte count far beyond the data", u32(0xFFFFFFFF) + twoPairs, strings, 3, std::nullopt},
        {"byte count not whole pairs", u32(12) + twoPairs, strings, 3, std::nullopt},
        {"byte count short of the data", u32(8) + twoPairs, strings, 7, std::nullopt},
        {"byte count short of the data, first pair", u32(8) + twoPairs, strings, 3, "/build/a.htm"},
        {"no byte count", std::string("\x08\x00", 2), strings, 3, std::nullopt},
        {"no /#IVB bytes", "", strings, 3, std::nullopt},
        {"offset beyond /#STRINGS", ivbOf({{3, 400}}), strings, 3, std::nullopt},
        {"offset at the end of /#STRINGS", ivbOf({{3, 26}}), strings, 3, std::nullopt},
        {"largest offset", ivbOf({{3, 0xFFFFFFFF}}), strings, 3, std::nullopt},
        {"name without its NUL", ivbOf({{3, 1}}), std::string("\0/a.htm", 7), 3, std::nullopt},
        {"empty name", ivbOf({{3, 0}}), strings, 3, std::nullopt},
        {"no /#STRINGS bytes", intact, "", 3, std::nullopt},
        {"first of two pairs for one id", ivbOf({{3, 14}, {3, 1}}), strings, 3, "sub\\b.htm#x"},
    };
    // With a count of 8, only the first pair lies inside the table. Id 7 is then missing while id
    // 3 is still found; a count of 12 splits a pair and loses the whole table.
    for (const auto& c : cases)
        EXPECT_EQ(findContextName(c.ivb, c.strings, c.context), c.name) << c.what;
}

}  // namespace
}  // namespace tt::help
