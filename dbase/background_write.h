#pragma once
// Bytes written to a file on a thread of its own while the caller goes on
// with other work: a large table's staged file is written as its records
// become final, while the build still edits the rest. Pieces are written
// in the order given. Their bytes must stay in place, and the file unused
// by others, until finish() has answered or the object is gone.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/disk_file.h"

namespace tt {

class BackgroundWrite {
public:
    explicit BackgroundWrite(DiskFile& file);
    // Stops after the piece being written, and waits for it.
    ~BackgroundWrite();
    BackgroundWrite(const BackgroundWrite&) = delete;
    BackgroundWrite& operator=(const BackgroundWrite&) = delete;

    // Writes `bytes` at `offset`, after the pieces given before.
    void write(std::uint64_t offset, std::string_view bytes);
    // Waits for every piece given to be written; false when one could not
    // be (the file's failure() says why), after which none was written.
    // Once only.
    bool finish();

private:
    struct Piece {
        std::uint64_t offset;
        std::string_view bytes;
    };
    void writePieces();

    DiskFile& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> pieces_;
    bool finishing_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread writer_;  // last: it starts once the rest is ready
};

}  // namespace tt
