#pragma once
// A table built in memory that replaces the table file of its name on
// commit(). From the start it holds a temporary file in the table's
// folder (so that a missing folder fails at once), locked so that a later
// run can tell it from one that a killed run left behind, and an exclusive
// lock on the old table file, if there is one. A large table whose
// records are told final as they are built is written to the temporary
// file meanwhile, on a thread of its own.
#include <optional>
#include <string>
#include <vector>

#include "dbase/background_write.h"
#include "platform/run_interruption.h"
#include "dbase/dbf_table.h"
#include "platform/disk_file.h"
#include "dbase/table_store.h"

namespace tt {

class DbfNewTable : public NewTable {
public:
    DbfNewTable(std::string name, std::string folder, std::vector<DbfField> fields);

    Table& table() override { return table_; }
    // Writes the temporary file, with the old table's permission bits, and
    // syncs it.
    void stage() override;
    std::unique_ptr<Table> openStaged() override;
    std::string stagedFile() const override;
    std::string targetFile() const override;
    // Releases the lock, renames the staged file over NAME.DBF (the
    // existing file of that name in any letter case) and deletes NAME.MDX.
    void commit() override;
    std::unique_ptr<Table> replacedTable() override;
    // Stages the table first: the comparison is made once, with the bytes
    // that are staged.
    bool replacesSameTable() override;
    void dropBuiltRecords() override;
    void handOver() override;
    // A large table's final records are written to the temporary file on
    // a thread of its own, a block at a time, as they become final.
    void recordsFinal(std::size_t records) override;

private:
    // The temporary file, deleted on destruction unless it was renamed.
    struct TemporaryFile {
        std::string path;
        DiskFile file;
        bool renamed = false;
        std::optional<RemovedOnInterruption> removedOnInterruption;
        TemporaryFile() = default;
        TemporaryFile(const TemporaryFile&) = delete;
        TemporaryFile& operator=(const TemporaryFile&) = delete;
        ~TemporaryFile();
    };

    void createTemporaryFile();
    void lockOldTable();
    void removeOldIndex();
    bool writeRest();

    std::string name_;
    std::string folder_;
    TemporaryFile temporary_;
    DiskFile oldTable_;
    DbfTable table_;
    bool staged_ = false;
    bool committed_ = false;
    bool sameAsReplaced_ = false;
    // The final records written ahead: the header (made when the first
    // were told final, as their number no longer changes) and the records
    // given to the writer so far. Last, so that the writer stops before
    // the file and the records it writes go.
    std::string headerAhead_;
    std::size_t recordsAhead_ = 0;
    std::optional<BackgroundWrite> writeAhead_;
};

// The table NAME.DBF of `folder` opened and locked for its replacement,
// so that no other program uses it meanwhile; a closed file when there is
// none. Throws tt::Error when another program holds it.
DiskFile lockTableForReplacement(const std::string& name, const std::string& folder);

// The table that `lockedTable` (from lockTableForReplacement) holds, read
// whole through that lock; nothing when it holds none.
std::unique_ptr<Table> readTableForReplacement(const std::string& name, const std::string& folder,
                                              DiskFile& lockedTable);

// Whether the file that `lockedTable` holds is the file of `table`, byte
// for byte apart from the date of last change in its header.
bool holdsSameTable(DiskFile& lockedTable, const DbfTable& table);

// The error of a table that cannot be created in `folder`, and why.
[[noreturn]] void throwCannotCreateTable(const std::string& name, const std::string& folder,
                                         const std::string& reason);

}  // namespace tt
