#include "run/same_content.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dbase/dbf_files.h"
#include "dbase/dbf_layout.h"
#include "gepa/gepa_files.h"

namespace tt {

namespace {

// The bytes of a timetable's first and last line that hold the date and
// time of its writing (ddmmaaaahhmm after the file name and school code).
constexpr auto kHorarioStamp = gepaField<GepaHeaderLine>(GepaHeaderLine::Stamp);
constexpr std::size_t kHorarioStampStart = kHorarioStamp.column - 1;
constexpr std::size_t kHorarioStampEnd = kHorarioStampStart + kHorarioStamp.width;
// The most bytes the stamps of a file take: two lines' date and time.
constexpr std::size_t kMostStampBytes = 2 * (kHorarioStampEnd - kHorarioStampStart);

// A run of bytes [from, to) that a comparison leaves out.
struct ByteRange {
    std::size_t from = 0, to = 0;
    bool operator==(const ByteRange&) const = default;
};
using ByteRanges = std::vector<ByteRange>;

// Up to `size` bytes of the file from `offset` on; nothing when it cannot be read.
std::optional<std::string> bytesAt(std::FILE* file, std::size_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return std::nullopt;
    bytes.resize(std::fread(bytes.data(), 1, size, file));
    if (std::ferror(file) != 0)
        return std::nullopt;
    return bytes;
}

std::optional<std::size_t> sizeOfOpen(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return std::nullopt;
    const long size = std::ftell(file);
    if (size < 0)
        return std::nullopt;
    return static_cast<std::size_t>(size);
}

constexpr std::size_t kComparedBlock = 1 << 16;

// The bytes of a timetable of `size` bytes that change on every writing:
// the date and time of its first line and of its last one, read from its
// head and its tail. Nothing when the last line does not start within the
// tail read: the files are then told apart, which at worst keeps a backup.
std::optional<ByteRanges> horarioStamps(std::FILE* file, std::size_t size)
{
    ByteRanges stamps;
    const auto head = bytesAt(file, 0, std::min(size, kHorarioStampEnd));
    if (!head)
        return std::nullopt;
    stamps.push_back({kHorarioStampStart, std::min(kHorarioStampEnd, head->find('\n'))});
    if (size < 2)
        return stamps;
    const std::size_t tailStart = size - std::min(size, kComparedBlock);
    const auto tail = bytesAt(file, tailStart, size - tailStart);
    if (!tail)
        return std::nullopt;
    const std::size_t newline = tail->rfind('\n', tail->size() - 2);
    if (newline == std::string::npos)
        return tailStart == 0 ? std::optional(stamps) : std::nullopt;  // one line: no last line of its own
    const std::size_t lastStart = newline + 1;
    stamps.push_back({tailStart + lastStart + kHorarioStampStart,
                      tailStart + std::min(lastStart + kHorarioStampEnd, tail->find('\n', lastStart))});
    return stamps;
}

// The ranges that differ from one writing to the next in a file of `size`
// bytes called `fileName`.
std::optional<ByteRanges> stampsOf(std::FILE* file, std::size_t size, const std::string& fileName)
{
    if (isTableFileName(fileName))
        return ByteRanges{{kDbfDateStart, kDbfDateEnd}};
    return horarioStamps(file, size);
}

// The bytes of a block read from `at` on with the ranges blanked out.
void blankRanges(char* block, std::size_t got, std::size_t at, const ByteRanges& ranges)
{
    for (const ByteRange& range : ranges) {
        const std::size_t from = std::max(range.from, at), to = std::min(range.to, at + got);
        if (from < to)
            std::memset(block + (from - at), ' ', to - from);
    }
}

// Two open files of the same size compared a block at a time, the ranges
// left out, so that comparing large files holds two blocks in memory.
bool sameBlocks(std::FILE* first, std::FILE* second, const ByteRanges& ranges)
{
    if (std::fseek(first, 0, SEEK_SET) != 0 || std::fseek(second, 0, SEEK_SET) != 0)
        return false;
    const auto blocks = std::make_unique<char[]>(2 * kComparedBlock);
    char* const x = blocks.get();
    char* const y = x + kComparedBlock;
    for (std::size_t at = 0;; at += kComparedBlock) {
        const std::size_t got = std::fread(x, 1, kComparedBlock, first);
        if (std::fread(y, 1, kComparedBlock, second) != got)
            return false;
        if (got == 0)
            return std::ferror(first) == 0 && std::ferror(second) == 0;
        blankRanges(x, got, at, ranges);
        blankRanges(y, got, at, ranges);
        if (std::memcmp(x, y, got) != 0)
            return false;
    }
}

}  // namespace

bool sameContent(const std::string& a, const std::string& b, const std::string& fileName)
{
    const OpenFile first = openForReading(a), second = openForReading(b);
    if (!first || !second)
        return false;
    const auto size = sizeOfOpen(first.get());
    if (!size || sizeOfOpen(second.get()) != size)
        return false;
    const auto stamps = stampsOf(first.get(), *size, fileName);
    // Where the stamps lie depends on the bytes: both files must have them
    // in the same places to be the same.
    return stamps && stampsOf(second.get(), *size, fileName) == stamps && sameBlocks(first.get(), second.get(), *stamps);
}


ContentComparedAsWritten::ContentComparedAsWritten(const std::string& replaced, std::string fileName)
    : replaced_(openForReading(replaced)), fileName_(std::move(fileName))
{
    const auto size = replaced_ ? sizeOfOpen(replaced_.get()) : std::nullopt;
    if (!size || std::fseek(replaced_.get(), 0, SEEK_SET) != 0) {
        differs_ = true;
        replaced_.reset();
        return;
    }
    replacedSize_ = *size;
    block_ = std::make_unique<char[]>(kComparedBlock);
}

ContentComparedAsWritten::~ContentComparedAsWritten() = default;

// The replaced file's next block; false at its end or when it cannot be read.
bool ContentComparedAsWritten::refill()
{
    blockUsed_ = 0;
    blockSize_ = std::fread(block_.get(), 1, kComparedBlock, replaced_.get());
    return blockSize_ > 0;
}

void ContentComparedAsWritten::compare(std::string_view written)
{
    while (!written.empty() && !differs_) {
        if (blockUsed_ == blockSize_ && !refill()) {
            differs_ = true;  // the new file is longer, or the old one unreadable
            break;
        }
        const std::size_t count = std::min(written.size(), blockSize_ - blockUsed_);
        const char* old = block_.get() + blockUsed_;
        // Byte by byte only where they differ, which is in the stamps alone
        // when nothing changed.
        if (std::memcmp(written.data(), old, count) != 0) {
            for (std::size_t i = 0; i < count && !differs_; ++i) {
                if (written[i] != old[i])
                    differing_.push_back(compared_ + i);
                differs_ = differing_.size() > kMostStampBytes;
            }
        }
        written.remove_prefix(count);
        blockUsed_ += count;
        compared_ += count;
    }
}

bool ContentComparedAsWritten::sameAs(const std::string& writtenPath)
{
    // The replaced file is let go whatever the answer: Windows renames
    // nothing over a file that is open.
    const OpenFile replaced = std::move(replaced_);
    if (differs_ || compared_ != replacedSize_)
        return false;
    const OpenFile written = openForReading(writtenPath);
    if (!written || sizeOfOpen(written.get()) != compared_)
        return false;
    const auto stamps = stampsOf(replaced.get(), compared_, fileName_);
    if (!stamps || stampsOf(written.get(), compared_, fileName_) != stamps)
        return false;
    return std::all_of(differing_.begin(), differing_.end(), [&](std::size_t at) {
        return std::any_of(stamps->begin(), stamps->end(),
                           [at](const ByteRange& range) { return at >= range.from && at < range.to; });
    });
}

}  // namespace tt
