/*
 * Reads chosen fields of a DbfTable's current record by their place in the list the reader was
 * built with. Construction resolves each name once into its offset, width, type and field, adding
 * up the widths; each read then slices the record at that offset. Text and plain whole numbers
 * come back as views into the record's bytes through textOf, and other values are converted by
 * readText and kept in texts_, which is why those views last only until the same field is read
 * again.
 */
#include "dbase/record_reader.h"

#include "dbase/dbf_table.h"
#include "dbase/dbf_values.h"
#include "text/error.h"
#include "dbase/messages.h"

namespace tt {

namespace {

// Every table of this room's stores is one.
const DbfTable& dbfTableOf(const Table& table)
{
    // A failed dynamic_cast on a pointer gives null rather than throwing, so any other kind of
    // Table turns into the store's own error here.
    const auto* dbf = dynamic_cast<const DbfTable*>(&table);
    if (dbf == nullptr)
        throw Error(messages::tableFault(table.name(), messages::kNotOurTable));
    return *dbf;
}

}  // namespace

RecordReader::RecordReader(const Table& table, std::initializer_list<std::string_view> fields)
    : table_(dbfTableOf(table))
{
    for (const std::string_view name : fields)
        add(name);
}

RecordReader::RecordReader(const Table& table, std::span<const std::string> fields) : table_(dbfTableOf(table))
{
    for (const std::string& name : fields)
        add(name);
}

RecordReader::RecordReader(const Table& table, std::span<const std::string_view> fields) : table_(dbfTableOf(table))
{
    for (const std::string_view name : fields)
        add(name);
}

void RecordReader::add(std::string_view name)
{
    // Naming a field twice adds it twice; each entry is then read on its own.
    const DbfField& field = table_.fieldAt(table_.fieldIndex(name));
    fields_.push_back({field.offset, field.width, field.type, &field});
    widths_ += field.width;
    // One empty string per field keeps texts_ as long as fields_, so convertedText can store at
    // index i.
    texts_.emplace_back();
}

// Read for every field of every record: text, and whole numbers as dBase
// writes them, inline; the rest in a call of its own.
inline std::string_view RecordReader::textOf(std::size_t i, std::string_view bytes, bool& inPlace) const
{
    const Field& field = fields_[i];
    if (field.type == 'C')
        return withoutPadding(bytes);  // as textInPlace, without making the field's place
    // Numbers that are not plain whole digits, blank numbers included, fall through to
    // convertedText.
    if (const auto text = textInPlace(table_.placeOf(*field.field), bytes))
        return *text;
    // Only ever cleared: the caller starts it true or at recordsStayInPlace, and one converted
    // field turns the whole answer false.
    inPlace = false;
    return convertedText(i, bytes);
}

std::string_view RecordReader::convertedText(std::size_t i, std::string_view bytes) const
{
    // Assigns into texts_[i] and returns a view of that string, valid until this field is
    // converted again.
    return texts_[i] = readText(table_.placeOf(*fields_[i].field), bytes);
}

std::string_view RecordReader::getText(std::size_t field) const
{
    const Field& found = fields_.at(field);
    bool inPlace = true;
    // The field lies within the record, as the header was checked.
    return textOf(field, std::string_view(table_.currentRecord().data() + found.offset, found.width), inPlace);
}

bool RecordReader::getTexts(std::span<std::string_view> texts) const
{
    const char* const record = table_.currentRecord().data();
    // Example: with records that stay in place and three text fields the answer stays true; a date
    // field among them is converted into texts_ and makes it false.
    bool stayValid = table_.recordsStayInPlace();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = fields_[i];
        texts[i] = textOf(i, std::string_view(record + field.offset, field.width), stayValid);
    }
    return stayValid;
}

void RecordReader::copyFieldBytes(char* to) const
{
    const char* const record = table_.currentRecord().data();
    for (const Field& field : fields_) {
        // The fields are packed in the order named, widths_ bytes in all, which is how
        // getTexts(fieldBytes, ...) slices them.
        copyBytes(to, record + field.offset, field.width);
        to += field.width;
    }
}

void RecordReader::getTexts(std::string_view fieldBytes, std::span<std::string_view> texts) const
{
    // Checked before slicing, since a shorter copy would make the views run past its end.
    if (fieldBytes.size() != widths_)
        throw Error(messages::tableFault(table_.name(), messages::bytesForFields(fieldBytes.size(), widths_)));
    const char* at = fieldBytes.data();
    // The answer is not returned here; the texts point into the caller's copy or into texts_.
    bool inPlace = true;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        texts[i] = textOf(i, std::string_view(at, fields_[i].width), inPlace);
        at += fields_[i].width;
    }
}

std::int32_t RecordReader::getInteger(std::size_t field) const
{
    const Field& found = fields_.at(field);
    return readInteger(table_.placeOf(*found.field),
                       std::string_view(table_.currentRecord().data() + found.offset, found.width));
}

double RecordReader::getFloat(std::size_t field) const
{
    const Field& found = fields_.at(field);
    return readFloat(table_.placeOf(*found.field),
                     std::string_view(table_.currentRecord().data() + found.offset, found.width));
}

}  // namespace tt
