#pragma once
// The table store: the operations the builders and importar
// need of the dBase tables in the working folder. Every failure throws
// tt::Error with a Spanish text that names the table (and the field).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

enum class FieldKind { String, Logical, Integer, Float };

struct FieldDef {
    std::string name;  // at most 10 characters
    FieldKind kind;
    int width = 0;     // strings only
};

enum class Access { ReadWrite, ReadOnly };
enum class Sharing { Shared, Exclusive };

// An open table with a current record: its fields, the values of the
// current record read and set by field name, and a walk over the records.
// A builder that writes or reads many records does so through a record
// writer or reader of dBase's own (dbase/record_writer.h,
// dbase/record_reader.h), which names its fields once.
class Table {
public:
    virtual ~Table() = default;

    virtual const std::string& name() const = 0;
    virtual std::size_t recordCount() const = 0;
    // Whether the table has a field of that name, letter case aside.
    virtual bool hasField(std::string_view field) const = 0;
    // The names, types and widths of the fields, in their order, as one text.
    virtual std::string recordLayout() const = 0;

    // Room for this many more records, so that appending them does not
    // move the records again and again. Only a hint.
    virtual void reserve(std::size_t records) { (void)records; }

    // A new empty record at the end becomes current and editable.
    virtual void append() = 0;
    // The current record becomes editable.
    virtual void edit() = 0;
    // Stores the record being edited.
    virtual void post() = 0;

    // Strings longer than the field are cut to its width. A field that the
    // table lacks is an error, as is setting a field of a record that is
    // not being appended or edited.
    virtual void setString(std::string_view field, std::string_view value) = 0;
    virtual void setBoolean(std::string_view field, bool value) = 0;
    virtual void setFloat(std::string_view field, double value) = 0;

    // String fields come back without trailing blanks; a field never set
    // reads as "" or 0.
    virtual std::string getString(std::string_view field) const = 0;
    virtual std::int32_t getInteger(std::string_view field) const = 0;
    virtual double getFloat(std::string_view field) const = 0;
    // The values of the current record, all fields together, as the table's
    // file holds them. Between two tables of the same recordLayout(), equal
    // bytes mean equal values (not the other way round: a number may be
    // written in more than one way).
    virtual std::string_view recordImage() const = 0;

    // A walk over the records that are not deleted, in physical order.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool atEnd() const = 0;
    // The place of the current record among all the records of the table,
    // deleted ones included, from 0; moveTo makes the record at a place
    // that a walk has met current again.
    virtual std::size_t position() const = 0;
    virtual void moveTo(std::size_t position) = 0;
    // Makes current the first record whose field equals the value exactly
    // (letter case included) and answers true; else false.
    virtual bool locate(std::string_view field, std::string_view value) = 0;

    // Writes what was posted and releases the file and its lock.
    virtual void close() = 0;
};

// A table being built from nothing into a temporary file. stage() writes
// it there, complete and on disk, and leaves the old table as it was;
// commit() (staging first, if that was not done) puts it in place of the
// old table. Destroyed without commit(), it leaves the old table files
// exactly as they were and no temporary file behind.
class NewTable {
public:
    virtual ~NewTable() = default;
    virtual Table& table() = 0;
    virtual void stage() = 0;
    // The staged table, read back from its temporary file, as a reader
    // will see it once it is in place.
    virtual std::unique_ptr<Table> openStaged() = 0;
    // The names, in the store's folder, of the file the staged table waits
    // in and of the table file it will replace.
    virtual std::string stagedFile() const = 0;
    virtual std::string targetFile() const = 0;
    virtual void commit() = 0;
    // The table that this one replaces, as it stands, read through the
    // lock that the build holds on it; nothing when there is none. Throws
    // tt::Error when it cannot be read as a table.
    virtual std::unique_ptr<Table> replacedTable() = 0;
    // Whether the table that this one replaces is the same file, byte for
    // byte apart from the date of last change in its header: the same
    // fields and records, so that replacing it changes nothing. Read a
    // block at a time, the cheap answer for a table built again from files
    // that did not change. False when there is none or it cannot be read.
    virtual bool replacesSameTable() = 0;
    // Called once the table is staged and only its file will be read
    // again: the records built in memory may go. table() is not to be used
    // after it.
    virtual void dropBuiltRecords() {}
    // The first `records` records of table() are final and no record will
    // be added: from now on adding one, or editing one of those, is an
    // error. A store that writes may start writing them while the build
    // goes on with the rest; by default nothing happens.
    virtual void recordsFinal(std::size_t /*records*/) {}
    // Stages the table and lets go of its files for someone else to put
    // the staged file in place: it is closed and no longer removed on
    // destruction, and the old table is no longer locked.
    virtual void handOver() = 0;
};

class TableStore {
public:
    virtual ~TableStore() = default;

    // The folder that holds the tables.
    virtual const std::string& folder() const = 0;

    // Deletes NAME.DBF and then NAME.MDX, each when it exists; a failed
    // delete is ignored.
    virtual void removeTableFiles(const std::string& name) = 0;

    // Creates an empty table with exactly these fields in this order.
    virtual void createTable(const std::string& name, const std::vector<FieldDef>& fields) = 0;

    // Starts a fresh table that replaces NAME only on commit (the old
    // NAME.MDX is removed then too).
    virtual std::unique_ptr<NewTable> buildTable(const std::string& name,
                                                 const std::vector<FieldDef>& fields) = 0;

    virtual std::unique_ptr<Table> open(const std::string& name, Access access, Sharing sharing) = 0;

    // How many records the table's file says it holds, read without
    // opening or locking the table; nothing when there is no such table or
    // its header cannot be read.
    virtual std::optional<std::size_t> storedRecordCount(const std::string& name) const = 0;
};

}  // namespace tt
