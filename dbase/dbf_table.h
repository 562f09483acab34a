#pragma once
// A dBase table held in memory: its records as one block of bytes, in the
// layout of the file, with a current record. A table opened from a file
// keeps the file (and its lock) open; when opened for writing, close()
// writes the whole table back if anything was appended or edited. A table
// being built has no file: its NewTable writes it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dbase/dbf_layout.h"
#include "dbase/dbf_values.h"
#include "platform/disk_file.h"
#include "dbase/table_store.h"
#include "platform/large_buffer.h"
#include "platform/mapped_bytes.h"

namespace tt {

struct DbfContent {
    DbfFamily family = DbfFamily::Level3;
    std::vector<DbfField> fields;
    std::size_t recordLength = 0;
    std::string header;   // as read from the file; empty for a new table
    // Whole records, deletion flag first, from recordsStart on. A table read
    // from a file keeps the file's bytes here as read, header included, so
    // that loading a large table copies nothing.
    ByteBuffer records;
    // Or, for a large table opened for reading, the file's bytes mapped
    // (then `records` stays empty).
    MappedBytes mapped;
    std::size_t recordsStart = 0;

    // The bytes the records are read from, whichever holds them.
    std::string_view stored() const { return mapped ? mapped.view() : std::string_view(records); }
};

class DbfTable final : public Table {
public:
    // A table read from a file, which stays open (and locked) until close().
    DbfTable(std::string name, std::string path, DbfContent content, DiskFile file, Access access);
    // A new empty table in memory.
    DbfTable(std::string name, std::vector<DbfField> fields);
    ~DbfTable() override;

    const std::string& name() const override { return name_; }
    std::size_t recordCount() const override;
    bool hasField(std::string_view field) const override;

    void reserve(std::size_t records) override;
    void append() override;
    void edit() override;
    void post() override;

    void setString(std::string_view field, std::string_view value) override;
    void setBoolean(std::string_view field, bool value) override;
    void setFloat(std::string_view field, double value) override;

    std::string getString(std::string_view field) const override;
    std::int32_t getInteger(std::string_view field) const override;
    double getFloat(std::string_view field) const override;

    void first() override;
    void next() override;
    bool atEnd() const override;
    std::size_t position() const override { return current_; }
    void moveTo(std::size_t position) override;
    std::string_view recordImage() const override;
    std::string recordLayout() const override;
    bool locate(std::string_view field, std::string_view value) override;

    // The records as bytes, for the record reader and writer of this room
    // (record_reader.h, record_writer.h) and for the by-name calls above:
    // each check throws the error that a call by name throws at that point.
    //
    // The field of that name (letter case aside); throws when there is none.
    std::size_t fieldIndex(std::string_view name) const;
    const DbfField& fieldAt(std::size_t index) const { return content_.fields[index]; }
    FieldPlace placeOf(const DbfField& field) const { return {field, content_.family, name_}; }
    // The record being appended or edited, from its deletion flag on, for
    // writing `field` or fields after it.
    char* editableRecord(const DbfField& field)
    {
        requireWritable();
        if (!editing_)
            throwNotEditing(field);
        return content_.records.data() + recordOffset(current_);
    }
    // The current record, from its deletion flag on.
    std::string_view currentRecord() const
    {
        if (closed_ || current_ >= storedRecords())
            throwNotCurrent();
        return content_.stored().substr(recordOffset(current_), content_.recordLength);
    }
    // The record at a place that a walk has met (see position()).
    std::string_view recordAt(std::size_t position) const;
    // Whether the bytes of the records stay where they are, whatever record
    // becomes current, until the table closes: a table opened for reading,
    // which nothing appends to.
    bool recordsStayInPlace() const { return readOnly_; }

    void close() override;
    // A table built in memory whose file is written: its records go, and
    // it is closed, so that using it again is an error rather than a read
    // of nothing.
    void dropRecords();

    // The first `records` records are final, and so is the number of
    // records: from now on adding records, making room for more and
    // editing one of those are errors, so that another thread may read
    // their bytes (recordBytes) while the build edits the others. For a
    // table built in memory; never undone, and only ever extended.
    void makeFinal(std::size_t records);

    // The file for the table as it stands, in its parts: the header of
    // today, then the records (a view into the table), then the end-of-file
    // byte. Written in parts, the records need no copy.
    std::string fileHeader() const;
    std::string_view recordBytes() const { return content_.stored().substr(content_.recordsStart); }
    std::size_t recordLength() const { return content_.recordLength; }
    static constexpr std::string_view kFileEnd = "\x1A";

private:
    std::size_t storedRecords() const { return storedRecords_; }
    std::size_t recordOffset(std::size_t record) const
    {
        return content_.recordsStart + record * content_.recordLength;
    }
    bool isDeleted(std::size_t record) const;
    std::size_t firstLiveFrom(std::size_t record) const;
    void requireOpen() const;
    // Read for every value written: the checks inline, the errors not.
    void requireWritable() const
    {
        if (closed_ || readOnly_)
            throwNotWritable();
    }
    [[noreturn]] void throwNotWritable() const;
    [[noreturn]] void throwNotCurrent() const;
    [[noreturn]] void throwError(const std::string& fault) const;
    [[noreturn]] void throwNotEditing(const DbfField& field) const;
    const DbfField* findField(std::string_view field) const;
    // A field of the current record, how to read it and its bytes.
    struct FieldValue {
        FieldPlace place;
        std::string_view bytes;
    };
    FieldValue currentValue(std::string_view field) const;
    [[noreturn]] void throwFinal() const;
    void writeBack();

    std::string name_;
    std::string path_;
    DbfContent content_;
    DiskFile file_;
    bool readOnly_ = false;
    bool inMemory_ = false;
    bool closed_ = false;
    bool editing_ = false;
    // Set by makeFinal: the records before finalRecords_ are not edited
    // again, and none is added.
    bool countFinal_ = false;
    std::size_t finalRecords_ = 0;
    bool changed_ = false;
    std::size_t storedRecords_ = 0;  // deleted ones included; kept, not divided out on every access
    // Counted when first asked for: a walk over a large table need not wait
    // for a count it does not use.
    mutable std::optional<std::size_t> liveRecords_;
    std::size_t current_ = 0;
    mutable std::size_t lastField_ = 0;  // where the next field lookup starts
};

}  // namespace tt
