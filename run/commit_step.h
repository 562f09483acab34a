#pragma once
// The short step that puts a run's staged files in place, keeping the files
// they replace as a copy (copias.h) when anything changes: the copy is made
// under a temporary name with its description, the journal is written, the
// old files move into the copy as the new ones take their place, and the
// copy takes its name. Interruptions wait until it is over; a run killed in
// it is finished by the next one (commit_journal.h). At the end, the copies
// beyond the newest kCopiasGuardadas go.
#include <functional>
#include <string>
#include <vector>

#include "run/commit_journal.h"

namespace tt {

// For the description of the copy: which run replaced the files, and from
// where ("exportar" from the GEPA folder, "restaurar" from a copy).
struct CopyOrigin {
    std::string orden;
    std::string origen;
};

// Puts the staged files of `folder` in place. `handOver` is called first,
// to close whatever still holds the staged and replaced files: they are
// read to describe the copy and to tell whether anything changed. `restoredCopy` names a copy whose files were staged, removed once
// they are in place. Answers the name of the copy made, empty when none
// was: nothing was replaced, or every replaced file is the same as its
// replacement (see sameContent). Throws tt::Error when a step fails.
std::string commitKeepingCopy(const std::string& folder, const std::vector<StagedReplacement>& replacements,
                              const CopyOrigin& origin, const std::function<void()>& handOver,
                              const std::string& restoredCopy = {});

}  // namespace tt
