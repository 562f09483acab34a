#pragma once
// Bytes written to a file on the second core while the caller goes on
// with other work: a large table's staged file is written as its records
// become final, while the build still edits the rest. Pieces are written
// in the order given. Their bytes must stay in place, and the file unused
// by others, until finish() has answered or the object is gone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/disk_file.h"
#include "platform/second_core.h"

namespace tt {

class BackgroundWrite {
public:
    explicit BackgroundWrite(DiskFile& file) : file_(file) {}

    // Writes `bytes` at `offset`, after the pieces given before.
    void write(std::uint64_t offset, std::string_view bytes);
    // Waits for every piece given to be written; false when one could not
    // be (the file's failure() says why), after which none was written.
    // Once only. Let go before it, the object stops after the piece being
    // written.
    bool finish();

private:
    void writePiece(std::uint64_t offset, std::string_view bytes);

    DiskFile& file_;
    bool failed_ = false;  // set by the pieces, which are written one after another
    std::size_t pieces_ = 0;
    SecondCore core_;  // last: it stops before the rest goes
};

}  // namespace tt
