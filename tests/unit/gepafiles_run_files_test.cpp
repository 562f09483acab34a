// What a run does with its files beyond their bytes: temporary names that
// nobody can foresee, the clean-up of those that killed runs left behind,
// the hold on a folder, and interruptions that remove the run's
// temporaries and end the program (in a child process each).
#include "gepafiles/file_replace.h"
#include "gepafiles/folder_lock.h"
#include "gepafiles/run_interruption.h"
#include "gepafiles/temporary_files.h"
#include "gepafiles_temp_folder.h"
#include "tables/dbf_table_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

namespace tt {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(TemporaryFiles, NamesAreOursAndNeverRepeat)
{
    const std::string first = temporaryPathFor("/carpeta", "ASIGT.DBF");
    const std::string second = temporaryPathFor("/carpeta", "ASIGT.DBF");
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.starts_with("/carpeta/.ASIGT.DBF.tmp-")) << first;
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
        EXPECT_EQ(FolderLock(folder.ruta()).outcome(), FolderLock::Outcome::Busy);
    }
    EXPECT_EQ(FolderLock(folder.path()).outcome(), FolderLock::Outcome::Held);
    EXPECT_EQ(FolderLock(folder.path() + "/no-existe").outcome(), FolderLock::Outcome::Unavailable);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{});  // the lock leaves nothing behind
}

TEST(ReplacingFile, KeepsThePermissionBitsOfTheFileItReplaces)
{
    const TempFolder folder;
    const std::string path = folder.write("GEPA_HORARIO.TXT", "old");
    ::chmod(path.c_str(), 0600);
    replaceFileContents(path, "new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"GEPA_HORARIO.TXT"});
}

using RunInterruptionDeathTest = ::testing::Test;

TEST_F(RunInterruptionDeathTest, RemovesTheRunsTemporariesAndEndsWithTheSignalsStatus)
{
    const TempFolder folder;
    const std::string temporary = folder.write(".X.tmp-1-1", "half written");
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                const InterruptibleRun run;
                const RemovedOnInterruption removed(temporary);
                std::raise(c.signal);
                std::_Exit(0);  // not reached
            },
            ::testing::ExitedWithCode(c.status), "^Proceso interrumpido\n$")
            << c.signal;
        EXPECT_FALSE(fs::exists(temporary)) << c.signal;
        folder.write(".X.tmp-1-1", "half written");
    }
}

TEST_F(RunInterruptionDeathTest, AHoldDefersTheInterruptionToItsEnd)
{
    const TempFolder folder;
    const std::string finished = folder.ruta() + "finished";
    EXPECT_EXIT(
        {
            const InterruptibleRun run;
            {
                const InterruptionHold hold;
                std::raise(SIGTERM);
                folder.write("finished", "the held step went on to its end");
            }
            std::_Exit(0);  // not reached: the interruption takes effect here
        },
        ::testing::ExitedWithCode(143), "Proceso interrumpido");
    EXPECT_TRUE(fs::exists(finished));
}

TEST(RunInterruption, OutsideARunSignalsDoWhatTheyDidBefore)
{
    const auto previous = std::signal(SIGHUP, SIG_IGN);
    {
        const InterruptibleRun run;
    }
    std::raise(SIGHUP);  // ignored again, as before the run
    std::signal(SIGHUP, previous);
    SUCCEED();
}

}  // namespace
}  // namespace tt
