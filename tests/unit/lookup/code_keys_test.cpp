// Sort keys of the codes of some lines, made in one go (on another thread
// in a run): the keys a code list would make itself, none for a line
// without a code; a list given them finds what it would find.
#include "lookup/code_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "lookup/code_list.h"
#include "platform/locale_comparison.h"

namespace tt {
namespace {

// Codes of lines "<kind><code>": kind "1" has a code, given as it stands;
// kind "2" one put together, "*" and the code; any other, none.
const std::vector<std::string> kLines = {"1abcd", "0header", "2ab", "1ABCD", "1\xD1" "and\xFA", "", "2", "1", "1a b"};

std::optional<std::string_view> codeOf(std::size_t line, std::string& scratch)
{
    const std::string_view text = kLines[line];
    if (text.empty() || (text[0] != '1' && text[0] != '2'))
        return std::nullopt;
    if (text[0] == '1')
        return text.substr(1);
    scratch = "*" + std::string(text.substr(1));
    return scratch;
}

TEST(CodeKeys, TheKeysACodeListWouldMakeNoneWithoutACode)
{
    CodeKeys keys;
    // Made on another thread, as a run makes them.
    std::thread([&] { keys = CodeKeys::make(kLines.size(), codeOf, LocaleComparison()); }).join();
    const LocaleComparison comparison;
    std::string scratch;
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        const auto code = codeOf(i, scratch);
        const auto key = keys.of(i);
        ASSERT_EQ(key.has_value(), code.has_value()) << "line " << i;
        if (code) {
            EXPECT_EQ(*key, comparison.sortKeyView(*code)) << "line " << i;
        }
    }
    EXPECT_FALSE(keys.of(kLines.size()));
    EXPECT_FALSE(CodeKeys().of(0));
}

TEST(CodeKeys, AListGivenThemAddsWhatItWouldAddItself)
{
    const CodeKeys keys = CodeKeys::make(kLines.size(), codeOf, LocaleComparison());
    CodeList given, made;
    std::string scratch;
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        const auto code = codeOf(i, scratch);
        if (!code)
            continue;
        const std::string value(*code);
        EXPECT_EQ(given.addIfAbsent(value, keys.of(i)), made.addIfAbsent(value)) << "line " << i;
    }
    ASSERT_EQ(given.size(), made.size());
    EXPECT_EQ(given.size(), 6u) << "abcd and ABCD are one code";
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(given.find(made[i]), made.find(made[i]));
}

}  // namespace
}  // namespace tt
