#pragma once
// exportar, from GEPA to Vestrano: the folder test, then the table
// builders in their fixed order, then "Proceso finalizado".
#include "run/run_state.h"
#include "run/user_interface.h"
#include "dbase/table_store.h"

#include <string>

namespace tt {

// Runs exportar on the GEPA files in `folder`. Errors other than a
// missing folder or input file are thrown as tt::Error after setting
// state.estadoProceso to -1 (never left at 1); the busy indicator is
// always off when this returns or throws.
RunEnd runExportar(const std::string& folder, TableStore& store, UserInterface& ui, RunState& state);

// The same run, with the same messages, errors, report and status, that
// writes nothing anywhere: the tables are built in memory only (the
// assignments read the groups built by this run, or the working folder's
// GRUPOST when the groups file is missing).
RunEnd runCheck(const std::string& folder, TableStore& store, UserInterface& ui, RunState& state);

}  // namespace tt
