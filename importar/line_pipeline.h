#pragma once
// The detail lines on both cores: the caller's thread walks SOLUC a batch
// of entries at a time and writes the finished lines, while a second
// thread makes the lines of the batch before. Only the caller's thread
// moves the table (a table has one current record), and one thread makes
// every line in SOLUC's order, so the file and the unknown codes come out
// as one walk would give them. The batches go round a few slots, so that
// the memory used stays the same however large SOLUC is.
#include "importar/entry_batch.h"
#include "importar/detail_lines.h"

#include <functional>
#include <string_view>

namespace tt {

struct LinePipelineStages {
    // Caller's thread: the next batch, false when there is none.
    std::function<bool(EntryBatch&)> read;
    // Second thread, one batch after another in order.
    std::function<void(const EntryBatch&, LineBuffer&)> make;
    // Caller's thread: the lines of each batch, in order.
    std::function<void(std::string_view)> write;
};

// Runs the stages to the end; an exception of any stage stops the others
// and comes out of here, in the caller's thread.
void runLinePipeline(const LinePipelineStages& stages);

}  // namespace tt
