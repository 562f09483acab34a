// The two-thread pipeline of the detail lines: every batch written once,
// in the order read, with its own unknown codes, whichever thread made it;
// and a failure in any stage, on either thread, stops the run and comes
// out in the caller's thread, with the second thread gone.
#include "importar/line_pipeline.h"

#include "text/error.h"

#include "support/second_core_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tt {
namespace {

// Batches of one entry each, its teacher field the batch's number; the
// made lines are those numbers, one a line, and each batch notes two
// unknown teachers: its number and one of four codes met again and again.
class NumberedBatches {
public:
    explicit NumberedBatches(std::size_t count) : count_(count), madeBy_(count) {}

    LinePipelineStages stages()
    {
        caller_ = std::this_thread::get_id();
        return {
            .read = [this](EntryBatch& batch) { return read(batch); },
            .newMaker = [this] { return MakeLines([this](const EntryBatch& batch, MadeLines& made) { make(batch, made); }); },
            .write =
                [this](const MadeLines& made) {
                    if (++writes_ == failingWrite)
                        throw Error("escritura");
                    written += made.lines.bytes();
                    unknown.append(made.unknown);
                },
        };
    }

    // The codes the batches note, in the order of the batches.
    static std::vector<std::string> codesOf(std::size_t batch)
    {
        return {std::to_string(batch), "R" + std::to_string(batch % 4)};
    }

    // Which threads made batches: the caller's, another, or both.
    std::set<std::string> makers()
    {
        const std::lock_guard lock(mutex_);
        std::set<std::string> found;
        for (const std::thread::id& thread : madeBy_)
            if (thread != std::thread::id())
                found.insert(thread == caller_ ? "caller" : "second");
        return found;
    }

    std::size_t failingRead = SIZE_MAX, failingWrite = SIZE_MAX;
    std::string failingMake = "none";
    // The first batch each thread makes waits until the other thread has
    // begun one, so that both make some (two batches or more).
    bool bothThreadsMake = false;
    // The first batch this thread makes fails.
    bool callerFailsFirst = false, secondFailsFirst = false;

    std::string written;
    UnknownCodes unknown;  // as written
    std::size_t callerFailedAt = SIZE_MAX, secondFailedAt = SIZE_MAX;
    bool neverMet = false;

private:
    bool read(EntryBatch& batch)
    {
        batch.clear();
        if (read_ == failingRead)
            throw Error("lectura");
        if (read_ == count_)
            return false;
        const std::string number = std::to_string(read_++);
        EntryBatch::Texts texts;
        texts[EntryBatch::Prof] = number;
        batch.addCopy(texts);  // the batch keeps its own copy
        return true;
    }

    void make(const EntryBatch& batch, MadeLines& made)
    {
        const std::string_view number = batch[0][EntryBatch::Prof];
        const std::size_t index = std::stoul(std::string(number));
        const bool here = std::this_thread::get_id() == caller_;
        const bool first = noteMaker(index);
        if (first && bothThreadsMake)
            meetTheOtherThread(here);
        if (first && (here ? callerFailsFirst : secondFailsFirst)) {
            (here ? callerFailedAt : secondFailedAt) = index;
            throw Error(here ? "hechura del hilo que llama" : "hechura del segundo hilo");
        }
        if (number == failingMake)
            throw Error("hechura");
        const std::string line = std::string(number) + "\n";
        std::copy(line.begin(), line.end(), made.lines.room(line.size()));
        made.lines.grow(line.size());
        for (const std::string& code : codesOf(index))
            made.unknown.teachers.add(code);
    }

    // Notes which thread makes the batch; answers whether it is that
    // thread's first.
    bool noteMaker(std::size_t index)
    {
        const std::lock_guard lock(mutex_);
        const std::thread::id thread = std::this_thread::get_id();
        const bool first = std::find(madeBy_.begin(), madeBy_.end(), thread) == madeBy_.end();
        madeBy_[index] = thread;
        return first;
    }

    void meetTheOtherThread(bool here)
    {
        std::unique_lock lock(mutex_);
        begun_[here] = true;
        met_.notify_all();
        // Not a pause: a pipeline that never lets one thread make would
        // otherwise hang the test instead of failing it.
        if (!met_.wait_for(lock, std::chrono::seconds(30), [&] { return begun_[!here]; }))
            neverMet = true;
    }

    std::size_t count_;
    std::size_t read_ = 0, writes_ = 0;
    std::thread::id caller_;
    std::mutex mutex_;
    std::condition_variable met_;
    std::vector<std::thread::id> madeBy_;
    bool begun_[2] = {false, false};
};

std::string numbersUpTo(std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += std::to_string(i) + "\n";
    return lines;
}

CodeSample codesUpTo(std::size_t count)
{
    CodeSample codes;
    for (std::size_t i = 0; i < count; ++i)
        for (const std::string& code : NumberedBatches::codesOf(i))
            codes.add(code);
    return codes;
}

class LinePipelineTest : public testing::WithAndWithoutSecondCore {};
TT_WITH_AND_WITHOUT_SECOND_CORE(LinePipelineTest);

TEST_P(LinePipelineTest, WritesEveryBatchOnceInTheOrderRead)
{
    for (const std::size_t count : {0u, 1u, 2u, 3u, 4u, 7u, 500u}) {
        NumberedBatches batches(count);
        runLinePipeline(batches.stages());
        EXPECT_EQ(batches.written, numbersUpTo(count)) << count << " batches";
        EXPECT_EQ(batches.unknown.teachers.count(), 2 * count) << count << " batches";
        EXPECT_EQ(batches.unknown.teachers.firstFew(), codesUpTo(count).firstFew()) << count << " batches";
        if (!withThread() && count > 0) {
            EXPECT_EQ(batches.makers(), std::set<std::string>{"caller"});
        }
    }
}

TEST(LinePipeline, BatchesMadeOnBothThreadsComeOutInTheOrderRead)
{
    for (const std::size_t count : {2u, 3u, 4u, 7u, 500u}) {
        NumberedBatches batches(count);
        batches.bothThreadsMake = true;
        runLinePipeline(batches.stages());
        ASSERT_FALSE(batches.neverMet) << count << " batches: one thread made none";
        EXPECT_EQ(batches.makers(), (std::set<std::string>{"caller", "second"})) << count << " batches";
        EXPECT_EQ(batches.written, numbersUpTo(count)) << count << " batches";
        // The codes of each batch, noted apart, joined in SOLUC's order.
        EXPECT_EQ(batches.unknown.teachers.count(), 2 * count) << count << " batches";
        EXPECT_EQ(batches.unknown.teachers.firstFew(), codesUpTo(count).firstFew()) << count << " batches";
    }
}

TEST_P(LinePipelineTest, AFailingStageStopsTheRunAndItsErrorComesOut)
{
    const struct {
        const char* what;
        std::size_t failingRead, failingWrite;
        const char* failingMake;
        const char* error;
        std::size_t writtenAtMost;  // batches
    } cases[] = {
        {"reading the first batch", 0, SIZE_MAX, "none", "lectura", 0},
        {"reading a later batch", 40, SIZE_MAX, "none", "lectura", 40},
        {"making the first batch", SIZE_MAX, SIZE_MAX, "0", "hechura", 0},
        {"making a later batch", SIZE_MAX, SIZE_MAX, "40", "hechura", 40},
        {"writing the first batch", SIZE_MAX, 1, "none", "escritura", 0},
        {"writing a later batch", SIZE_MAX, 41, "none", "escritura", 40},
    };
    for (const auto& c : cases) {
        NumberedBatches batches(100);
        batches.failingRead = c.failingRead;
        batches.failingWrite = c.failingWrite;
        batches.failingMake = c.failingMake;
        try {
            runLinePipeline(batches.stages());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.what;
        }
        // What was written before the failure is the start of the lines, in order.
        EXPECT_EQ(batches.written, numbersUpTo(c.writtenAtMost).substr(0, batches.written.size())) << c.what;
        EXPECT_LE(batches.written.size(), numbersUpTo(c.writtenAtMost).size()) << c.what;
    }
}

// Making fails on one thread or on both: the failure of the first batch in
// the order read comes out, once every batch before it is written.
TEST(LinePipeline, AFailureInMakingOnEitherThreadComesOutInTheOrderRead)
{
    const struct {
        const char* what;
        bool callerFails, secondFails;
    } cases[] = {
        {"the caller's thread", true, false},
        {"the second thread", false, true},
        {"both threads", true, true},
    };
    for (const auto& c : cases) {
        NumberedBatches batches(100);
        batches.bothThreadsMake = true;
        batches.callerFailsFirst = c.callerFails;
        batches.secondFailsFirst = c.secondFails;
        std::string error;
        try {
            runLinePipeline(batches.stages());
        } catch (const Error& e) {
            error = e.what();
        }
        ASSERT_FALSE(batches.neverMet) << c.what << ": one thread made none";
        const std::size_t firstFailed = std::min(batches.callerFailedAt, batches.secondFailedAt);
        ASSERT_NE(firstFailed, SIZE_MAX) << c.what << ": nothing failed";
        EXPECT_EQ(error, firstFailed == batches.callerFailedAt ? "hechura del hilo que llama" : "hechura del segundo hilo")
            << c.what;
        EXPECT_EQ(batches.written, numbersUpTo(firstFailed)) << c.what;
    }
}

}  // namespace
}  // namespace tt
