#include "exportar/input_read_ahead.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace tt {

namespace {
CodeKeys keysOf(const TextLines& lines, CodeOfLine codeOf, const LocaleComparison& comparison)
{
    return CodeKeys::make(
        lines.size(), [&](std::size_t line, std::string& scratch) { return codeOf(lines[line], scratch); },
        comparison);
}
}  // namespace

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
        // The comparison of the keys made here is made first, when some
        // are to be made: loading the collation's data then overlaps the
        // reading of the first builder's own file on the other thread,
        // whose code list then finds it loaded.
        std::optional<LocaleComparison> comparison;
        const auto needsKeys = [](const Pending& pending) { return pending.file.codeOf != nullptr; };
        if (std::any_of(pending_.begin(), pending_.end(), needsKeys)) {
            try {
                comparison.emplace();
            } catch (...) {
                // Told by the file whose keys need it, as it is made again there.
            }
        }
        for (Pending& pending : pending_) {
            try {
                TextLines lines = pending.file.read(pending.file.path);
                if (pending.file.codeOf) {
                    if (!comparison)
                        comparison.emplace();
                    pending.keys = keysOf(lines, pending.file.codeOf, *comparison);
                }
                pending.lines.set_value(std::move(lines));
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

CodeKeys InputReadAhead::takeCodeKeys(const std::string& path, const TextLines& lines, CodeOfLine codeOf)
{
    for (Pending& pending : pending_)
        if (pending.file.path == path && pending.file.codeOf == codeOf && !pending.taken.valid() &&
            !pending.keysTaken) {
            pending.keysTaken = true;
            return std::move(pending.keys);
        }
    return keysOf(lines, codeOf, LocaleComparison());
}

}  // namespace tt
