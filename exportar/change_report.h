#pragma once
// What exportar changes in the working folder, told in the run's report:
// per table, the records added, removed and changed by key code; and a
// warning when most of the teachers, groups or subjects in place would be
// gone, which mostly means the wrong school's folder was chosen.
#include <optional>
#include <string>
#include <vector>

#include "exportar/table_changes.h"
#include "run/run_report.h"

namespace tt {

// The fields that identify a record of a table that exportar writes, and
// those whose values count; nothing for another table.
std::optional<ComparedFields> comparedFieldsOf(const std::string& table, const std::vector<FieldDef>& fields);

// Whether the new tables are in place (exportar) or only checked
// (comprobar), and, once in place, the backup that keeps the old ones.
struct ChangedSet {
    bool written = false;
    std::string backupName;  // empty while there is no backup to name
};

// The warning first, when there is one, then a note per table that
// changes, in the order the tables were built.
void reportChanges(RunReport& report, const std::vector<TableChanges>& tables, const ChangedSet& set);

}  // namespace tt
