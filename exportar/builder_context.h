#pragma once
// What every table builder of exportar works with.
#include "exportar/input_read_ahead.h"
#include "exportar/table_changes.h"
#include "run/run_state.h"
#include "run/user_interface.h"
#include "dbase/table_store.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace tt {

struct BuilderContext {
    std::string folder;  // the folder of the GEPA files, as chosen
    TableStore& store;
    UserInterface& ui;
    RunState& state;
    // Records of the tables that the run replaces, as they stood before.
    std::map<std::string, std::size_t> recordsBefore = {};
    // The fields compared with the table each build replaces, by table.
    std::map<std::string, ComparedFields> compared = {};
    // What each table written changes in the one it replaces, in the
    // order they were written.
    std::vector<TableChanges> changes = {};
    // Input files of the later builders, read meanwhile.
    InputReadAhead readAhead = {};
};

}  // namespace tt
