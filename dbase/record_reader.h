#pragma once
// Chosen fields of a table, named once, read from record after record:
// what a long walk uses instead of the table's calls by name, which look
// the field up again for every value and copy every text. It reads what
// the table's getString, getInteger and getFloat of the same fields read,
// and throws the errors that they throw; texts come as views into the
// record wherever they stand there as read.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/table_store.h"

namespace tt {

class DbfTable;
struct DbfField;

class RecordReader {
public:
    // Fields of a table of this room's stores, each of which is a DbfTable;
    // throws when the table lacks one of them, as reading it by name would.
    RecordReader(const Table& table, std::initializer_list<std::string_view> fields);
    RecordReader(const Table& table, std::span<const std::string> fields);

    std::size_t size() const { return fields_.size(); }

    // The text getString gives of a field of the current record, by its
    // place among those named. The view stays valid until the table moves
    // to another record, appends or closes, or this reader reads the field
    // again.
    std::string_view getText(std::size_t field) const;
    // getText of every field, each into its place in `texts` (as many as
    // fields); the record's checks are made once. Answers whether these
    // texts stay valid, whatever record becomes current, until the table
    // closes (read in place from a table whose records stay in place): a
    // walk may then keep them, or hand them to another thread, instead of
    // copying them.
    bool getTexts(std::span<std::string_view> texts) const;
    std::int32_t getInteger(std::size_t field) const;
    double getFloat(std::size_t field) const;

private:
    void add(std::string_view name);
    // The bytes of the field in the current record.
    std::string_view bytesOf(const DbfField& field) const;

    const DbfTable& table_;
    std::vector<const DbfField*> fields_;
    mutable std::vector<std::string> texts_;  // getText of the fields whose text is not in the record as it stands
};

}  // namespace tt
