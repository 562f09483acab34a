/*
 * Writes chosen fields of the DbfTable record being appended or edited, by their place in the list
 * named at construction. The constructor resolves each name to its field and notes whether the
 * fields lie back to back in the record in the order named; that flag lets setFieldBytes and
 * copyFields move all of them with one copy. Text into text fields is padded inline, and every
 * other conversion goes through one out-of-line call. fieldBytes converts a row once into a packed
 * buffer that setFieldBytes can then lay into many records.
 */
#include "dbase/record_writer.h"

#include "dbase/dbf_table.h"
#include "dbase/dbf_values.h"
#include "text/error.h"
#include "dbase/messages.h"

namespace tt {

namespace {

// Every table of this room's stores is one.
DbfTable& dbfTableOf(Table& table)
{
    // A null result marks a Table of another store, reported as the store's own error.
    auto* dbf = dynamic_cast<DbfTable*>(&table);
    if (dbf == nullptr)
        throw Error(messages::tableFault(table.name(), messages::kNotOurTable));
    return *dbf;
}

// Text into any type but text, out of the loops that write text: the
// place that converting needs is then put together only for these.
[[gnu::noinline, gnu::cold]] void writeConverted(const DbfTable& table, const DbfField& field, char* bytes,
                                                 std::string_view value)
{
    writeConvertedText(table.placeOf(field), bytes, value);
}

}  // namespace

RecordWriter::RecordWriter(Table& table, std::initializer_list<std::string_view> fields)
    : table_(dbfTableOf(table))
{
    for (const std::string_view name : fields) {
        const DbfField& field = table_.fieldAt(table_.fieldIndex(name));
        // Example: fields at offset 1 (width 10) and offset 11 keep together_ true, since 11
        // equals 1 + 10; a later one at 20 after widths of 14 makes it false for good.
        together_ = together_ && (fields_.empty() || field.offset == fields_.front()->offset + widths_);
        fields_.push_back(&field);
        widths_ += field.width;
    }
}

char* RecordWriter::record()
{
    // An empty writer has no first field to check the record with, so it refuses instead of
    // editing.
    if (fields_.empty())
        throw Error(messages::tableFault(table_.name(), messages::kWriteWithoutFields));
    // The first field stands for all: the record is checked once for it and every field writes
    // through the same pointer.
    return table_.editableRecord(*fields_.front());
}

void RecordWriter::checkValueCount(std::size_t values) const
{
    if (values != fields_.size())
        throw Error(messages::tableFault(table_.name(), messages::valuesForFields(values, fields_.size())));
}

void RecordWriter::setStrings(std::span<const std::string_view> values)
{
    char* const record = this->record();
    // The record's checks run before the count's, so a record problem is reported ahead of a wrong
    // number of values.
    checkValueCount(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const DbfField& field = *fields_[i];
        // Text fields are padded here inline; other types leave the loop for the cold conversion
        // call.
        if (field.type == 'C')
            writePaddedText(record + field.offset, field.width, values[i]);
        else
            writeConverted(table_, field, record + field.offset, values[i]);
    }
}

void RecordWriter::setString(std::size_t field, std::string_view value)
{
    const DbfField& found = *fields_.at(field);
    writeText(table_.placeOf(found), table_.editableRecord(found) + found.offset, value);
}

void RecordWriter::setFloat(std::size_t field, double value)
{
    const DbfField& found = *fields_.at(field);
    writeFloat(table_.placeOf(found), table_.editableRecord(found) + found.offset, value);
}

void RecordWriter::setBoolean(std::size_t field, bool value)
{
    const DbfField& found = *fields_.at(field);
    writeBoolean(table_.placeOf(found), table_.editableRecord(found) + found.offset, value);
}

std::string RecordWriter::fieldBytes(std::span<const std::string_view> values) const
{
    checkValueCount(values.size());
    // Starts as blanks, and writeText then overwrites each field's area at the running offset
    // `at`.
    std::string bytes(widths_, ' ');
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const DbfField& field = *fields_[i];
        // A value a field refuses throws here, before any record is touched, as setStrings would
        // throw for it.
        writeText(table_.placeOf(field), bytes.data() + at, values[i]);
        at += field.width;
    }
    return bytes;
}

void RecordWriter::setFieldBytes(std::string_view bytes)
{
    char* const record = this->record();
    // record() has already thrown for an empty writer, so fields_.front() names a field here.
    if (bytes.size() != widths_)
        throw Error(messages::tableFault(table_.name(), messages::bytesForFields(bytes.size(), widths_, fields_.front()->name)));
    if (together_)
        return copyBytes(record + fields_.front()->offset, bytes.data(), bytes.size());
    for (const DbfField* field : fields_) {
        copyBytes(record + field->offset, bytes.data(), field->width);
        bytes.remove_prefix(field->width);
    }
}

void RecordWriter::copyFields(std::size_t position)
{
    char* const record = this->record();
    const char* const from = table_.recordAt(position).data();
    // The current record copied onto itself would change nothing, so it is skipped.
    if (from == record)
        return;  // its own bytes already
    if (together_)
        return copyBytes(record + fields_.front()->offset, from + fields_.front()->offset, widths_);
    // Fields apart are copied one by one, each at the same offset in both records.
    for (const DbfField* field : fields_)
        copyBytes(record + field->offset, from + field->offset, field->width);
}

}  // namespace tt
