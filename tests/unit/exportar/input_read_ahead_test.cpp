// Input files read on the second core while the first builders run, or
// when taken if there is no thread: taken as if read when taken, errors
// included.
#include "exportar/input_read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "support/second_core_modes.h"
#include "support/table_files.h"
#include "platform/locale_comparison.h"
#include "text/error.h"

namespace tt {
namespace {

std::vector<std::string> linesOf(const TextLines& lines)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < lines.size(); ++i)
        texts.emplace_back(lines[i]);
    return texts;
}

class InputReadAheadTest : public testing::WithAndWithoutSecondCore {};
TT_WITH_AND_WITHOUT_SECOND_CORE(InputReadAheadTest);

TEST_P(InputReadAheadTest, TakenAsReadWhenTakenAndOnlyOnce)
{
    testing::TempFolder folder;
    const std::string grupos = folder.write("grupos.txt", "uno\r\ndos\r\n");
    const std::string cursos = folder.write("cursos.txt", "a\rb\nc\r\n");
    InputReadAhead ahead;
    ahead.start({{grupos, readTextFileLines}, {cursos, readListLines}});
    EXPECT_EQ(linesOf(ahead.take(cursos, readListLines)), linesOf(readListLines(cursos)));
    EXPECT_EQ(linesOf(ahead.take(grupos, readTextFileLines)), linesOf(readTextFileLines(grupos)));
    // Taken again, or the same file read another way: read at that moment.
    testing::writeBytes(grupos, "tres\r\n");
    EXPECT_EQ(linesOf(ahead.take(grupos, readTextFileLines)), std::vector<std::string>{"tres"});
    EXPECT_EQ(linesOf(ahead.take(cursos, readTextFileLines)), linesOf(readTextFileLines(cursos)));
}

// The code of a line of the test files: the line, unless it starts with "#".
std::optional<std::string_view> codeOf(std::string_view line, std::string& /*scratch*/)
{
    if (!line.empty() && line[0] == '#')
        return std::nullopt;
    return line;
}

std::vector<std::optional<std::string>> keysOf(const CodeKeys& keys, std::size_t lines)
{
    std::vector<std::optional<std::string>> texts;
    for (std::size_t i = 0; i <= lines; ++i)
        texts.push_back(keys.of(i) ? std::optional<std::string>(*keys.of(i)) : std::nullopt);
    return texts;
}

TEST_P(InputReadAheadTest, TheKeysOfTheCodesAreThoseOfTheLinesTaken)
{
    testing::TempFolder folder;
    const std::string profes = folder.write("profes.txt", "#cabecera\r\nabcd\r\nABCD\r\n\xD1" "and\r\n");
    const std::string aulas = folder.write("aulas.txt", "A1\r\n");
    InputReadAhead ahead;
    ahead.start({{profes, readTextFileLines, codeOf}, {aulas, readTextFileLines}});
    const TextLines lines = ahead.take(profes, readTextFileLines);
    const auto madeNow = [&] {
        return CodeKeys::make(
            lines.size(), [&](std::size_t i, std::string& scratch) { return codeOf(lines[i], scratch); },
            LocaleComparison());
    };
    const auto expected = keysOf(madeNow(), lines.size());
    EXPECT_FALSE(expected[0]);
    EXPECT_TRUE(expected[1]);
    EXPECT_EQ(expected[1], expected[2]) << "abcd and ABCD, one code";
    EXPECT_EQ(keysOf(ahead.takeCodeKeys(profes, lines, codeOf), lines.size()), expected);
    // Taken again, or of a file read ahead without them: made at that moment.
    EXPECT_EQ(keysOf(ahead.takeCodeKeys(profes, lines, codeOf), lines.size()), expected);
    const TextLines aulaLines = ahead.take(aulas, readTextFileLines);
    EXPECT_EQ(keysOf(ahead.takeCodeKeys(aulas, aulaLines, codeOf), aulaLines.size()).front(),
              std::optional<std::string>(std::string(LocaleComparison().sortKeyView("A1"))));
}

TEST_P(InputReadAheadTest, WhatReadingThrewComesOutWhenTaken)
{
    testing::TempFolder folder;
    const std::string missing = folder.withSeparator() + "no-such-file.txt";
    const std::string present = folder.write("aulas.txt", "A1\r\n");
    InputReadAhead ahead;
    ahead.start({{missing, readTextFileLines}, {present, readTextFileLines}});
    EXPECT_EQ(linesOf(ahead.take(present, readTextFileLines)), std::vector<std::string>{"A1"})
        << "a file after one that failed is read all the same";
    const std::string error = testing::errorText([&] { ahead.take(missing, readTextFileLines); });
    EXPECT_NE(error.find("no-such-file.txt"), std::string::npos) << error;
}

TEST_P(InputReadAheadTest, LeftUntakenItIsWaitedFor)
{
    testing::TempFolder folder;
    const std::string big = folder.write("grande.txt", std::string(1 << 20, 'x') + "\r\n");
    // Destroyed while it may still read: it waits (a thread left running
    // would end the program, or read freed memory under the sanitizer).
    {
        InputReadAhead ahead;
        ahead.start({{big, readTextFileLines}});
    }
}

}  // namespace
}  // namespace tt
