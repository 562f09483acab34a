// The current folder's label: leading folders give way to "..." until the
// path fits the width of the folder list.
#include "form/path_elision.h"

#include <gtest/gtest.h>

namespace tt::form {
namespace {

int sixPerCharacter(std::string_view text) { return 6 * static_cast<int>(text.size()); }

struct ElisionCase {
    const char* name;
    const char* path;
    char separator;
    int maxWidth;
    const char* shown;
};

class PathElision : public ::testing::TestWithParam<ElisionCase> {};

TEST_P(PathElision, LeadingFoldersGiveWay)
{
    const ElisionCase& c = GetParam();
    EXPECT_EQ(elideLeadingFolders(c.path, c.separator, c.maxWidth, sixPerCharacter), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Form, PathElision,
    ::testing::Values(ElisionCase{"Fits", "/home/ana", '/', 54, "/home/ana"},
                      ElisionCase{"FirstFolderGivesWay", "/home/ana/gepa/2024", '/', 90, "/.../gepa/2024"},
                      ElisionCase{"AllButTheLast", "/home/ana/gepa/2024", '/', 60, "/.../2024"},
                      ElisionCase{"TheLastNeverGoes", "/home/ana/gepa/2024", '/', 12, "/.../2024"},
                      ElisionCase{"RelativePath", "abc/def/ghi", '/', 48, ".../ghi"},
                      ElisionCase{"DriveFits", "C:\\GEPA\\2024", '\\', 72, "C:\\GEPA\\2024"},
                      ElisionCase{"TheDriveStays", "C:\\Datos\\GEPA\\2024", '\\', 96, "C:\\...\\GEPA\\2024"},
                      ElisionCase{"TheDriveAndTheLast", "C:\\Datos\\GEPA\\2024", '\\', 30, "C:\\...\\2024"},
                      ElisionCase{"NetworkShareIsNoDrive", "\\\\srv\\datos\\gepa", '\\', 60, "\\...\\gepa"}),
    [](const ::testing::TestParamInfo<ElisionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::form
