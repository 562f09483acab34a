#include "importar/line_pipeline.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace tt {

namespace {

// Six slots: one being read, the others being made or waiting to be made
// or written. While the caller's thread makes a batch it reads none, so
// the ring holds enough that the second thread still finds one waiting
// (with three, it often waited in turn; measured: six of 512 entries ran
// a fifth faster than three of 1024, in the same memory).
constexpr std::size_t kSlots = 6;

// A slot goes Free -> Read (caller) -> Making (by whichever thread claims
// it) -> Made or Failed -> Free (caller, once written). A mutex and a
// condition variable guard the states (C++20's atomic wait was tried: the
// libstdc++ of MinGW-w64's GCC 12.2 lost a wake and hung under Wine 8.0).
enum class SlotState { Free, Read, Making, Made, Failed };

struct Slot {
    std::size_t batch = 0;  // its place in SOLUC's order
    EntryBatch entries;
    MadeLines made;
    SlotState state = SlotState::Free;
    std::exception_ptr failure;  // what making a Failed slot threw
};

class SlotRing {
public:
    Slot& operator[](std::size_t batch) { return slots_[batch % kSlots]; }

    // Caller's thread: the batch is read and may be made.
    void handOver(std::size_t batch)
    {
        {
            const std::lock_guard lock(mutex_);
            Slot& slot = (*this)[batch];
            slot.batch = batch;
            slot.state = SlotState::Read;
        }
        changed_.notify_all();
    }

    // Caller's thread: waits until the batch is made, making meanwhile the
    // newest batch read that no thread has claimed (the second thread takes
    // the oldest, so the two meet as late as they can); rethrows what
    // making the batch threw. Measured: the caller's thread keeping the
    // last batch waiting for the second thread ran alike.
    void awaitMade(std::size_t batch, const MakeLines& make)
    {
        Slot& slot = (*this)[batch];
        std::unique_lock lock(mutex_);
        while (slot.state != SlotState::Made && slot.state != SlotState::Failed) {
            if (Slot* spare = readSlot(Newest))
                makeClaimed(*spare, make, lock);
            else
                changed_.wait(lock);
        }
        const bool failed = slot.state == SlotState::Failed;
        slot.state = SlotState::Free;
        if (failed)
            std::rethrow_exception(slot.failure);
    }

    // Caller's thread: no batch is handed over after those handed over so
    // far; the second thread stops once none is left to claim.
    void end()
    {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
    }

    // Second thread: makes the oldest batch not claimed yet, one after
    // another, until the end.
    void makeAll(const MakeLines& make)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return readSlot(Oldest) || ended_; });
            Slot* unclaimed = readSlot(Oldest);
            if (!unclaimed)
                return;
            makeClaimed(*unclaimed, make, lock);
        }
    }

private:
    enum Pick { Oldest, Newest };

    // The slot read and not claimed yet that comes first or last in
    // SOLUC's order; null when none is. The lock is held.
    Slot* readSlot(Pick pick)
    {
        Slot* found = nullptr;
        for (Slot& slot : slots_)
            if (slot.state == SlotState::Read &&
                (!found || (pick == Oldest ? slot.batch < found->batch : slot.batch > found->batch)))
                found = &slot;
        return found;
    }

    // Claims the slot and makes it, the lock let go meanwhile. A failure
    // stays with its slot until the caller's thread comes to write it, so
    // that the first in SOLUC's order is the one told.
    void makeClaimed(Slot& slot, const MakeLines& make, std::unique_lock<std::mutex>& lock)
    {
        slot.state = SlotState::Making;
        lock.unlock();
        SlotState outcome = SlotState::Made;
        try {
            slot.made.clear();
            make(slot.entries, slot.made);
        } catch (...) {
            slot.failure = std::current_exception();
            outcome = SlotState::Failed;
        }
        lock.lock();
        slot.state = outcome;
        changed_.notify_all();
    }

    std::array<Slot, kSlots> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
};

// The second thread, told to end and joined however the caller's part ends.
class MakerThread {
public:
    MakerThread(SlotRing& ring, const MakeLines& make)
        : ring_(ring), thread_([&ring, &make] { ring.makeAll(make); })
    {
    }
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
    const MakeLines makeHere = stages.newMaker();
    const MakeLines makeThere = stages.newMaker();
    SlotRing ring;
    const MakerThread maker(ring, makeThere);
    std::size_t batch = 0;  // the next one to read
    std::size_t written = 0;
    const auto writeNext = [&] {
        ring.awaitMade(written, makeHere);
        stages.write(ring[written].made);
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
