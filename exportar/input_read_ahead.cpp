#include "exportar/input_read_ahead.h"

#include <algorithm>

namespace tt {

namespace {
CodeKeys keysOf(const TextLines& lines, CodeOfLine codeOf, const LocaleComparison& comparison)
{
    return CodeKeys::make(
        lines.size(), [&](std::size_t line, std::string& scratch) { return codeOf(lines[line], scratch); },
        comparison);
}
}  // namespace

const LocaleComparison& InputReadAhead::comparison()
{
    std::call_once(comparisonMade_, [this] { comparison_.emplace(); });
    return *comparison_;
}

void InputReadAhead::start(std::vector<File> files)
{
    pending_.resize(files.size());
    core_.emplace();
    // The comparison of the keys made here is made first, when some are to
    // be made: loading the collation's data then overlaps the reading of
    // the first builder's own file on the caller's core, whose code list
    // then finds it loaded.
    if (std::any_of(files.begin(), files.end(), [](const File& file) { return file.codeOf != nullptr; })) {
        core_->handOver([this](Core) {
            try {
                comparison();
            } catch (...) {
                // Told by the file whose keys need it, as it is made again there.
            }
        });
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        pending_[i].file = std::move(files[i]);
        pending_[i].job = core_->handOver([this, &pending = pending_[i]](Core) { read(pending); });
    }
}

void InputReadAhead::read(Pending& pending)
{
    pending.lines = pending.file.read(pending.file.path);
    if (pending.file.codeOf)
        pending.keys = keysOf(pending.lines, pending.file.codeOf, comparison());
}

TextLines InputReadAhead::take(const std::string& path, LineReader read)
{
    for (Pending& pending : pending_)
        if (pending.file.path == path && pending.file.read == read && !pending.taken) {
            pending.taken = true;
            core_->take(pending.job);
            return std::move(pending.lines);
        }
    return read(path);
}

CodeKeys InputReadAhead::takeCodeKeys(const std::string& path, const TextLines& lines, CodeOfLine codeOf)
{
    for (Pending& pending : pending_)
        if (pending.file.path == path && pending.file.codeOf == codeOf && pending.taken && !pending.keysTaken) {
            pending.keysTaken = true;
            return std::move(pending.keys);
        }
    return keysOf(lines, codeOf, LocaleComparison());
}

}  // namespace tt
