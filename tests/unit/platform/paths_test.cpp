#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(GepaFindFile, IgnoresAsciiCase)
{
    const tt::testing::TempFolder folder;
    folder.write("Gepa_Prof.Txt", "x");
    folder.write("GEPA_GRUPOS.TXT", "x");
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_prof.txt"), tt::withSeparator(folder.path()) + "Gepa_Prof.Txt");
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_grupo.txt"), std::nullopt);  // GRUPOS is another file
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_grupos.txt"), tt::withSeparator(folder.path()) + "GEPA_GRUPOS.TXT");
}

TEST(GepaFindFile, FoldersDoNotCount)
{
    const tt::testing::TempFolder folder;
    fs::create_directory(folder.file("GEPA_AULAS.TXT"));
    fs::create_directory(folder.file("gepa_aulas.txt"));
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_aulas.txt"), std::nullopt);
}

TEST(GepaFindFile, MissingFileOrFolderGivesNothing)
{
    const tt::testing::TempFolder folder;
    folder.write("otro.txt", "x");
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_prof.txt"), std::nullopt);
    EXPECT_EQ(tt::findFile(folder.file("no_hay"), "otro.txt"), std::nullopt);
    EXPECT_EQ(tt::findFile(folder.file("otro.txt"), "gepa_prof.txt"), std::nullopt);  // a file is no folder
}

TEST(GepaFindFile, AFolderEndingInASeparatorStillLists)
{
    const tt::testing::TempFolder folder;
    folder.write("GEPA_PROF.TXT", "x");
    EXPECT_EQ(tt::findFile(folder.path() + "/", "gepa_prof.txt"),
              tt::withSeparator(folder.path() + "/") + "GEPA_PROF.TXT");
}

TEST(GepaFolder, ExistsOnlyForFolders)
{
    const tt::testing::TempFolder folder;
    const std::string file = folder.write("a.txt", "x");
    EXPECT_TRUE(tt::folderExists(folder.path()));
    EXPECT_TRUE(tt::folderExists(folder.withSeparator()));
    EXPECT_FALSE(tt::folderExists(file));
    EXPECT_FALSE(tt::folderExists(folder.file("no_hay")));
    EXPECT_FALSE(tt::folderExists(""));
}

}  // namespace
