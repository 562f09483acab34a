#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/run_report.h"

namespace tt {

// A table that a run wrote, and how many records it holds.
struct TableSummary {
    std::string table;
    std::size_t records = 0;
    double seconds = 0;  // how long its builder (or the export) took
};

// "PROFT: 60 registros", "GEPA_HORARIO.TXT: 1 línea" (Windows-1252).
std::string summaryText(const TableSummary& table);

// What a run shares with the window that started it.
struct RunState {
    std::int32_t estadoProceso = 0;  // 0, 1 or -1, handed to Vestrano on close
    bool embedded = false;           // started docked by Vestrano
    std::vector<TableSummary> written;
    RunReport report;  // told after the summary of the tables written
    std::string backup;  // the backup that keeps the files the run replaced, if one was made
};

// How a run ended when no error ended it.
enum class RunEnd {
    FolderMissing,  // "No existe la carpeta" was shown
    Finished,       // "Proceso finalizado" was shown
    NoBackup,       // restaurar found no backup to put back, and said so
};

}  // namespace tt
