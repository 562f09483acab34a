// The second core: jobs done once each, by the other thread in the order
// handed over or by the caller that takes them; what a job throws comes
// out where it is taken; without a thread the caller does each job when
// it takes it; a caller that stops early waits for the job under way and
// drops the others.
#include "platform/second_core.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tt {
namespace {

// What the jobs of a test did, in the order they did it, and on which side.
class Log {
public:
    void add(std::size_t job, Core core)
    {
        const std::lock_guard lock(mutex_);
        done_.push_back({job, core});
        changed_.notify_all();
    }
    struct Entry {
        std::size_t job;
        Core core;
    };
    std::vector<Entry> entries()
    {
        const std::lock_guard lock(mutex_);
        return done_;
    }
    // Waits until this many jobs are done.
    void awaitCount(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Entry> done_;
};

// A gate that holds the jobs that pass it until it opens.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    void awaitWaiting(int count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= count; });
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

std::vector<std::size_t> jobsOf(const std::vector<Log::Entry>& entries, Core core)
{
    std::vector<std::size_t> jobs;
    for (const Log::Entry& entry : entries)
        if (entry.core == core)
            jobs.push_back(entry.job);
    return jobs;
}

TEST(SecondCore, TheOtherThreadDoesTheJobsInTheOrderHandedOver)
{
    Log log;
    SecondCore core;
    ASSERT_TRUE(core.running());
    std::vector<std::size_t> numbers;
    for (std::size_t job = 0; job < 20; ++job)
        numbers.push_back(core.handOver([&log, job](Core side) { log.add(job, side); }));
    for (std::size_t job = 0; job < numbers.size(); ++job) {
        EXPECT_EQ(numbers[job], job);
        core.take(numbers[job]);
    }
    const auto entries = log.entries();
    EXPECT_EQ(jobsOf(entries, Core::Caller), std::vector<std::size_t>{});
    EXPECT_EQ(jobsOf(entries, Core::Second), numbers);
}

// The system gives no thread: each job is done by the caller when taken,
// in the order taken, and a job never taken is never done.
TEST(SecondCore, WithoutAThreadTheCallerDoesEachJobWhenItTakesIt)
{
    const NoSecondCore noThread;
    Log log;
    SecondCore core;
    EXPECT_FALSE(core.running());
    for (std::size_t job = 0; job < 4; ++job)
        core.handOver([&log, job](Core side) { log.add(job, side); });
    EXPECT_TRUE(log.entries().empty()) << "nothing done before it is taken";
    core.take(2);
    core.take(0);
    core.takeHelping(1);
    const auto entries = log.entries();
    EXPECT_EQ(jobsOf(entries, Core::Caller), (std::vector<std::size_t>{2, 0, 1}));
    EXPECT_EQ(jobsOf(entries, Core::Second), std::vector<std::size_t>{});
}

// What a job throws comes out where it is taken, on either side, and
// nowhere else: the jobs after it are done and taken as any other.
TEST(SecondCore, WhatAJobThrowsComesOutWhereItIsTaken)
{
    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "on the other thread" : "without a thread");
        std::optional<NoSecondCore> noThread;
        if (!thread)
            noThread.emplace();
        Log log;
        SecondCore core;
        const std::size_t failing = core.handOver([](Core) { throw std::runtime_error("el trabajo 0 falla"); });
        const std::size_t after = core.handOver([&log](Core side) { log.add(1, side); });
        core.take(after);
        EXPECT_EQ(log.entries().size(), 1u);
        try {
            core.take(failing);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "el trabajo 0 falla");
        }
    }
}

// Taking while helping: the caller does the newest jobs not begun while
// the other thread, held in the first, cannot; each job is done once, and
// the other thread then goes on with the oldest it finds waiting.
TEST(SecondCore, ACallerThatHelpsDoesTheNewestJobsNotBegun)
{
    Log log;
    Gate gate;
    SecondCore core;
    const std::size_t held = core.handOver([&](Core side) {
        gate.pass();
        log.add(0, side);
    });
    gate.awaitWaiting(1);
    for (std::size_t job = 1; job <= 5; ++job)
        core.handOver([&log, job](Core side) { log.add(job, side); });
    core.takeHelping(3);  // does 5, 4 and 3 here, the newest first
    EXPECT_EQ(jobsOf(log.entries(), Core::Caller), (std::vector<std::size_t>{5, 4, 3}));
    gate.open();
    for (const std::size_t job : {held, std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{5}})
        core.takeHelping(job);
    const auto entries = log.entries();
    EXPECT_EQ(entries.size(), 6u);
    const auto second = jobsOf(entries, Core::Second);
    const auto caller = jobsOf(entries, Core::Caller);
    EXPECT_EQ(second.front(), 0u);
    EXPECT_EQ(second.size() + caller.size(), 6u);
    EXPECT_EQ(std::vector<std::size_t>(caller.begin(), caller.begin() + 3), (std::vector<std::size_t>{5, 4, 3}));
}

// A caller that stops before taking waits for the job under way and drops
// the others: none runs after, or while, what they use goes away.
TEST(SecondCore, ACallerThatStopsEarlyWaitsForTheJobUnderWayAndDropsTheRest)
{
    Log log;
    Gate started;
    {
        SecondCore core;
        core.handOver([&](Core side) {
            started.pass();
            while (!core.stopping())  // still under way when the caller stops
                std::this_thread::yield();
            log.add(0, side);
        });
        for (std::size_t job = 1; job <= 3; ++job)
            core.handOver([&log, job](Core side) { log.add(job, side); });
        started.awaitWaiting(1);
        started.open();
    }
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].job, 0u);
}

// A job may take a job handed over before it: the other thread has done
// that one already; without a thread, the caller does it then.
TEST(SecondCore, AJobMayTakeAnEarlierOne)
{
    for (const bool thread : {true, false}) {
        std::optional<NoSecondCore> noThread;
        if (!thread)
            noThread.emplace();
        Log log;
        SecondCore core;
        const std::size_t first = core.handOver([&log](Core side) { log.add(0, side); });
        const std::size_t second = core.handOver([&](Core side) {
            core.take(first);
            log.add(1, side);
        });
        core.take(second);
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].job, 0u);
        EXPECT_EQ(entries[1].job, 1u);
    }
}

}  // namespace
}  // namespace tt
