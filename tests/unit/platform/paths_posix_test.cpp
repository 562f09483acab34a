// The file finder where names are bytes, letter case counts and links exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(GepaFindFilePosix, ExactNameFirst)
{
    const tt::testing::TempFolder folder;
    folder.write("gepa_grupo.txt", "a");
    folder.write("GEPA_GRUPO.TXT", "b");
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_grupo.txt"), folder.withSeparator() + "gepa_grupo.txt");
    EXPECT_EQ(tt::findFile(folder.path(), "GEPA_GRUPO.TXT"), folder.withSeparator() + "GEPA_GRUPO.TXT");
}

TEST(GepaFindFilePosix, OfSeveralMatchesTheSmallestNameWins)
{
    const tt::testing::TempFolder folder;
    folder.write("gepa_Aulas.txt", "x");
    folder.write("GEPA_aulas.TXT", "x");
    folder.write("Gepa_Aulas.txt", "x");
    // 'E' < 'e', then 'A' < 'a': GEPA_aulas.TXT sorts first byte by byte.
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_aulas.txt"), folder.withSeparator() + "GEPA_aulas.TXT");
}

TEST(GepaFindFilePosix, LinksToRegularFilesCount)
{
    const tt::testing::TempFolder folder;
    fs::create_directory(folder.withSeparator() + "GEPA_AULAS.TXT");
    folder.write("destino.dat", "x");
    fs::create_symlink(folder.withSeparator() + "destino.dat", folder.withSeparator() + "Gepa_Aulas.txt");
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_aulas.txt"), folder.withSeparator() + "Gepa_Aulas.txt");

    fs::create_symlink(folder.withSeparator() + "no_existe", folder.withSeparator() + "GEPA_PROF.TXT");
    EXPECT_EQ(tt::findFile(folder.path(), "gepa_prof.txt"), std::nullopt);  // broken link
}

TEST(GepaFolderPosix, RootIsAFolder)
{
    EXPECT_TRUE(tt::folderExists("/"));
}

TEST(GepaFolderPosix, WithSeparatorAppendsOneSeparatorUnconditionally)
{
    EXPECT_EQ(tt::withSeparator("/home/oficina/gepa"), "/home/oficina/gepa/");
    EXPECT_EQ(tt::withSeparator("/"), "//");
    EXPECT_EQ(tt::withSeparator("/datos/"), "/datos//");
}

}  // namespace
