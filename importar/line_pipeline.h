#pragma once
// The detail lines on both cores: the caller's thread walks SOLUC a batch
// of entries at a time and writes the finished lines, while the second
// core makes the lines of the batches read; whenever the batch to write
// next is not made yet, the caller's thread makes one itself instead of
// waiting (and makes them all when there is no second thread). Only the
// caller's thread moves the table (a table has one current record).
// Batches are made in no set order, but each keeps its own lines and
// unknown codes, and they are written one batch after another in SOLUC's
// order, so the file and the report come out as one walk would give them.
// The batches go round a few slots, so that the memory used stays the
// same however large SOLUC is.
#include "importar/entry_batch.h"
#include "importar/detail_lines.h"

#include <functional>

namespace tt {

// Makes the lines of a batch into `made` (emptied first).
using MakeLines = std::function<void(const EntryBatch&, MadeLines& made)>;

struct LinePipelineStages {
    // Caller's thread: the next batch, false when there is none.
    std::function<bool(EntryBatch&)> read;
    // Caller's thread, once for each thread that makes lines: its own
    // maker (what a maker remembers is for one thread alone).
    std::function<MakeLines()> newMaker;
    // Caller's thread: what each batch made, in the order read.
    std::function<void(const MadeLines&)> write;
};

// Runs the stages to the end; an exception of any stage stops the others
// and comes out of here, in the caller's thread. Of the failures in
// making, the one of the first batch in SOLUC's order comes out, once the
// batches before it are written, whichever thread made it.
void runLinePipeline(const LinePipelineStages& stages);

}  // namespace tt
