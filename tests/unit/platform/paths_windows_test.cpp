// The file finder on Windows: names ignore letter case in the file system
// itself, paths take backslashes, and folder names with accents reach the
// system as UTF-16 from the Windows-1252 bytes of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "gepa/line_reading.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(GepaFindFileWindows, GivesTheNameAsStored)
{
    const tt::testing::TempFolder folder;
    folder.write("Gepa_Prof.Txt", "x");
    // The system would open gepa_prof.txt too; the finder names the file as it is.
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_prof.txt"), tt::withSeparator(folder.path()) + "Gepa_Prof.Txt");
    EXPECT_EQ(tt::findFile(folder.path(), "Gepa_Prof.Txt"), tt::withSeparator(folder.path()) + "Gepa_Prof.Txt");
}

TEST(GepaFindFileWindows, FolderWithAccentsInItsName)
{
    const tt::testing::TempFolder parent;
    const std::string folder = parent.path() + "\\a\xF1o 2026 \x80";  // año 2026 €
    fs::create_directory(fs::path(parent.path()) / L"a\u00F1o 2026 \u20AC");
    std::ofstream(fs::path(parent.path()) / L"a\u00F1o 2026 \u20AC" / L"GEPA_PROF.TXT", std::ios::binary)
        << "1P1  ANA\r\n";

    EXPECT_TRUE(tt::folderExists(tt::withSeparator(folder)));
    const auto found = tt::findFile(folder, "gepa_prof.txt");
    ASSERT_EQ(found, tt::withSeparator(folder) + "GEPA_PROF.TXT");
    const tt::TextLines lines = tt::readListLines(*found);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "1P1  ANA");
    EXPECT_FALSE(tt::folderExists(parent.path() + "\\ano 2026 \x80\\"));
}

TEST(GepaFolderWindows, WithSeparatorAppendsOneBackslashUnconditionally)
{
    EXPECT_EQ(tt::withSeparator("C:\\Horarios\\gepa"), "C:\\Horarios\\gepa\\");
    EXPECT_EQ(tt::withSeparator("C:\\"), "C:\\\\");
    EXPECT_EQ(tt::withSeparator("C:/datos/"), "C:/datos/\\");
}

TEST(GepaFolderWindows, DriveRootsAndForwardSlashes)
{
    EXPECT_TRUE(tt::folderExists("C:\\"));
    const tt::testing::TempFolder folder;
    std::string forward = folder.path();
    for (char& c : forward)
        c = c == '\\' ? '/' : c;
    EXPECT_TRUE(tt::folderExists(forward + "/"));
}

}  // namespace
