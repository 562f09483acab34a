#include "run/run_state.h"

#include "gepa/gepa_files.h"
#include "run/messages.h"

namespace tt {

std::string summaryText(const TableSummary& table)
{
    const bool lines = table.table == GepaHorario::kFile.upperName;  // the timetable counts its lines
    return table.table + ": " +
           countOf(table.records, lines ? messages::kLine : messages::kRecord, lines ? messages::kLines : messages::kRecords);
}

}  // namespace tt
