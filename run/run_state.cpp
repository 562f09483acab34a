#include "run/run_state.h"

#include "gepa/gepa_files.h"

namespace tt {

std::string summaryText(const TableSummary& table)
{
    const bool lines = table.table == GepaHorario::kFile.upperName;  // the timetable counts its lines
    return table.table + ": " +
           countOf(table.records, lines ? "l\xEDnea" : "registro", lines ? "l\xEDneas" : "registros");
}

}  // namespace tt
