/*
 * Holds one dBase table in memory, either read from a file or built from its fields alone, with a
 * cursor current_ over stored record positions that passes over records flagged deleted. Reads go
 * through currentValue, which finds the field by name and hands its bytes to the value readers;
 * setters need a writable table. append and edit begin an edit, and post or any cursor move ends
 * it. makeFinal freezes a leading run of records so they can be written out; append then throws.
 * close writes a changed, writable table back through its locked file and then releases the file;
 * a table built in memory is left as it is.
 */
#include "dbase/dbf_table.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "dbase/dbf_values.h"
#include "text/bytes.h"
#include "text/error.h"
#include "dbase/messages.h"

namespace tt {

namespace {

constexpr char kDeletedFlag = '*';

}  // namespace

DbfTable::DbfTable(std::string name, std::string path, DbfContent content, DiskFile file, Access access)
    : name_(std::move(name)),
      path_(std::move(path)),
      content_(std::move(content)),
      file_(std::move(file)),
      readOnly_(access == Access::ReadOnly)
{
    // Bytes past the last whole record are not counted: 121 bytes at a record length of 40 give 3
    // records.
    storedRecords_ = (content_.stored().size() - content_.recordsStart) / content_.recordLength;
    // The cursor starts on the first live record, or at the end when every record is deleted.
    current_ = firstLiveFrom(0);
}

DbfTable::DbfTable(std::string name, std::vector<DbfField> fields)
    : name_(std::move(name)), inMemory_(true), liveRecords_(0)
{
    content_.fields = std::move(fields);
    // One byte for the deletion flag plus the widths. liveRecords_ starts at 0, so recordCount
    // never scans an empty built table.
    content_.recordLength = 1;
    for (const DbfField& field : content_.fields)
        content_.recordLength += field.width;
}

DbfTable::~DbfTable()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; close() explicitly to hear of it.
    }
}

void DbfTable::throwError(const std::string& fault) const
{
    throw Error(messages::tableFault(name_, fault));
}

std::size_t DbfTable::recordCount() const
{
    // The live count is found by one scan of the deletion flags and cached; append and dropRecords
    // keep the cache up to date.
    if (!liveRecords_) {
        requireOpen();  // a closed table may no longer hold its records
        std::size_t live = 0;
        const std::size_t stored = storedRecords();
        for (std::size_t record = 0; record < stored; ++record)
            live += isDeleted(record) ? 0 : 1;
        liveRecords_ = live;
    }
    return *liveRecords_;
}

bool DbfTable::isDeleted(std::size_t record) const
{
    // A record is deleted only when its first byte is '*'; any other byte counts as live.
    return content_.stored()[recordOffset(record)] == kDeletedFlag;
}

std::size_t DbfTable::firstLiveFrom(std::size_t record) const
{
    const std::size_t stored = storedRecords();
    while (record < stored && isDeleted(record))
        ++record;
    return record;
}

const DbfField* DbfTable::findField(std::string_view field) const
{
    // Callers mostly name the fields in their order, so the search starts
    // after the field found last.
    const std::vector<DbfField>& fields = content_.fields;
    const std::size_t count = fields.size();
    for (std::size_t step = 0; step < count; ++step) {
        // Example: after field 0 is found, lastField_ is 1 and a lookup of field 1 matches on its
        // first step. The modulo wraps lastField_ when it equals count. With no fields the loop
        // never runs, so there is no division by zero.
        const std::size_t index = (lastField_ + step) % count;
        const std::string& name = fields[index].name;
        if (name.size() == field.size() && equalsIgnoringAsciiCase(name, field)) {
            lastField_ = index + 1;
            return &fields[index];
        }
    }
    return nullptr;
}

bool DbfTable::hasField(std::string_view field) const
{
    return findField(field) != nullptr;
}

void DbfTable::requireOpen() const
{
    if (closed_)
        throwError(messages::kClosed);
}

void DbfTable::throwNotWritable() const
{
    requireOpen();
    throwError(messages::kReadOnly);
}

void DbfTable::throwNotCurrent() const
{
    requireOpen();
    throwError(messages::kNoCurrentRecord);
}

void DbfTable::reserve(std::size_t records)
{
    if (readOnly_)
        return;  // nothing to append; and the records must not move under the texts given out
    if (countFinal_)
        throwFinal();
    // Room is added for this many records beyond the bytes already held.
    content_.records.reserve(content_.records.size() + records * content_.recordLength);
}

void DbfTable::append()
{
    requireWritable();
    if (countFinal_)
        throwFinal();
    // The header keeps the count in 32 bits, and fileHeader casts it to that size.
    if (storedRecords() >= std::numeric_limits<std::uint32_t>::max())
        throwError(messages::kNoMoreRecords);
    // The new record is all blanks; a blank deletion flag marks it live.
    content_.records.append(content_.recordLength, ' ');
    // The count is taken, and cached if it was not, before storedRecords_ is raised, so adding one
    // includes the new record.
    liveRecords_ = recordCount() + 1;
    current_ = storedRecords_++;
    editing_ = true;
    changed_ = true;
}

void DbfTable::edit()
{
    requireWritable();
    currentRecord();  // there is one
    // Records before finalRecords_ may already be written to disk, so they can no longer change.
    if (current_ < finalRecords_)
        throwFinal();
    editing_ = true;
    changed_ = true;
}

void DbfTable::makeFinal(std::size_t records)
{
    requireWritable();
    if (records > storedRecords())
        throwError(messages::noRecordNumber(records));
    if (editing_ && current_ < records)
        throwFinal();
    countFinal_ = true;
    // Final records only grow: with 100 already final, makeFinal(50) keeps 100.
    finalRecords_ = std::max(finalRecords_, records);
}

void DbfTable::throwFinal() const
{
    throwError(messages::kBeingSaved);
}

void DbfTable::post()
{
    requireOpen();
    editing_ = false;
}

void DbfTable::throwNotEditing(const DbfField& field) const
{
    throwError(messages::noRecordInEdit(field.name));
}

std::size_t DbfTable::fieldIndex(std::string_view name) const
{
    const DbfField* found = findField(name);
    if (found == nullptr)
        throwError(messages::lacksField(name));
    // The field's index is its distance from the start of the fields vector.
    return static_cast<std::size_t>(found - content_.fields.data());
}

std::string_view DbfTable::recordAt(std::size_t position) const
{
    requireOpen();
    if (position >= storedRecords())
        throwError(messages::noRecordNumber(position + 1));
    return content_.stored().substr(recordOffset(position), content_.recordLength);
}

void DbfTable::setString(std::string_view field, std::string_view value)
{
    requireWritable();
    const DbfField& found = fieldAt(fieldIndex(field));
    writeText(placeOf(found), editableRecord(found) + found.offset, value);
}

void DbfTable::setBoolean(std::string_view field, bool value)
{
    requireWritable();
    const DbfField& found = fieldAt(fieldIndex(field));
    writeBoolean(placeOf(found), editableRecord(found) + found.offset, value);
}

void DbfTable::setFloat(std::string_view field, double value)
{
    requireWritable();
    const DbfField& found = fieldAt(fieldIndex(field));
    writeFloat(placeOf(found), editableRecord(found) + found.offset, value);
}

DbfTable::FieldValue DbfTable::currentValue(std::string_view field) const
{
    requireOpen();
    const DbfField& found = fieldAt(fieldIndex(field));
    // The field lies within the record, as the header was checked.
    return {placeOf(found), currentRecord().substr(found.offset, found.width)};
}

std::string DbfTable::getString(std::string_view field) const
{
    const FieldValue value = currentValue(field);
    return readText(value.place, value.bytes);
}

std::int32_t DbfTable::getInteger(std::string_view field) const
{
    const FieldValue value = currentValue(field);
    return readInteger(value.place, value.bytes);
}

double DbfTable::getFloat(std::string_view field) const
{
    const FieldValue value = currentValue(field);
    return readFloat(value.place, value.bytes);
}

void DbfTable::first()
{
    requireOpen();
    editing_ = false;
    current_ = firstLiveFrom(0);
}

void DbfTable::next()
{
    requireOpen();
    editing_ = false;
    // At the end the cursor stays where it is, so repeated calls never pass the stored count.
    if (current_ < storedRecords())
        current_ = firstLiveFrom(current_ + 1);
}

bool DbfTable::atEnd() const
{
    requireOpen();
    return current_ >= storedRecords();
}

void DbfTable::moveTo(std::size_t position)
{
    requireOpen();
    if (position >= storedRecords())
        throwError(messages::noRecordNumber(position + 1));
    editing_ = false;
    current_ = position;
}

std::string_view DbfTable::recordImage() const
{
    // The deletion-flag byte is left out.
    return currentRecord().substr(1);
}

std::string DbfTable::recordLayout() const
{
    return layoutText(content_.family, content_.fields);
}

bool DbfTable::locate(std::string_view field, std::string_view value)
{
    requireOpen();
    editing_ = false;
    const DbfField& found = fieldAt(fieldIndex(field));
    const FieldPlace place = placeOf(found);
    const std::string_view records = content_.stored();
    const std::size_t stored = storedRecords();
    // The search always starts at record 0, not at the cursor. When nothing matches, the cursor is
    // not moved.
    for (std::size_t record = 0; record < stored; ++record) {
        if (isDeleted(record))
            continue;
        if (textEquals(place, records.substr(recordOffset(record) + found.offset, found.width), value)) {
            current_ = record;
            return true;
        }
    }
    return false;
}

std::string DbfTable::fileHeader() const
{
    const auto count = static_cast<std::uint32_t>(storedRecords());
    // A built table gets a new header; a table read from a file keeps its own header, with only
    // the date and count refreshed.
    if (content_.header.empty())
        return makeDbfHeader(content_.fields, content_.recordLength, count, today());
    std::string header = content_.header;
    stampDbfHeader(header, count, today());
    return header;
}

void DbfTable::writeBack()
{
    if (!file_.rewrite({fileHeader(), recordBytes(), kFileEnd}) || !file_.sync())
        throw Error(messages::cannotSaveTable(name_, path_, file_.failure()));
}

void DbfTable::dropRecords()
{
    // Swapping with an empty buffer frees the memory, which clear() would keep.
    ByteBuffer().swap(content_.records);
    content_.mapped.reset();
    content_.recordsStart = 0;
    storedRecords_ = current_ = 0;
    liveRecords_ = 0;
    editing_ = false;
    // Marked closed, so reads that call requireOpen throw, and close returns early.
    closed_ = true;
}

void DbfTable::close()
{
    editing_ = false;
    // A second close, and the one in the destructor, return here. A table built in memory is never
    // marked closed.
    if (closed_ || inMemory_)
        return;
    closed_ = true;
    // A mapped file goes with its handle: on Windows a mapping keeps the
    // file in use. Its texts were valid while the table was open.
    content_.mapped.reset();
    // The file, and with it the lock, goes even when writing fails.
    struct FileCloser {
        DiskFile& file;
        ~FileCloser() { file.close(); }
    } closer{file_};
    if (changed_ && !readOnly_) {
        // Cleared before writing, so that a failed write is not tried again.
        changed_ = false;
        writeBack();
    }
}

}  // namespace tt
