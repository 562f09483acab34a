#include "importar/line_pipeline.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace tt {

namespace {

// Three slots: one being read, one being made, one waiting to be written.
constexpr std::size_t kSlots = 3;

// A slot goes Free -> Read (caller) -> Made or Failed (second thread) ->
// Free (caller, once written). A mutex and a condition variable guard the
// states (C++20's atomic wait was tried: MinGW's libstdc++ 12 lost a wake
// and hung under Wine).
enum class SlotState { Free, Read, Made, Failed };

struct Slot {
    EntryBatch entries;
    LineBuffer lines;
    SlotState state = SlotState::Free;
};

class SlotRing {
public:
    explicit SlotRing(const LinePipelineStages& stages) : stages_(stages) {}

    Slot& operator[](std::size_t batch) { return slots_[batch % kSlots]; }

    // Caller's thread: the batch is read and may be made.
    void handOver(std::size_t batch) { setState((*this)[batch], SlotState::Read); }
    // Caller's thread: waits until the batch is made; rethrows what making
    // it threw.
    void awaitMade(std::size_t batch)
    {
        Slot& slot = (*this)[batch];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.state == SlotState::Made || slot.state == SlotState::Failed; });
        if (slot.state == SlotState::Failed)
            std::rethrow_exception(failure_);
        slot.state = SlotState::Free;
    }
    // Caller's thread: no batch is handed over after those handed over so
    // far; the second thread stops once it has made them.
    void end()
    {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    // Second thread: makes every batch handed over, in order, until the end.
    void makeAll()
    {
        for (std::size_t batch = 0;; ++batch) {
            Slot& slot = (*this)[batch];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slot.state == SlotState::Read || ended_; });
                if (slot.state != SlotState::Read)
                    return;
            }
            try {
                slot.lines.clear();
                stages_.make(slot.entries, slot.lines);
            } catch (...) {
                failure_ = std::current_exception();
                setState(slot, SlotState::Failed);
                return;
            }
            setState(slot, SlotState::Made);
        }
    }

private:
    void setState(Slot& slot, SlotState state)
    {
        {
            const std::lock_guard lock(mutex_);
            slot.state = state;
        }
        changed_.notify_all();
    }

    const LinePipelineStages& stages_;
    std::array<Slot, kSlots> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
    std::exception_ptr failure_;  // set before its slot is marked Failed
};

// The second thread, told to end and joined however the caller's part ends.
class MakerThread {
public:
    explicit MakerThread(SlotRing& ring) : ring_(ring), thread_([&ring] { ring.makeAll(); }) {}
    ~MakerThread()
    {
        ring_.end();
        thread_.join();
    }
    MakerThread(const MakerThread&) = delete;
    MakerThread& operator=(const MakerThread&) = delete;

private:
    SlotRing& ring_;
    std::thread thread_;
};

}  // namespace

void runLinePipeline(const LinePipelineStages& stages)
{
    SlotRing ring(stages);
    const MakerThread maker(ring);
    std::size_t batch = 0;  // the next one to read
    std::size_t written = 0;
    const auto writeNext = [&] {
        ring.awaitMade(written);
        stages.write(ring[written].lines.bytes());
        ++written;
    };
    for (;; ++batch) {
        if (batch - written == kSlots)
            writeNext();  // its slot is the one to read into
        if (!stages.read(ring[batch].entries))
            break;
        ring.handOver(batch);
    }
    ring.end();
    while (written < batch)
        writeNext();
}

}  // namespace tt
