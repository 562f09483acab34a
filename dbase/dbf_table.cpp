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
    storedRecords_ = (content_.stored().size() - content_.recordsStart) / content_.recordLength;
    current_ = firstLiveFrom(0);
}

DbfTable::DbfTable(std::string name, std::vector<DbfField> fields)
    : name_(std::move(name)), inMemory_(true), liveRecords_(0)
{
    content_.fields = std::move(fields);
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
        const std::size_t index = (lastField_ + step) % count;
        const std::string& name = fields[index].name;
        if (name.size() == field.size() && equalsIgnoringAsciiCase(name, field)) {
            lastField_ = index + 1;
            return &fields[index];
        }
    }
    return nullptr;
}

const DbfField& DbfTable::requireField(std::string_view field) const
{
    const DbfField* found = findField(field);
    if (found == nullptr)
        throwError(messages::lacksField(field));
    return *found;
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
    content_.records.reserve(content_.records.size() + records * content_.recordLength);
}

void DbfTable::append()
{
    requireWritable();
    if (countFinal_)
        throwFinal();
    if (storedRecords() >= std::numeric_limits<std::uint32_t>::max())
        throwError(messages::kNoMoreRecords);
    content_.records.append(content_.recordLength, ' ');
    liveRecords_ = recordCount() + 1;
    current_ = storedRecords_++;
    editing_ = true;
    changed_ = true;
}

void DbfTable::edit()
{
    requireWritable();
    requireCurrent();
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

FieldHandle DbfTable::field(std::string_view name) const
{
    return FieldHandle(static_cast<std::size_t>(&requireField(name) - content_.fields.data()));
}

void DbfTable::throwNoField(FieldHandle field) const
{
    throwError(messages::noFieldNumber(field.index() + 1));
}

void DbfTable::setString(std::string_view field, std::string_view value)
{
    requireWritable();
    setString(this->field(field), value);
}

void DbfTable::setBoolean(std::string_view field, bool value)
{
    requireWritable();
    setBoolean(this->field(field), value);
}

void DbfTable::setFloat(std::string_view field, double value)
{
    requireWritable();
    setFloat(this->field(field), value);
}

std::string DbfTable::getString(std::string_view field) const
{
    requireOpen();
    return getString(this->field(field));
}

std::int32_t DbfTable::getInteger(std::string_view field) const
{
    requireOpen();
    return getInteger(this->field(field));
}

double DbfTable::getFloat(std::string_view field) const
{
    requireOpen();
    return getFloat(this->field(field));
}

void DbfTable::setString(FieldHandle field, std::string_view value)
{
    requireWritable();
    const DbfField& found = fieldOf(field);
    writeText(placeOf(found), editableBytes(found), value);
}

void DbfTable::setStrings(std::span<const FieldHandle> fields, std::span<const std::string_view> values)
{
    requireWritable();
    if (fields.empty())
        return;
    // The record and the fields found once (the record through the first
    // field, as setString finds it): a write through a char* could be
    // anywhere, so the compiler would otherwise find them again for every
    // field.
    const DbfField& first = fieldOf(fields[0]);
    char* const record = editableBytes(first) - first.offset;
    const DbfField* const all = content_.fields.data();
    const std::size_t count = content_.fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].index() >= count)
            throwNoField(fields[i]);
        const DbfField& found = all[fields[i].index()];
        // Text into a text field here, the other types in a call of their
        // own: the place that converting needs is then put together only
        // for them.
        if (found.type == 'C')
            writePaddedText(record + found.offset, found.width, values[i]);
        else
            writeConverted(found, record + found.offset, values[i]);
    }
}

void DbfTable::writeConverted(const DbfField& field, char* bytes, std::string_view value) const
{
    writeConvertedText(placeOf(field), bytes, value);
}

void DbfTable::setBoolean(FieldHandle field, bool value)
{
    requireWritable();
    const DbfField& found = fieldOf(field);
    writeBoolean(placeOf(found), editableBytes(found), value);
}

void DbfTable::setFloat(FieldHandle field, double value)
{
    requireWritable();
    const DbfField& found = fieldOf(field);
    writeFloat(placeOf(found), editableBytes(found), value);
}

void DbfTable::copyFields(std::size_t position, std::span<const FieldHandle> fields)
{
    requireWritable();
    if (fields.empty())
        return;
    if (position >= storedRecords())
        throwError(messages::noRecordNumber(position + 1));
    const DbfField& first = fieldOf(fields[0]);
    char* const record = editableBytes(first) - first.offset;
    if (position == current_)
        return;  // its own bytes already
    const char* const from = content_.records.data() + recordOffset(position);
    for (const FieldHandle field : fields) {
        const DbfField& found = fieldOf(field);
        copyBytes(record + found.offset, from + found.offset, found.width);
    }
}

std::string DbfTable::fieldBytes(std::span<const FieldHandle> fields,
                                 std::span<const std::string_view> values) const
{
    std::string bytes;
    for (const FieldHandle field : fields)
        bytes.resize(bytes.size() + fieldOf(field).width);
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DbfField& found = fieldOf(fields[i]);
        writeText(placeOf(found), bytes.data() + at, values[i]);
        at += found.width;
    }
    return bytes;
}

void DbfTable::setFieldBytes(std::span<const FieldHandle> fields, std::string_view bytes)
{
    requireWritable();
    if (fields.empty())
        return;
    // The fields found once, as setStrings finds them; checked before any
    // is written. Fields that lie one after another, as a record lays them
    // out, take their bytes in one copy.
    const DbfField* const all = content_.fields.data();
    const std::size_t count = content_.fields.size();
    std::size_t widths = 0;
    bool together = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].index() >= count)
            throwNoField(fields[i]);
        const DbfField& found = all[fields[i].index()];
        together = together && (i == 0 || found.offset == all[fields[0].index()].offset + widths);
        widths += found.width;
    }
    const DbfField& first = all[fields[0].index()];
    if (widths != bytes.size())
        throwError(messages::bytesForFields(bytes.size(), widths, first.name));
    char* const record = editableBytes(first) - first.offset;
    if (together)
        return copyBytes(record + first.offset, bytes.data(), bytes.size());
    for (const FieldHandle field : fields) {
        const DbfField& found = all[field.index()];
        copyBytes(record + found.offset, bytes.data(), found.width);
        bytes.remove_prefix(found.width);
    }
}

std::string DbfTable::getString(FieldHandle field) const
{
    requireOpen();
    const DbfField& found = fieldOf(field);
    return readText(placeOf(found), currentBytes(found));
}

std::string_view DbfTable::getText(FieldHandle field) const
{
    requireOpen();
    const DbfField& found = fieldOf(field);
    const std::string_view bytes = currentBytes(found);
    if (const auto text = textInPlace(placeOf(found), bytes))
        return *text;
    texts_.resize(content_.fields.size());
    return texts_[field.index()] = readText(placeOf(found), bytes);
}

bool DbfTable::getTexts(std::span<const FieldHandle> fields, std::span<std::string_view> texts) const
{
    // The table and the record are tested once, each field as it is read;
    // the errors, in getText's order, only when a test fails.
    const auto fail = [&] {
        requireOpen();
        for (const FieldHandle field : fields)
            fieldOf(field);  // a wrong field is told before a missing record, as getText tells it
        requireCurrent();
    };
    if (closed_ || current_ >= storedRecords())
        fail();
    // The records of a table opened for reading never move.
    bool stayValid = readOnly_;
    const char* const record = content_.stored().data() + recordOffset(current_);
    const std::size_t fieldCount = content_.fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].index() >= fieldCount)
            fail();
        const DbfField& found = content_.fields[fields[i].index()];
        const std::string_view bytes(record + found.offset, found.width);
        // A view is stored from its two words: copied whole out of the
        // optional of textInPlace, GCC 12.2 put it together on the stack in
        // two halves and read it back at once, a stall on every field.
        if (found.type == 'C') {
            texts[i] = withoutPadding(bytes);
        } else if (const auto text = textInPlace(placeOf(found), bytes)) {
            texts[i] = std::string_view(text->data(), text->size());  // in two words, as above
        } else {
            texts[i] = getText(fields[i]);
            stayValid = false;
        }
    }
    return stayValid;
}

std::int32_t DbfTable::getInteger(FieldHandle field) const
{
    requireOpen();
    const DbfField& found = fieldOf(field);
    return readInteger(placeOf(found), currentBytes(found));
}

double DbfTable::getFloat(FieldHandle field) const
{
    requireOpen();
    const DbfField& found = fieldOf(field);
    return readFloat(placeOf(found), currentBytes(found));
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
    requireCurrent();
    return content_.stored().substr(recordOffset(current_) + 1, content_.recordLength - 1);
}

std::string DbfTable::recordLayout() const
{
    return layoutText(content_.family, content_.fields);
}

bool DbfTable::locate(std::string_view field, std::string_view value)
{
    requireOpen();
    editing_ = false;
    const DbfField& found = requireField(field);
    const FieldPlace place = placeOf(found);
    const std::string_view records = content_.stored();
    const std::size_t stored = storedRecords();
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
    ByteBuffer().swap(content_.records);
    content_.mapped.reset();
    content_.recordsStart = 0;
    storedRecords_ = current_ = 0;
    liveRecords_ = 0;
    texts_.clear();
    editing_ = false;
    closed_ = true;
}

void DbfTable::close()
{
    editing_ = false;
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
        changed_ = false;
        writeBack();
    }
}

}  // namespace tt
