#pragma once
// The tables of one run as one set: a table built through this store and
// committed by its builder is only staged, complete on disk beside the old
// one, and every later reader of the run sees the staged table. Only
// commitAll() puts the staged tables in place, one after another, in a
// short step that interruptions do not break into and that a journal
// lets the next run finish when the process is killed in it (see
// commit_journal.h); if the store goes away before, every old table stays
// exactly as it was and no temporary file remains.
#include <memory>
#include <string>
#include <vector>

#include "dbase/table_store.h"
#include "run/commit_step.h"

namespace tt {

class StagingTableStore : public TableStore {
public:
    explicit StagingTableStore(TableStore& tables) : tables_(tables) {}

    const std::string& folder() const override { return tables_.folder(); }
    void removeTableFiles(const std::string& name) override;
    void createTable(const std::string& name, const std::vector<FieldDef>& fields) override;
    std::unique_ptr<NewTable> buildTable(const std::string& name, const std::vector<FieldDef>& fields) override;
    std::unique_ptr<Table> open(const std::string& name, Access access, Sharing sharing) override;
    // Of the table in place, not of one staged.
    std::optional<std::size_t> storedRecordCount(const std::string& name) const override
    {
        return tables_.storedRecordCount(name);
    }

    // Puts every staged table in place, in the order they were staged, the
    // tables they replace kept as a backup (commit_step.h); answers the backup's
    // name, empty when none was made.
    std::string commitAll(const BackupOrigin& origin);

private:
    struct Entry {
        std::string name;
        std::unique_ptr<NewTable> table;
        bool staged = false;
    };
    class StagedTable;

    Entry* stagedEntry(const std::string& name);
    void drop(const NewTable* table);

    TableStore& tables_;
    std::vector<Entry> entries_;
};

}  // namespace tt
