// The one place a run's file-system calls pass: what it retries, for how
// long, and that the error of a failed call reaches its caller intact.
#include <gtest/gtest.h>

#include <vector>

#include "platform/disk_file.h"
#include "platform/system_call.h"
#include "platform/system_error_text.h"
#include "support/counted_faults.h"
#include "tests/support/temp_folder.h"

namespace tt {
namespace {

using testing::CountedFaults;

// Waits recorded, not waited.
class RecordedWaits : public FileFaults {
public:
    int before(FileCall, std::string_view) override { return 0; }
    void pause(std::chrono::milliseconds wait) override { waits.push_back(wait.count()); }
    std::vector<long long> waits;
};

TEST(SystemCall, ARefusalThatMayPassIsRetriedWithGrowingWaitsForAtMostOneAndAHalfSeconds)
{
    const int busy = systemCodeOf(Refusal::Busy);
    RecordedWaits waits;
    const FileFaultsInstalled installed(waits);
    int attempts = 0;
    EXPECT_FALSE(systemCall(FileCall::Rename, "x", Retry::WhileTransient, [&] {
        ++attempts;
        setLastSystemError(busy);
        return false;
    }));
    EXPECT_EQ(lastSystemError(), busy);
    EXPECT_EQ(attempts, kRetries + 1);
    EXPECT_EQ(waits.waits, (std::vector<long long>{25, 50, 75, 100, 125, 150, 175, 200, 225, 250}));

    // One that passes ends the waiting.
    waits.waits.clear();
    attempts = 0;
    EXPECT_TRUE(systemCall(FileCall::Rename, "x", Retry::WhileTransient, [&] {
        setLastSystemError(busy);
        return ++attempts == 3;
    }));
    EXPECT_EQ(waits.waits, (std::vector<long long>{25, 50}));
}

TEST(SystemCall, WhatIsRetriedDependsOnTheCallAndTheSystem)
{
    struct Case {
        Retry retry;
        Refusal refusal;
        bool retried;
    } cases[] = {
        {Retry::No, Refusal::Busy, false},
        {Retry::WhileBusy, Refusal::Busy, true},
        {Retry::WhileBusy, Refusal::Denied, false},
        {Retry::WhileTransient, Refusal::Other, false},
        // An access denied passes when it was an open without sharing,
        // which only Windows tells that way.
        {Retry::WhileTransient, Refusal::Denied, mayPassSoon(systemCodeOf(Refusal::Denied))},
    };
    for (const Case& c : cases) {
        CountedFaults faults({0, {}, 0, systemCodeOf(c.refusal), false});
        const bool done = systemCall(FileCall::Open, "x", c.retry, [] { return true; });
        EXPECT_EQ(done, c.retried) << static_cast<int>(c.retry) << " " << static_cast<int>(c.refusal);
        EXPECT_EQ(faults.retries(), c.retried ? 1u : 0u);
    }
}

TEST(SystemCall, TheErrorOfAFailedCallStaysAsItWasWhenAskedFor)
{
    const testing::TempFolder folder;
    DiskFile file;
    EXPECT_FALSE(file.openExisting(folder.file("no-existe"), false));
    EXPECT_TRUE(file.missing());
    const int code = lastSystemError();
    EXPECT_TRUE(isMissingError(code));
    EXPECT_EQ(lastSystemError(), code);
    // And one that a test made up reads as the system's own.
    for (Refusal refusal : {Refusal::Busy, Refusal::Denied, Refusal::DeletePending, Refusal::ReadOnly}) {
        const int madeUp = systemCodeOf(refusal);
        if (madeUp == 0)
            continue;  // none on this system
        setLastSystemError(madeUp);
        EXPECT_EQ(refusalOf(lastSystemError()), refusal);
        EXPECT_EQ(lastSystemError(), madeUp);
    }
}

}  // namespace
}  // namespace tt
