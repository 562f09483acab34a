#include "dbase/background_write.h"

namespace tt {

void BackgroundWrite::write(std::uint64_t offset, std::string_view bytes)
{
    core_.handOver([this, offset, bytes](Core) { writePiece(offset, bytes); });
    ++pieces_;
}

void BackgroundWrite::writePiece(std::uint64_t offset, std::string_view bytes)
{
    if (!failed_ && !file_.writeAt(offset, bytes))
        failed_ = true;
}

bool BackgroundWrite::finish()
{
    for (std::size_t piece = 0; piece < pieces_; ++piece)
        core_.take(piece);
    return !failed_;
}

}  // namespace tt
