// Input files read on another thread while the first builders run: taken
// as if read when taken, errors included.
#include "exportar/input_read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "support/table_files.h"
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

TEST(InputReadAhead, TakenAsReadWhenTakenAndOnlyOnce)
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

TEST(InputReadAhead, WhatReadingThrewComesOutWhenTaken)
{
    testing::TempFolder folder;
    const std::string missing = folder.ruta() + "no-such-file.txt";
    const std::string present = folder.write("aulas.txt", "A1\r\n");
    InputReadAhead ahead;
    ahead.start({{missing, readTextFileLines}, {present, readTextFileLines}});
    EXPECT_EQ(linesOf(ahead.take(present, readTextFileLines)), std::vector<std::string>{"A1"})
        << "a file after one that failed is read all the same";
    const std::string error = testing::errorText([&] { ahead.take(missing, readTextFileLines); });
    EXPECT_NE(error.find("no-such-file.txt"), std::string::npos) << error;
}

TEST(InputReadAhead, LeftUntakenItIsWaitedFor)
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
