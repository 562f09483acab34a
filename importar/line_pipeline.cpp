#include "importar/line_pipeline.h"

#include <array>

#include "platform/second_core.h"

namespace tt {

namespace {

// The slots the batches go round: one being read, the others being made or
// waiting to be made or written. While the caller's thread makes a batch it
// reads none, so the ring holds enough that the second core still finds
// one waiting.
constexpr std::size_t kSlots = 6;

struct Slot {
    EntryBatch entries;
    MadeLines made;
};

}  // namespace

void runLinePipeline(const LinePipelineStages& stages)
{
    // What a maker remembers is for one thread alone: one for each side.
    const std::array<MakeLines, 2> makers = {stages.newMaker(), stages.newMaker()};
    std::array<Slot, kSlots> slots;
    SecondCore core;  // after what its jobs use: it stops before they go
    std::size_t batch = 0;  // the next one to read, and the number of its job
    std::size_t written = 0;
    const auto writeNext = [&] {
        // Waiting for the batch to be made, the caller makes the newest
        // batches read meanwhile, while the second core takes the oldest:
        // the two meet as late as they can.
        core.takeHelping(written);
        stages.write(slots[written % kSlots].made);
        ++written;
    };
    for (;; ++batch) {
        if (batch - written == kSlots)
            writeNext();  // its slot is the one to read into
        Slot& slot = slots[batch % kSlots];
        if (!stages.read(slot.entries))
            break;
        core.handOver([&slot, &makers](Core side) {
            slot.made.clear();
            makers[side == Core::Caller ? 0 : 1](slot.entries, slot.made);
        });
    }
    while (written < batch)
        writeNext();
}

}  // namespace tt
