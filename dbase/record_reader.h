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
    RecordReader(const Table& table, std::span<const std::string_view> fields);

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

    // The bytes of the fields of the current record, one field's after
    // another's (fieldBytesSize() of them), copied to `to`.
    void copyFieldBytes(char* to) const;
    std::size_t fieldBytesSize() const { return widths_; }
    // getTexts of such a copy, whatever the table does meanwhile: the texts
    // are views into the copy, or kept by this reader until it reads again.
    // It reads nothing of the table, so that another thread may read copies
    // with a reader of its own.
    void getTexts(std::string_view fieldBytes, std::span<std::string_view> texts) const;

private:
    // A field where the record holds it, and how to read it.
    struct Field {
        std::size_t offset, width;
        char type;
        const DbfField* field;
    };
    void add(std::string_view name);
    // The text of field i from its bytes: a view into them, or else kept in
    // texts_[i], and then inPlace turns false.
    std::string_view textOf(std::size_t i, std::string_view bytes, bool& inPlace) const;
    std::string_view convertedText(std::size_t i, std::string_view bytes) const;

    const DbfTable& table_;
    std::vector<Field> fields_;
    std::size_t widths_ = 0;  // of all the fields
    mutable std::vector<std::string> texts_;  // getText of the fields whose text is not in the record as it stands
};

}  // namespace tt
