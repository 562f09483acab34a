// Which form a path takes on its way to Windows' file calls: short paths
// exactly as they are, long ones in the "\\?\" form of their full path.
// The full path is made here by a stand-in for the system's, so that every
// rule is tried on every system; long_paths_windows_test.cpp tries them
// with the system's own.
#include <gtest/gtest.h>

#include "platform/long_paths.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tt::kLongPathLength;

// A stand-in for GetFullPathNameW with "C:\Cur" as the current folder:
// "/" becomes "\", relative paths are joined to it (those that begin with
// "\" to its drive); "." and ".." are resolved. It records what it was
// asked.
struct FullPaths {
    std::vector<std::string> asked;

    std::string operator()(std::string_view path)
    {
        asked.emplace_back(path);
        std::string joined(path);
        for (char& c : joined)
            c = c == '/' ? '\\' : c;
        const bool network = joined.substr(0, 2) == "\\\\";
        if (joined[0] == '\\' && !network)
            joined = "C:" + joined;
        else if (!network && (joined.size() < 2 || joined[1] != ':'))
            joined = "C:\\Cur\\" + joined;
        std::vector<std::string> parts;
        std::size_t start = joined.substr(0, 2) == "\\\\" ? 2 : 0;
        const std::string root = joined.substr(0, start);
        for (std::size_t end; start <= joined.size(); start = end + 1) {
            end = std::min(joined.find('\\', start), joined.size());
            const std::string part = joined.substr(start, end - start);
            if (part == "..")
                parts.pop_back();
            else if (!part.empty() && part != ".")
                parts.push_back(part);
        }
        std::string full = root;
        for (std::size_t i = 0; i < parts.size(); ++i)
            full += (i == 0 ? "" : "\\") + parts[i];
        return parts.size() == 1 ? full + "\\" : full;
    }
};

std::string formOf(std::string_view path, FullPaths& full)
{
    return tt::longPathForm<char>(path, [&](std::string_view p) { return full(p); });
}

std::string formOf(std::string_view path)
{
    FullPaths full;
    return formOf(path, full);
}

// A name that makes `folder` + "\" + it exactly `length` characters long.
std::string pathOfLength(const std::string& folder, std::size_t length)
{
    return folder + "\\" + std::string(length - folder.size() - 1, 'n');
}

TEST(LongPathForm, ShortFullPathsPassAsTheyAreWithoutBeingResolved)
{
    for (const std::string& path : std::vector<std::string>{"C:\\VTEMP\\PROFT.DBF", "c:/datos/gepa/", "C:\\a\\..\\b", "C:\\\\X",
                                   "\\\\servidor\\horarios\\GEPA_PROF.TXT", "//servidor/horarios",
                                   pathOfLength("C:\\d", kLongPathLength - 1)}) {
        FullPaths full;
        EXPECT_EQ(formOf(path, full), path);
        EXPECT_TRUE(full.asked.empty()) << path;
    }
}

TEST(LongPathForm, LongDrivePathsTakeTheVerbatimFormOfTheirFullPath)
{
    const std::string atLimit = pathOfLength("C:\\d", kLongPathLength);
    EXPECT_EQ(formOf(atLimit), "\\\\?\\" + atLimit);
    const std::string deep = pathOfLength("C:\\OneDrive - Centro/Horarios", 300);
    std::string expected = "\\\\?\\" + deep;
    expected[std::string("\\\\?\\C:\\OneDrive - Centro").size()] = '\\';
    EXPECT_EQ(formOf(deep), expected);
}

TEST(LongPathForm, LongNetworkPathsTakeTheUncForm)
{
    const std::string share = pathOfLength("\\\\servidor\\horarios", 280);
    EXPECT_EQ(formOf(share), "\\\\?\\UNC\\" + share.substr(2));
    const std::string forward = pathOfLength("//servidor/horarios", 280);
    EXPECT_EQ(formOf(forward), "\\\\?\\UNC\\servidor\\horarios\\" + forward.substr(20));
}

TEST(LongPathForm, LongPathsAreResolvedBeforeTheVerbatimForm)
{
    // The verbatim form takes "." and ".." as names: they are resolved first.
    const std::string name(260, 'n');
    EXPECT_EQ(formOf("C:\\datos\\.\\viejo\\..\\" + name), "\\\\?\\C:\\datos\\" + name);
    // Resolved down below the limit, the full path goes as it is.
    const std::string back = "C:\\corta\\" + std::string(250, 'x') + "\\..\\GEPA_PROF.TXT";
    EXPECT_EQ(formOf(back), "C:\\corta\\GEPA_PROF.TXT");
}

TEST(LongPathForm, RelativePathsAreJudgedByTheirFullPath)
{
    FullPaths full;
    // Short in full: as given, for the system to resolve as it always has.
    EXPECT_EQ(formOf("gepa\\GEPA_PROF.TXT", full), "gepa\\GEPA_PROF.TXT");
    EXPECT_EQ(full.asked, std::vector<std::string>{"gepa\\GEPA_PROF.TXT"});
    // Short as given, long in full.
    const std::string name(kLongPathLength - 5, 'n');
    EXPECT_EQ(formOf(name), "\\\\?\\C:\\Cur\\" + name);
    // Relative to the root of the current drive.
    const std::string rooted = "\\" + std::string(260, 'r');
    EXPECT_EQ(formOf(rooted), "\\\\?\\C:" + rooted);
}

TEST(LongPathForm, PathsTheSystemTakesVerbatimAlreadyPassAsTheyAre)
{
    const std::string tail(300, 'v');
    for (const std::string& path : std::vector<std::string>{"\\\\?\\C:\\" + tail, "\\\\?\\UNC\\servidor\\horarios\\" + tail,
                                   "\\??\\C:\\" + tail, "\\\\.\\COM1", "\\\\?\\C:\\a\\..\\b"}) {
        FullPaths full;
        EXPECT_EQ(formOf(path, full), path);
        EXPECT_TRUE(full.asked.empty()) << path;
    }
}

TEST(LongPathForm, AFullPathThatCannotBeMadeLeavesThePathToTheSystem)
{
    const std::string path = pathOfLength("C:\\d", 300);
    EXPECT_EQ(tt::longPathForm<char>(path, [](std::string_view) { return std::string(); }), path);
}

TEST(LongPathForm, WideCharacters)
{
    const std::wstring deep = L"C:\\A\u00F1o\\" + std::wstring(260, L'\u20AC');
    const std::wstring form = tt::longPathForm<wchar_t>(deep, [](std::wstring_view p) { return std::wstring(p); });
    EXPECT_EQ(form, L"\\\\?\\" + deep);
}

}  // namespace
