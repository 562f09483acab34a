#include "dbase/dbf_table_store.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "dbase/dbf_files.h"
#include "dbase/dbf_layout.h"
#include "dbase/dbf_new_table.h"
#include "dbase/dbf_table.h"
#include "platform/disk_file.h"
#include "platform/paths.h"
#include "text/error.h"
#include "dbase/messages.h"

namespace tt {

namespace {

void checkTableName(const std::string& name)
{
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find('\0') != std::string::npos)
        throw Error(messages::invalidTableName(name));
}

DiskFile openLocked(const std::string& name, const std::string& path, Access access, Sharing sharing)
{
    DiskFile file;
    const bool opened = access == Access::ReadWrite ? file.openExisting(path, true)
                        : sharing == Sharing::Exclusive ? file.openForExclusiveLock(path)
                                                        : file.openExisting(path, false);
    if (!opened) {
        if (file.missing())
            throw Error(messages::noSuchTable(name, path));
        if (file.busy())
            throw Error(messages::tableInUse(name, path));
        throw Error(messages::cannotOpenTable(name, path, file.failure()));
    }
    if (!file.tryLock(sharing == Sharing::Exclusive ? LockKind::Exclusive : LockKind::Shared)) {
        if (file.busy())
            throw Error(messages::tableInUse(name, path));
        throw Error(messages::cannotLockTable(name, path, file.failure()));
    }
    return file;
}

// The table's fields and records from the bytes of its file. The record
// count of the header is believed only as far as the file has whole
// records for it. Answers how many bytes the records end at, and leaves
// the content's bytes to the caller.
DbfContent layoutOf(std::string_view bytes, const std::string& tableLabel, std::size_t& used)
{
    const DbfLayout layout = parseDbfHeader(bytes, tableLabel);
    const std::size_t present = (bytes.size() - layout.headerLength) / layout.recordLength;
    const std::size_t records = layout.headerRecordCount < present ? layout.headerRecordCount : present;
    DbfContent content;
    content.family = layout.family;
    content.fields = layout.fields;
    content.recordLength = layout.recordLength;
    content.header = std::string(bytes.substr(0, layout.headerLength));
    content.recordsStart = layout.headerLength;
    used = layout.headerLength + records * layout.recordLength;  // what follows the records goes
    return content;
}

DbfContent contentOf(ByteBuffer bytes, const std::string& tableLabel)
{
    std::size_t used = 0;
    DbfContent content = layoutOf(bytes, tableLabel, used);
    bytes.resize(used);
    content.records = std::move(bytes);
    return content;
}

DbfContent contentOf(MappedBytes bytes, const std::string& tableLabel)
{
    std::size_t used = 0;
    DbfContent content = layoutOf(bytes.view(), tableLabel, used);
    bytes.keepFirst(used);
    content.mapped = std::move(bytes);
    return content;
}

// From this size on, a table opened for reading is mapped rather than
// read (a small one costs the same either way, and stays as it was).
constexpr std::uint64_t kMappedFrom = 1u << 20;

std::unique_ptr<Table> readTable(const std::string& name, const std::string& path, DiskFile file, Access access)
{
    const std::string label = name + " (" + path + ")";
    const auto cannotRead = [&] { return Error(messages::cannotReadTable(label, file.failure())); };
    MappedBytes mapped;
    if (access == Access::ReadOnly && !file.mapForReading(mapped, kMappedFrom))
        throw cannotRead();
    if (mapped)
        return std::make_unique<DbfTable>(name, path, contentOf(std::move(mapped), label), std::move(file), access);
    ByteBuffer bytes;
    if (!file.readAll(bytes))
        throw cannotRead();
    return std::make_unique<DbfTable>(name, path, contentOf(std::move(bytes), label), std::move(file), access);
}

}  // namespace

DbfTableStore::DbfTableStore(std::string folder) : folder_(std::move(folder)) {}

void DbfTableStore::removeTableFiles(const std::string& name)
{
    checkTableName(name);
    for (const char* extension : {".DBF", ".MDX"})
        if (const auto path = findFile(folder_, name + extension))
            removeFile(*path);
}

void DbfTableStore::createTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    buildTable(name, fields)->commit();
}

std::unique_ptr<NewTable> DbfTableStore::buildTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    checkTableName(name);
    return std::make_unique<DbfNewTable>(name, folder_, fieldsFromDefs(fields, name));
}

std::unique_ptr<Table> DbfTableStore::open(const std::string& name, Access access, Sharing sharing)
{
    checkTableName(name);
    const std::string fileName = name + ".DBF";
    const auto found = findFile(folder_, fileName);
    if (!found)
        throw Error(messages::noSuchTable(name, joinPath(folder_, fileName)));
    return readTable(name, *found, openLocked(name, *found, access, sharing), access);
}

std::optional<std::size_t> DbfTableStore::storedRecordCount(const std::string& name) const
{
    const auto found = findFile(folder_, name + ".DBF");
    if (!found)
        return std::nullopt;
    return headerRecordCountOf(*found);
}

std::unique_ptr<Table> tableFromBytes(const std::string& name, ByteBuffer bytes)
{
    DbfContent content = contentOf(std::move(bytes), name);
    return std::make_unique<DbfTable>(name, std::string(), std::move(content), DiskFile(), Access::ReadOnly);
}

std::unique_ptr<Table> openTableFileUnlocked(const std::string& name, const std::string& path)
{
    DiskFile file;
    if (!file.openExisting(path, false))
        throw Error(messages::cannotOpenTable(name, path, file.failure()));
    return readTable(name, path, std::move(file), Access::ReadOnly);
}

}  // namespace tt
