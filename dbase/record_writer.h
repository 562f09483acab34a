#pragma once
// Chosen fields of a table, named once, written record after record: what
// a builder of a large table uses instead of the table's calls by name,
// which look the field up again for every value. It writes the bytes, and
// throws the errors, that the table's setString, setFloat and setBoolean
// of the same fields would. Besides, values converted once may be given
// to many records as bytes, and fields may take the bytes that another
// record holds.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/table_store.h"

namespace tt {

class DbfTable;
struct DbfField;

class RecordWriter {
public:
    // Fields of a table of this room's stores, each of which is a DbfTable;
    // throws when the table lacks one of them, as setting it by name would.
    RecordWriter(Table& table, std::initializer_list<std::string_view> fields);

    std::size_t size() const { return fields_.size(); }

    // The fields of the record being appended or edited, in the order
    // named, take the values, as setString of each in turn would give them
    // (as many values as fields); the record's checks are made once.
    void setStrings(std::span<const std::string_view> values);
    void setStrings(std::initializer_list<std::string_view> values)
    {
        setStrings(std::span<const std::string_view>(values.begin(), values.size()));
    }
    // One field, by its place among those named.
    void setString(std::size_t field, std::string_view value);
    void setFloat(std::size_t field, double value);
    void setBoolean(std::size_t field, bool value);

    // The bytes that setStrings(values) gives the fields, one field's after
    // another's, to be given to many records by setFieldBytes, the values
    // converted once. Throws what setStrings would for the values.
    std::string fieldBytes(std::span<const std::string_view> values) const;
    void setFieldBytes(std::string_view bytes);
    // The fields take the bytes that they hold in the record at `position`
    // (Table::position()): the values written there, as they were written.
    void copyFields(std::size_t position);

private:
    // The record being appended or edited, checked as setting the first
    // field would check it.
    char* record();
    void checkValueCount(std::size_t values) const;

    DbfTable& table_;
    std::vector<const DbfField*> fields_;
    std::size_t widths_ = 0;  // of all the fields
    bool together_ = true;    // whether the fields lie one after another, in this order
};

}  // namespace tt
