#include "dbase/check_only_table_store.h"

#include "platform/paths.h"
#include "dbase/dbf_layout.h"
#include "dbase/dbf_new_table.h"
#include "dbase/dbf_table.h"
#include "dbase/dbf_table_store.h"
#include "dbase/messages.h"

namespace tt {

// A table built in memory, holding the old table's lock as a real build
// would; commit() hands the bytes of its file to the store.
class CheckOnlyTableStore::CheckedTable : public NewTable {
public:
    CheckedTable(CheckOnlyTableStore& store, const std::string& name, std::vector<DbfField> fields)
        : store_(store), oldTable_(lockTableForReplacement(name, store.folder())), table_(name, std::move(fields))
    {
    }

    Table& table() override { return table_; }
    void stage() override
    {
        table_.post();
        bytes_ = ByteBuffer(table_.fileHeader());
        bytes_ += table_.recordBytes();
        bytes_ += DbfTable::kFileEnd;
    }
    std::unique_ptr<Table> openStaged() override
    {
        stage();
        return tableFromBytes(table_.name(), bytes_);
    }
    // It waits in no file, and replaces none.
    std::string stagedFile() const override { return {}; }
    std::string targetFile() const override { return {}; }
    void commit() override
    {
        stage();
        store_.built_[table_.name()] = std::move(bytes_);
    }
    std::unique_ptr<Table> replacedTable() override
    {
        return readTableForReplacement(table_.name(), store_.folder(), oldTable_);
    }
    bool replacesSameTable() override { return holdsSameTable(oldTable_, table_); }
    void recordsFinal(std::size_t records) override { table_.makeFinal(records); }
    // Nothing is put in place by anyone: the same as commit().
    void handOver() override { commit(); }

private:
    CheckOnlyTableStore& store_;
    DiskFile oldTable_;
    DbfTable table_;
    ByteBuffer bytes_;  // the table as its file would hold it
};

void CheckOnlyTableStore::removeTableFiles(const std::string&) {}

void CheckOnlyTableStore::createTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    buildTable(name, fields)->commit();
}

std::unique_ptr<NewTable> CheckOnlyTableStore::buildTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    if (!folderExists(withSeparator(folder())))
        throwCannotCreateTable(name, folder(), messages::kFolderMissingReason);
    return std::make_unique<CheckedTable>(*this, name, fieldsFromDefs(fields, name));
}

std::unique_ptr<Table> CheckOnlyTableStore::open(const std::string& name, Access, Sharing sharing)
{
    const auto built = built_.find(name);
    if (built != built_.end())
        return tableFromBytes(name, built->second);
    return tables_.open(name, Access::ReadOnly, sharing);
}

}  // namespace tt
