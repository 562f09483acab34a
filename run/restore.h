#pragma once
// restaurar: a backup of replaced files (backups.h) put back in its folder
// through the same staged and journaled step as the runs that replace
// files, one run at a time per folder: the files it replaces become a backup
// in turn, so that a restore can be undone, and the backup put back goes.
#include <optional>
#include <string>

#include "run/backups.h"
#include "run/run_state.h"
#include "run/user_interface.h"

namespace tt {

// Puts back the backup `name` of `folder`, or its newest backup. No backup at
// all shows "No hay copias ..." and answers RunEnd::NoBackup; an unknown
// name, a backup that is incomplete or damaged, a folder held by another run
// or a failure throw tt::Error with nothing touched. A finished restore
// lists the files put back in state.written and shows "Proceso finalizado".
RunEnd runRestore(const std::string& folder, const std::optional<std::string>& name, UserInterface& ui,
                  RunState& state);

// The backup that runRestore would put back (the named one or the newest),
// for a confirmation; nothing when there is none. Throws tt::Error for an
// unknown name.
std::optional<Backup> backupToRestore(const std::string& folder, const std::optional<std::string>& name);

}  // namespace tt
