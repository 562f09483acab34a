#include "run/staging_table_store.h"

#include <algorithm>

#include "platform/run_interruption.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

// What a builder holds: its commit() stages the table in the store, and
// dropping it unstaged drops the table.
class StagingTableStore::StagedTable : public NewTable {
public:
    StagedTable(StagingTableStore& store, NewTable& table) : store_(store), table_(table) {}
    ~StagedTable() override
    {
        if (!staged_)
            store_.drop(&table_);
    }

    Table& table() override { return table_.table(); }
    void stage() override { table_.stage(); }
    std::unique_ptr<Table> openStaged() override { return table_.openStaged(); }
    std::string stagedFile() const override { return table_.stagedFile(); }
    std::string targetFile() const override { return table_.targetFile(); }
    std::unique_ptr<Table> replacedTable() override { return table_.replacedTable(); }
    bool replacesSameTable() override { return table_.replacesSameTable(); }
    void dropBuiltRecords() override { table_.dropBuiltRecords(); }
    void recordsFinal(std::size_t records) override { table_.recordsFinal(records); }
    void handOver() override { table_.handOver(); }
    void commit() override
    {
        table_.stage();
        // From here on the table is read from its staged file: a large one
        // does not stay in memory while the next ones are built.
        table_.dropBuiltRecords();
        for (Entry& entry : store_.entries_)
            entry.staged = entry.staged || entry.table.get() == &table_;
        staged_ = true;
    }

private:
    StagingTableStore& store_;
    NewTable& table_;
    bool staged_ = false;
};

void StagingTableStore::removeTableFiles(const std::string& name)
{
    if (stagedEntry(name) != nullptr)
        throw Error(messages::tableHalfSaved(name));
    tables_.removeTableFiles(name);
}

void StagingTableStore::createTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    buildTable(name, fields)->commit();
}

std::unique_ptr<NewTable> StagingTableStore::buildTable(const std::string& name, const std::vector<FieldDef>& fields)
{
    // A second build of a table replaces the first one's stage.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.staged && entry.name == name; });
    entries_.push_back({name, tables_.buildTable(name, fields)});
    return std::make_unique<StagedTable>(*this, *entries_.back().table);
}

std::unique_ptr<Table> StagingTableStore::open(const std::string& name, Access access, Sharing sharing)
{
    if (Entry* entry = stagedEntry(name)) {
        if (access == Access::ReadWrite)
            throw Error(messages::tableHalfSaved(name));
        return entry->table->openStaged();
    }
    return tables_.open(name, access, sharing);
}

std::string StagingTableStore::commitAll(const BackupOrigin& origin)
{
    const InterruptionHold hold;
    std::vector<StagedReplacement> plan;
    for (const Entry& entry : entries_)
        if (entry.staged) {
            entry.table->stage();
            plan.push_back(
                {entry.table->stagedFile(), entry.table->targetFile(), entry.table->replacesSameTable()});
        }
    if (plan.empty())
        return {};
    std::string backup = commitKeepingBackup(folder(), plan, origin, [&] {
        for (Entry& entry : entries_)
            if (entry.staged)
                entry.table->handOver();
    });
    entries_.clear();
    return backup;
}

StagingTableStore::Entry* StagingTableStore::stagedEntry(const std::string& name)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.staged && entry.name == name; });
    return found == entries_.end() ? nullptr : &*found;
}

void StagingTableStore::drop(const NewTable* table)
{
    std::erase_if(entries_, [&](const Entry& entry) { return entry.table.get() == table; });
}

}  // namespace tt
