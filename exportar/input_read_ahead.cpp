#include "exportar/input_read_ahead.h"

#include <exception>

namespace tt {

InputReadAhead::~InputReadAhead()
{
    if (reader_.joinable())
        reader_.join();
}

void InputReadAhead::start(std::vector<File> files)
{
    pending_.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        pending_[i].file = std::move(files[i]);
        pending_[i].taken = pending_[i].lines.get_future();
    }
    reader_ = std::thread([this] {
        for (Pending& pending : pending_) {
            try {
                pending.lines.set_value(pending.file.read(pending.file.path));
            } catch (...) {
                pending.lines.set_exception(std::current_exception());
            }
        }
    });
}

TextLines InputReadAhead::take(const std::string& path, LineReader read)
{
    for (Pending& pending : pending_)
        if (pending.file.path == path && pending.file.read == read && pending.taken.valid())
            return pending.taken.get();
    return read(path);
}

}  // namespace tt
