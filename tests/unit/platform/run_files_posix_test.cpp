// What a run does with its files where POSIX signals and permission bits
// exist: the replaced file keeps its permission bits, and interruptions
// remove the run's temporaries and end the program (in a child process
// each).
#include "platform/file_replace.h"
#include "platform/run_interruption.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

namespace tt {
namespace {

using testing::namesIn;
using testing::TempFolder;
namespace fs = std::filesystem;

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
    const std::string finished = folder.withSeparator() + "finished";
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
