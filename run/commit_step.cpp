#include "run/commit_step.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/disk_file.h"
#include "platform/file_open.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/run_interruption.h"
#include "platform/temporary_files.h"
#include "run/copias.h"
#include "text/error.h"

namespace tt {

namespace {

// The bytes that a dBase header's date of last change takes.
constexpr std::size_t kDbfDateStart = 1, kDbfDateEnd = 4;
// The columns of a timetable's first and last line that hold the date and
// time of its writing (ddmmaaaahhmm after the file name and school code).
constexpr std::size_t kHorarioStampStart = 59, kHorarioStampEnd = 71;

// A copy under a temporary name in the copies folder, with its
// description; removed again unless kept.
class PendingCopy {
public:
    PendingCopy(const std::string& folder, const std::string& name, const DescripcionCopia& descripcion)
        : copies_(copiesFolderOf(folder)), path_(temporaryPathFor(copies_, name))
    {
        std::string failure;
        if (!createFolder(copies_, failure) || !createFolder(path_, failure))
            fail(failure);
        created_ = true;
        DiskFile file;
        const std::string text = descriptionText(descripcion);
        if (!file.createNew(joinPath(path_, kDescripcionCopia)) || !file.rewrite({text}) || !file.sync())
            fail(file.failure());
        file.close();
        syncFolder(path_);
        syncFolder(copies_);
    }
    ~PendingCopy()
    {
        if (created_ && !kept_) {
            removeFile(joinPath(path_, kDescripcionCopia));
            removeEmptyFolder(path_);
        }
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    std::string name() const { return fileNameOf(path_); }
    void keep() { kept_ = true; }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw Error("No se puede guardar la copia de los ficheros sustituidos en " + copies_ + ": " + why);
    }

    std::string copies_;
    std::string path_;
    bool created_ = false;
    bool kept_ = false;
};

// The files that the step replaces, described as they are now; none when
// nothing changes.
std::vector<ArchivoCopiado> filesToKeep(const std::string& folder, const std::vector<StagedReplacement>& replacements)
{
    bool changes = false;
    for (const StagedReplacement& replacement : replacements) {
        if (changes)
            break;
        const std::string target = joinPath(folder, replacement.target);
        changes = !isRegularFile(target) ||
                  !(replacement.unchanged ||
                    sameContent(joinPath(folder, replacement.staged), target, replacement.target));
    }
    // Described only when they are kept: a description reads the whole file.
    std::vector<ArchivoCopiado> kept;
    for (const StagedReplacement& replacement : replacements) {
        const std::string target = joinPath(folder, replacement.target);
        if (changes && isRegularFile(target))
            kept.push_back(describeFile(target, replacement.target));
    }
    return kept;
}

}  // namespace

namespace {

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
// tail read: the files are then told apart, which at worst keeps a copy.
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

std::string commitKeepingCopy(const std::string& folder, const std::vector<StagedReplacement>& replacements,
                              const CopyOrigin& origin, const std::function<void()>& handOver,
                              const std::string& restoredCopy)
{
    const InterruptionHold hold;
    // First, as Windows lets no one read a file that a run holds without
    // sharing, the old tables included.
    handOver();
    CommitPlan plan{replacements, {}, {}, restoredCopy};
    std::optional<PendingCopy> pending;
    if (auto kept = filesToKeep(folder, replacements); !kept.empty()) {
        DescripcionCopia descripcion{fechaAhora(), origin.orden, origin.origen, std::move(kept)};
        plan.copyName = nextCopyName(folder, descripcion.fecha);
        pending.emplace(folder, plan.copyName, descripcion);
        plan.pendingCopy = pending->name();
    }
    // One file that replaces another and keeps no copy is one rename, which
    // the system makes whole or not at all: it needs no journal.
    if (plan.replacements.size() == 1 && !pending && plan.restoredCopy.empty()) {
        carryOutCommit(folder, plan);
        return {};
    }
    // Killed from here on, or stopped by an error, the step is finished by
    // the next run.
    CommitJournal journal(folder, plan);
    if (pending)
        pending->keep();
    carryOutCommit(folder, plan);
    journal.finished();
    removeOlderCopies(folder);
    return plan.copyName;
}

}  // namespace tt
