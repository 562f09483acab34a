#include "dbase/dbf_new_table.h"

#include <algorithm>
#include <utility>


#include "platform/second_core.h"
#include "platform/temporary_files.h"
#include "dbase/dbf_table_store.h"
#include "platform/paths.h"
#include "text/error.h"
#include "dbase/messages.h"

namespace tt {

namespace {

constexpr int kTemporaryNameAttempts = 8;  // random names: a clash is most unlikely
// The date of last change, in the header's bytes 1 to 3: a table written
// again another day differs from the old one only there.
constexpr std::size_t kDateStart = 1, kDateEnd = 4;
constexpr std::size_t kComparedBlock = 1 << 16;
// From this size on, a table is compared with the one it replaces while
// it is written: below it, starting a thread costs more than it saves.
constexpr std::size_t kComparedInParallel = 1 << 20;
// From this size on, a table's final records are written as they become
// final, each time this many bytes of them wait.
constexpr std::size_t kWrittenAhead = 1 << 20;
// From this size on, the table replaced is compared in place (mapped),
// a block of this size at a time.
constexpr std::uint64_t kComparedInPlace = 1 << 20;
constexpr std::size_t kComparedInPlaceBlock = 256 << 10;

}  // namespace

DbfNewTable::TemporaryFile::~TemporaryFile()
{
    file.close();
    if (!path.empty() && !renamed)
        removeFile(path);
}

DbfNewTable::DbfNewTable(std::string name, std::string folder, std::vector<DbfField> fields)
    : name_(std::move(name)), folder_(std::move(folder)), table_(name_, std::move(fields))
{
    createTemporaryFile();
    lockOldTable();
}

void DbfNewTable::createTemporaryFile()
{
    DiskFile& file = temporary_.file;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string path = temporaryPathFor(folder_, name_ + ".DBF");
        // Known to the interruption before it exists, so that no moment is
        // left in which an interruption would leave it behind.
        temporary_.removedOnInterruption.emplace(path);
        if (file.createNew(path)) {
            temporary_.path = path;
            if (!file.tryLock(LockKind::Exclusive))
                throwCannotCreateTable(name_, folder_, file.failure());
            return;
        }
        temporary_.removedOnInterruption.reset();
        if (!file.alreadyExists())
            break;
    }
    throwCannotCreateTable(name_, folder_, file.missing() ? std::string(messages::kFolderMissingReason) : file.failure());
}

void DbfNewTable::lockOldTable()
{
    oldTable_ = lockTableForReplacement(name_, folder_);
}

DiskFile lockTableForReplacement(const std::string& name, const std::string& folder)
{
    DiskFile oldTable;
    const auto old = findFile(folder, name + ".DBF");
    if (!old)
        return oldTable;
    if (!oldTable.openForExclusiveLock(*old)) {
        if (oldTable.missing())
            return oldTable;  // gone meanwhile
        if (oldTable.busy())
            throw Error(messages::tableInUse(name, *old));
        throw Error(messages::cannotOpenTable(name, *old, oldTable.failure()));
    }
    if (!oldTable.tryLock(LockKind::Exclusive)) {
        if (oldTable.busy())
            throw Error(messages::tableInUse(name, *old));
        throw Error(messages::cannotLockTable(name, *old, oldTable.failure()));
    }
    return oldTable;
}

std::unique_ptr<Table> readTableForReplacement(const std::string& name, const std::string& folder,
                                              DiskFile& lockedTable)
{
    if (!lockedTable.isOpen())
        return nullptr;
    const std::string label = name + " (" + joinPath(folder, name + ".DBF") + ")";
    ByteBuffer bytes;
    if (!lockedTable.readAll(bytes))
        throw Error(messages::cannotReadTable(label, lockedTable.failure()));
    return tableFromBytes(label, std::move(bytes));
}

namespace {

// Whether the file holds `expected` from `offset` on, read a block at a
// time so that a large table is never in memory twice.
bool holdsAt(DiskFile& file, std::uint64_t offset, std::string_view expected)
{
    std::string block(std::min(expected.size(), kComparedBlock), '\0');
    std::size_t got = 0;
    for (std::size_t done = 0; done < expected.size(); done += got) {
        const std::size_t wanted = std::min(block.size(), expected.size() - done);
        if (!file.readAt(offset + done, block.data(), wanted, got) || got == 0 ||
            expected.compare(done, got, std::string_view(block.data(), got)) != 0)
            return false;
    }
    return true;
}

}  // namespace

namespace {

// Whether `file`, the whole of a file mapped, holds the header (apart
// from the date of last change), the records and the end mark. The
// records are compared a block at a time, each block's pages given back
// once compared.
bool holdsInPlace(MappedBytes& file, std::string_view header, std::string_view records)
{
    const std::string_view bytes = file.view();
    if (bytes.size() != header.size() + records.size() + 1 || bytes.back() != DbfTable::kFileEnd[0] ||
        bytes.substr(0, kDateStart) != header.substr(0, kDateStart) ||
        bytes.substr(kDateEnd, header.size() - kDateEnd) != header.substr(kDateEnd))
        return false;
    for (std::size_t done = 0; done < records.size(); done += kComparedInPlaceBlock) {
        const std::size_t size = std::min(kComparedInPlaceBlock, records.size() - done);
        if (bytes.substr(header.size() + done, size) != records.substr(done, size))
            return false;
        file.doneWithFirst(header.size() + done + size);
    }
    return true;
}

// The same, read from the file a block at a time.
bool holdsOnDisk(DiskFile& file, std::string_view header, std::string_view records)
{
    const std::uint64_t end = header.size() + records.size();
    char last[2];
    std::size_t got = 0;
    // The file's length first: a file of another length holds another table.
    if (!file.readAt(end, last, sizeof last, got) || got != 1 || last[0] != DbfTable::kFileEnd[0])
        return false;
    return holdsAt(file, 0, header.substr(0, kDateStart)) && holdsAt(file, kDateEnd, header.substr(kDateEnd)) &&
           holdsAt(file, header.size(), records);
}

}  // namespace

bool holdsSameTable(DiskFile& lockedTable, const DbfTable& table)
{
    if (!lockedTable.isOpen())
        return false;
    const std::string header = table.fileHeader();
    const std::string_view records = table.recordBytes();
    // A large file is compared where the system keeps it, rather than
    // copied a block at a time: the copy took longer than writing the new
    // table, which waited for it. The mapping goes before the file can be
    // renamed over; without one, the file is read.
    MappedBytes mapped;
    if (lockedTable.mapForReading(mapped, kComparedInPlace) && mapped)
        return holdsInPlace(mapped, header, records);
    return holdsOnDisk(lockedTable, header, records);
}

void throwCannotCreateTable(const std::string& name, const std::string& folder, const std::string& reason)
{
    throw Error(messages::cannotCreateTable(name, folder, reason));
}

void DbfNewTable::recordsFinal(std::size_t records)
{
    table_.makeFinal(records);
    const std::size_t length = table_.recordLength();
    if (staged_ || records <= recordsAhead_ || table_.recordBytes().size() < kWrittenAhead ||
        (records - recordsAhead_) * length < kWrittenAhead)
        return;
    if (!writeAhead_) {
        headerAhead_ = table_.fileHeader();
        writeAhead_.emplace(temporary_.file);
        writeAhead_->write(0, headerAhead_);
    }
    writeAhead_->write(headerAhead_.size() + recordsAhead_ * length,
                       table_.recordBytes().substr(recordsAhead_ * length, (records - recordsAhead_) * length));
    recordsAhead_ = records;
}

// Writes what the writer has not, after waiting for it: the records not
// yet final, and the end mark.
bool DbfNewTable::writeRest()
{
    DiskFile& file = temporary_.file;
    if (!writeAhead_)
        return file.rewrite({table_.fileHeader(), table_.recordBytes(), DbfTable::kFileEnd});
    const bool written = writeAhead_->finish();
    writeAhead_.reset();
    const std::string_view records = table_.recordBytes();
    const std::size_t ahead = table_.recordLength() * recordsAhead_;
    return written && file.writeAt(headerAhead_.size() + ahead, records.substr(ahead)) &&
           file.writeAt(headerAhead_.size() + records.size(), DbfTable::kFileEnd);
}

void DbfNewTable::stage()
{
    if (staged_)
        return;
    if (committed_)
        throw Error(messages::tableAlreadySaved(name_));
    table_.post();
    // Told once, here, for the change report and for the copy alike: the
    // old table stays locked until the commit, so the answer holds till
    // then. A large table is read on the other core while this one writes
    // and syncs the staged file, which only reads the table too.
    bool same = false;
    std::optional<SecondCore> comparing;
    if (table_.recordBytes().size() >= kComparedInParallel) {
        comparing.emplace();
        comparing->handOver([this, &same](Core) { same = holdsSameTable(oldTable_, table_); });
    }
    DiskFile& file = temporary_.file;
    if (!writeRest() || (oldTable_.isOpen() && !file.takePermissionsOf(oldTable_)) || !file.sync())
        throw Error(messages::cannotWriteTable(name_, folder_, file.failure()));
    if (comparing)
        comparing->take(0);
    else
        same = holdsSameTable(oldTable_, table_);
    sameAsReplaced_ = same;
    staged_ = true;
}

std::unique_ptr<Table> DbfNewTable::openStaged()
{
    stage();
    return openTableFileUnlocked(name_, temporary_.path);
}

std::string DbfNewTable::stagedFile() const
{
    return fileNameOf(temporary_.path);
}

std::string DbfNewTable::targetFile() const
{
    const auto existing = findFile(folder_, name_ + ".DBF");
    return existing ? fileNameOf(*existing) : name_ + ".DBF";
}

void DbfNewTable::commit()
{
    stage();
    temporary_.file.close();

    const std::string target = joinPath(folder_, targetFile());
    // Windows refuses to rename over a file that is still open, ours included.
    oldTable_.close();
    std::string failure;
    if (!replaceFile(temporary_.path, target, failure))
        throw Error(messages::cannotReplaceTable(name_, target, failure));
    temporary_.renamed = true;
    staged_ = false;
    committed_ = true;
    removeOldIndex();
    syncFolder(folder_);
}

std::unique_ptr<Table> DbfNewTable::replacedTable()
{
    if (committed_)
        return nullptr;  // it is the table in place now
    return readTableForReplacement(name_, folder_, oldTable_);
}

bool DbfNewTable::replacesSameTable()
{
    if (committed_)
        return false;
    stage();
    return sameAsReplaced_;
}

void DbfNewTable::dropBuiltRecords()
{
    stage();
    table_.dropRecords();
}

void DbfNewTable::handOver()
{
    stage();
    temporary_.file.close();
    oldTable_.close();
    temporary_.renamed = true;
    temporary_.removedOnInterruption.reset();
    staged_ = false;
    committed_ = true;
}

void DbfNewTable::removeOldIndex()
{
    const auto index = findFile(folder_, name_ + ".MDX");
    if (index && !removeFile(*index))
        throw Error(messages::cannotRemoveIndex(name_, *index));
}

}  // namespace tt
