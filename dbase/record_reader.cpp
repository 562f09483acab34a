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

void RecordReader::add(std::string_view name)
{
    fields_.push_back(&table_.fieldAt(table_.fieldIndex(name)));
    texts_.emplace_back();
}

std::string_view RecordReader::bytesOf(const DbfField& field) const
{
    // The field lies within the record, as the header was checked.
    return table_.currentRecord().substr(field.offset, field.width);
}

std::string_view RecordReader::getText(std::size_t field) const
{
    const DbfField& found = *fields_.at(field);
    const std::string_view bytes = bytesOf(found);
    if (const auto text = textInPlace(table_.placeOf(found), bytes))
        return *text;
    return texts_[field] = readText(table_.placeOf(found), bytes);
}

bool RecordReader::getTexts(std::span<std::string_view> texts) const
{
    const char* const record = table_.currentRecord().data();
    bool stayValid = table_.recordsStayInPlace();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const DbfField& field = *fields_[i];
        const std::string_view bytes(record + field.offset, field.width);
        if (field.type == 'C') {
            texts[i] = withoutPadding(bytes);
        } else if (const auto text = textInPlace(table_.placeOf(field), bytes)) {
            texts[i] = *text;
        } else {
            texts[i] = getText(i);
            stayValid = false;
        }
    }
    return stayValid;
}

std::int32_t RecordReader::getInteger(std::size_t field) const
{
    const DbfField& found = *fields_.at(field);
    return readInteger(table_.placeOf(found), bytesOf(found));
}

double RecordReader::getFloat(std::size_t field) const
{
    const DbfField& found = *fields_.at(field);
    return readFloat(table_.placeOf(found), bytesOf(found));
}

}  // namespace tt
