// The two-thread pipeline of the detail lines: every batch written once,
// in the order read, however many go round its slots; and a failure in any
// stage stops the run and comes out in the caller's thread, with the
// second thread gone.
#include "importar/line_pipeline.h"

#include "text/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace tt {
namespace {

// Batches of one entry each, its teacher field the batch's number; the
// made lines are those numbers, one a line.
class NumberedBatches {
public:
    explicit NumberedBatches(std::size_t count) : count_(count) {}

    LinePipelineStages stages()
    {
        return {
            .read =
                [this](EntryBatch& batch) {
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
                },
            .make =
                [this](const EntryBatch& batch, LineBuffer& lines) {
                    makerThread = std::this_thread::get_id();
                    const std::string_view number = batch[0][EntryBatch::Prof];
                    if (number == failingMake)
                        throw Error("hechura");
                    const std::string line = std::string(number) + "\n";
                    std::copy(line.begin(), line.end(), lines.room(line.size()));
                    lines.grow(line.size());
                },
            .write =
                [this](std::string_view lines) {
                    if (++writes_ == failingWrite)
                        throw Error("escritura");
                    written += lines;
                },
        };
    }

    std::size_t failingRead = SIZE_MAX, failingWrite = SIZE_MAX;
    std::string failingMake = "none";
    std::string written;
    std::atomic<std::thread::id> makerThread;

private:
    std::size_t count_;
    std::size_t read_ = 0, writes_ = 0;
};

std::string numbersUpTo(std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += std::to_string(i) + "\n";
    return lines;
}

TEST(LinePipeline, WritesEveryBatchOnceInTheOrderRead)
{
    for (const std::size_t count : {0u, 1u, 2u, 3u, 4u, 7u, 500u}) {
        NumberedBatches batches(count);
        runLinePipeline(batches.stages());
        EXPECT_EQ(batches.written, numbersUpTo(count)) << count << " batches";
        if (count > 0) {
            EXPECT_NE(batches.makerThread.load(), std::this_thread::get_id()) << count << " batches";
        }
    }
}

TEST(LinePipeline, AFailingStageStopsTheRunAndItsErrorComesOut)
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

}  // namespace
}  // namespace tt
