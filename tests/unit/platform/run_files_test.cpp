// What a run does with its files beyond their bytes: temporary names that
// nobody can foresee, the clean-up of those that killed runs left behind,
// and the hold on a folder.
#include "platform/paths.h"
#include "platform/folder_lock.h"
#include "platform/temporary_files.h"
#include "tests/support/temp_folder.h"
#include "dbase/dbf_table_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace tt {
namespace {

using testing::namesIn;
using testing::TempFolder;
namespace fs = std::filesystem;

TEST(TemporaryFiles, NamesAreOursAndNeverRepeat)
{
    const std::string first = temporaryPathFor("/carpeta", "ASIGT.DBF");
    const std::string second = temporaryPathFor("/carpeta", "ASIGT.DBF");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.starts_with(joinPath("/carpeta", ".ASIGT.DBF.tmp-"))) << first;
    EXPECT_TRUE(isTemporaryName(fs::path(first).filename().string())) << first;

    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".ASIGT.DBF.tmp-123-0", true},                  // an earlier version's table
        {".GEPA_HORARIO.TXT.tmp-7-00ff00ff00ff00ff", true},
        {".tt-4242-3.tmp", true},                        // an earlier version's timetable
        {"ASIGT.DBF", false},
        {"ASIGT.DBF.tmp-123-0", false},                  // not hidden
        {".ASIGT.DBF.tmp-123-", false},
        {".ASIGT.DBF.tmp-12a-0", false},
        {".ASIGT.DBF.tmp-123-0g", false},
        {".tmp-1-1", false},
        {".tt-4242-3.tmp.bak", false},
        {".tt-x-3.tmp", false},
        {".bashrc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTemporaryName(c.name), c.ours) << c.name;
}

TEST(TemporaryFiles, OnlyThoseNoRunHoldsAreRemoved)
{
    const TempFolder folder;
    folder.write(".ASIGT.DBF.tmp-99999999-0", "left by a killed run");
    folder.write(".tt-1-2.tmp", "left by a killed export");
    folder.write("ASIGT.DBF", "a table");
    folder.write(".oculto", "somebody else's");
    DbfTableStore store(folder.path());
    auto building = store.buildTable("PROFT", {{"A", FieldKind::Integer}});  // holds its temporary
    const auto held = namesIn(folder.path());

    removeAbandonedTemporaries(folder.path());

    auto expected = held;
    expected.erase(".ASIGT.DBF.tmp-99999999-0");
    expected.erase(".tt-1-2.tmp");
    EXPECT_EQ(namesIn(folder.path()), expected);
    EXPECT_EQ(expected.size(), 3u);  // the table, the other file, the live temporary
    building->commit();
}

TEST(FolderLock, OneHolderAtATime)
{
    const TempFolder folder;
    {
        const FolderLock first(folder.path());
        EXPECT_EQ(first.outcome(), FolderLock::Outcome::Held);
        EXPECT_EQ(FolderLock(folder.path()).outcome(), FolderLock::Outcome::Busy);
        EXPECT_EQ(FolderLock(folder.withSeparator()).outcome(), FolderLock::Outcome::Busy);
    }
    EXPECT_EQ(FolderLock(folder.path()).outcome(), FolderLock::Outcome::Held);
    EXPECT_EQ(FolderLock(folder.path() + "/no-existe").outcome(), FolderLock::Outcome::Unavailable);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{});  // the lock leaves nothing behind
}

}  // namespace
}  // namespace tt
