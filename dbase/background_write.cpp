#include "dbase/background_write.h"

namespace tt {

BackgroundWrite::BackgroundWrite(DiskFile& file) : file_(file), writer_([this] { writePieces(); }) {}

BackgroundWrite::~BackgroundWrite()
{
    if (!writer_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    writer_.join();
}

void BackgroundWrite::write(std::uint64_t offset, std::string_view bytes)
{
    {
        const std::lock_guard lock(mutex_);
        pieces_.push_back({offset, bytes});
    }
    changed_.notify_one();
}

bool BackgroundWrite::finish()
{
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_one();
    writer_.join();
    return !failed_;
}

void BackgroundWrite::writePieces()
{
    for (;;) {
        Piece piece;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || finishing_ || !pieces_.empty(); });
            if (stopping_ || pieces_.empty() || failed_)
                return;  // stopped, or finishing with nothing left; after a failure nothing more is written
            piece = pieces_.front();
            pieces_.pop_front();
        }
        if (!file_.writeAt(piece.offset, piece.bytes)) {
            const std::lock_guard lock(mutex_);
            failed_ = true;
        }
    }
}

}  // namespace tt
