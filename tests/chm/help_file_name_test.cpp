// Which file a help request names.
#include <gtest/gtest.h>

#include "chm/help_file_name.h"

namespace tt::help {
namespace {

TEST(HelpFileName, LooksForBareNamesInTheProgramFolderAndServesOnlyChm) {
    // Bare names are joined to this folder. A name with a folder part, given with slashes or
    // backslashes, is kept exactly as written.
    const std::filesystem::path program("/opt/programa");
    const struct {
        const char* name;
        // nullopt means the request is refused. Expected: only a final ".chm" in any letter case
        // is served, and the Latin-1 byte F1 comes back as UTF-8 in the path.
        std::optional<std::filesystem::path> expected;
    } cases[] = {
        {"GEPA.chm", "/opt/programa/GEPA.chm"},
        {"gepa.CHM", "/opt/programa/gepa.CHM"},
        {"Ayuda.cHm", "/opt/programa/Ayuda.cHm"},
        {"Ayuda\xF1.chm", "/opt/programa/Ayuda\xC3\xB1.chm"},
        {"/otra/carpeta/GEPA.chm", "/otra/carpeta/GEPA.chm"},
        {"ayuda/GEPA.chm", "ayuda/GEPA.chm"},
        {"C:\\ayuda\\GEPA.chm", "C:\\ayuda\\GEPA.chm"},
        {"GEPA.hlp", std::nullopt},
        {"GEPA.chm.bak", std::nullopt},
        {"GEPAchm", std::nullopt},
        {"chm", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveHelpFile(c.name, program), c.expected) << c.name;
}

}  // namespace
}  // namespace tt::help
