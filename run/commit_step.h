#pragma once
// The short step that puts a run's staged files in place, keeping the files
// they replace as a backup (backups.h) when anything changes: the backup is made
// under a temporary name with its description, the journal is written, the
// old files move into the backup as the new ones take their place, and the
// backup takes its name. Interruptions wait until it is over; a run killed in
// it is finished by the next one (commit_journal.h). At the end, the backups
// beyond the newest kBackupsKept go.
#include <functional>
#include <string>
#include <vector>

#include "run/commit_journal.h"

namespace tt {

// For the description of the backup: which run replaced the files, and from
// where ("exportar" from the GEPA folder, "restaurar" from a backup).
struct BackupOrigin {
    std::string command;
    std::string source;
};

// Puts the staged files of `folder` in place. `handOver` is called first,
// to close whatever still holds the staged and replaced files: they are
// read to describe the backup and to tell whether anything changed.
// `restoredBackup` names a backup whose files were staged, removed once
// they are in place. Answers the name of the backup made, empty when none
// was: nothing was replaced, or every replaced file is the same as its
// replacement (see sameContent). Throws tt::Error when a step fails.
std::string commitKeepingBackup(const std::string& folder, const std::vector<StagedReplacement>& replacements,
                                const BackupOrigin& origin, const std::function<void()>& handOver,
                                const std::string& restoredBackup = {});

}  // namespace tt
