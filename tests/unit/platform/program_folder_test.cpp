#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/folder_entries.h"
#include "platform/program_folder.h"

namespace {

// Vestrano.ini and the help file are looked for where the program file is:
// the folder found holds the running test program.
TEST(ProgramFolder, HoldsTheRunningProgram)
{
    const std::vector<std::string> names = tt::folderEntryNames(tt::programFolder());
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& name) { return name == "unit_tests" || name == "unit_tests.exe"; }));
}

}  // namespace
