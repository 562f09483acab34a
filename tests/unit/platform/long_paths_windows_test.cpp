// Paths as they reach the Windows file calls, with the system's own full
// paths (GetFullPathNameW): long ones in the "\\?\" form, short ones as
// they are; and the file functions of the program on a folder far deeper
// than MAX_PATH. Wine does not hold paths to MAX_PATH, so the real files
// show that the "\\?\" form names the files it should; the forms
// themselves show that no long path reaches the system without it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/disk_file.h"
#include "platform/file_open.h"
#include "platform/file_replace.h"
#include "platform/folder_entries.h"
#include "platform/long_paths.h"
#include "platform/paths.h"
#include "platform/wide_text.h"
#include "tests/support/temp_folder.h"

namespace {

// The process's current folder while it lives, then the one before.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::wstring& folder)
    {
        wchar_t before[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, before);
        before_ = before;
        EXPECT_TRUE(::SetCurrentDirectoryW(folder.c_str()));
    }
    ~CurrentFolder() { ::SetCurrentDirectoryW(before_.c_str()); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::wstring before_;
};

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

TEST(SystemPath, ShortPathsReachTheSystemAsTheyAre)
{
    for (const std::string path : {"C:\\VTEMP\\PROFT.DBF", "C:/datos/gepa/", "C:\\\\X", "gepa\\GEPA_PROF.TXT",
                                   "\\\\servidor\\horarios\\GEPA_PROF.TXT", "..\\vtemp"})
        EXPECT_EQ(tt::systemPath(path), wide(path)) << path;
    // Characters beyond ASCII come through as UTF-16.
    EXPECT_EQ(tt::systemPath("C:\\Horarios\\a\xF1o 2026 \x80"), L"C:\\Horarios\\a\u00F1o 2026 \u20AC");
}

TEST(SystemPath, LongPathsTakeTheVerbatimFormOfTheSystemsFullPath)
{
    const std::string name(260, 'n');
    EXPECT_EQ(tt::systemPath("C:\\datos\\" + name), wide("\\\\?\\C:\\datos\\" + name));
    // The system resolves separators, "." and ".." before the verbatim
    // form, which would take them as names.
    EXPECT_EQ(tt::systemPath("C:/datos//./viejo/../" + name), wide("\\\\?\\C:\\datos\\" + name));
    EXPECT_EQ(tt::systemPath("\\\\servidor\\horarios\\" + name), wide("\\\\?\\UNC\\servidor\\horarios\\" + name));
    EXPECT_EQ(tt::systemPath(std::wstring(L"C:\\\u00F1\\") + wide(name)), L"\\\\?\\C:\\\u00F1\\" + wide(name));
}

TEST(SystemPath, RelativePathsAreMadeFullAgainstTheCurrentFolder)
{
    const tt::testing::TempFolder folder;
    const CurrentFolder current(wide(folder.path()));
    const std::string name(tt::kLongPathLength, 'r');
    std::wstring full = wide(folder.path());
    for (wchar_t& c : full)
        c = c == L'/' ? L'\\' : c;
    EXPECT_EQ(tt::systemPath("sub\\" + name), L"\\\\?\\" + full + L"\\sub\\" + wide(name));
    EXPECT_EQ(tt::systemPath("sub\\GEPA_PROF.TXT"), L"sub\\GEPA_PROF.TXT");
}

// A folder of `levels` folders of 60 characters each under `top`.
std::string deepFolder(const std::string& top, int levels)
{
    std::string folder = top;
    for (int level = 0; level < levels; ++level)
        folder += "\\" + std::string(59, static_cast<char>('a' + level)) + "\xF1";
    return folder;
}

TEST(SystemPath, TheFileFunctionsWorkInAFolderDeeperThanMaxPath)
{
    const tt::testing::TempFolder top;
    const std::string deep = deepFolder(top.path(), 6);
    ASSERT_GT(deep.size(), 300u);
    std::string failure;
    for (std::size_t end = deep.find('\\', top.path().size() + 1);; end = deep.find('\\', end + 1)) {
        ASSERT_TRUE(tt::createFolder(deep.substr(0, end), failure)) << failure;
        if (end == std::string::npos)
            break;
    }
    EXPECT_TRUE(tt::folderExists(deep));

    const std::string file = tt::joinPath(deep, "Gepa_Prof.Txt");
    tt::replaceFileContents(file, "1P1  ANA\r\n");
    EXPECT_EQ(tt::findFile(deep, "GEPA_PROF.TXT"), file);
    EXPECT_TRUE(tt::isWritableFile(file));
    EXPECT_EQ(tt::folderEntryNames(deep), std::vector<std::string>{"Gepa_Prof.Txt"});
    {
        const tt::OpenFile read = tt::openForReading(file);
        ASSERT_TRUE(read);
        char bytes[16] = {};
        EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, read.get()), 10u);
    }
    tt::DiskFile table;
    ASSERT_TRUE(table.createNew(tt::joinPath(deep, "PROFT.DBF"))) << table.failure();
    ASSERT_TRUE(table.rewrite({"tabla"}));
    table.close();
    ASSERT_TRUE(tt::replaceFile(tt::joinPath(deep, "PROFT.DBF"), tt::joinPath(deep, "AULAT.DBF"), failure)) << failure;
    EXPECT_TRUE(tt::isSameFile(tt::joinPath(deep, "AULAT.DBF"), tt::joinPath(deep, ".\\AULAT.DBF")));
    EXPECT_TRUE(tt::removeFile(tt::joinPath(deep, "AULAT.DBF")));

    const std::string renamed = deep + "-2";
    ASSERT_TRUE(tt::renameFolder(deep, renamed, failure)) << failure;
    EXPECT_FALSE(tt::folderExists(deep));
    EXPECT_TRUE(tt::removeFile(tt::joinPath(renamed, "Gepa_Prof.Txt")));
    EXPECT_TRUE(tt::removeEmptyFolder(renamed));
    EXPECT_FALSE(tt::pathExists(renamed));
}

}  // namespace
