#include "importar/line_pipeline.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <atomic>
#include <exception>
#include <thread>

namespace tt {

namespace {

// Three slots: one being read, one being made, one waiting to be written.
constexpr std::size_t kSlots = 3;

// A slot goes Free -> Read (caller) -> Made or Failed (second thread) ->
// Free (caller, once written); Ended tells the second thread that no batch
// comes into this slot any more. Each side waits on the state of the one
// slot it needs next: an atomic wait, which spins a little before it
// sleeps, since a batch is soon ready and waking a sleeping thread costs
// about as much as making a good part of a batch.
enum class SlotState { Free, Read, Made, Failed, Ended };

struct Slot {
    EntryBatch entries;
    LineBuffer lines;
    std::atomic<SlotState> state{SlotState::Free};

    void set(SlotState now)
    {
        state.store(now, std::memory_order_release);
        state.notify_all();
    }
    // Waits until the state is not `passing`, and answers it.
    SlotState awaitOtherThan(std::initializer_list<SlotState> passing) const
    {
        for (;;) {
            const SlotState now = state.load(std::memory_order_acquire);
            if (std::find(passing.begin(), passing.end(), now) == passing.end())
                return now;
            state.wait(now, std::memory_order_acquire);
        }
    }
};

class SlotRing {
public:
    explicit SlotRing(const LinePipelineStages& stages) : stages_(stages) {}

    Slot& operator[](std::size_t batch) { return slots_[batch % kSlots]; }

    // Caller's thread: the batch is read and may be made.
    void handOver(std::size_t batch) { (*this)[batch].set(SlotState::Read); }
    // Caller's thread: waits until the batch is made; rethrows what making
    // it threw.
    void awaitMade(std::size_t batch)
    {
        Slot& slot = (*this)[batch];
        if (slot.awaitOtherThan({SlotState::Read}) == SlotState::Failed)
            std::rethrow_exception(failure_);
        slot.state.store(SlotState::Free, std::memory_order_relaxed);
    }
    // Caller's thread: no batch comes after the last one handed over, the
    // one before `batch`. Its slot is free: the batches still in flight
    // are the two before it.
    void endAt(std::size_t batch) { (*this)[batch].set(SlotState::Ended); }

    // Second thread: makes every batch handed over, in order, until the end.
    void makeAll()
    {
        for (std::size_t batch = 0;; ++batch) {
            Slot& slot = (*this)[batch];
            if (slot.awaitOtherThan({SlotState::Free, SlotState::Made}) != SlotState::Read)
                return;
            try {
                slot.lines.clear();
                stages_.make(slot.entries, slot.lines);
            } catch (...) {
                failure_ = std::current_exception();
                slot.set(SlotState::Failed);
                return;
            }
            slot.set(SlotState::Made);
        }
    }

private:
    const LinePipelineStages& stages_;
    std::array<Slot, kSlots> slots_;
    std::exception_ptr failure_;  // set before its slot is marked Failed
};

// The second thread, told to end and joined however the caller's part ends.
class MakerThread {
public:
    MakerThread(SlotRing& ring, const std::size_t& nextBatch)
        : ring_(ring), nextBatch_(nextBatch), thread_([&ring] { ring.makeAll(); })
    {
    }
    ~MakerThread()
    {
        ring_.endAt(nextBatch_);
        thread_.join();
    }
    MakerThread(const MakerThread&) = delete;
    MakerThread& operator=(const MakerThread&) = delete;

private:
    SlotRing& ring_;
    const std::size_t& nextBatch_;
    std::thread thread_;
};

}  // namespace

void runLinePipeline(const LinePipelineStages& stages)
{
    SlotRing ring(stages);
    std::size_t batch = 0;  // the next one to read
    std::size_t written = 0;
    const MakerThread maker(ring, batch);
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
    ring.endAt(batch);
    while (written < batch)
        writeNext();
}

}  // namespace tt
