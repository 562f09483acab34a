#pragma once
// The step that puts a run's staged files in place is written down before
// it starts: a journal in the folder lists every staged file and the file
// it replaces, the backup that the replaced files go to (see backups.h) and
// the backup that a restore empties. A run killed in the middle of that step,
// or stopped in it by an error, leaves the journal behind, and the next run
// finishes the step from it before anything else; the staged files are
// complete and on disk by then. Staged files that no journal lists are a
// killed run's leftovers, removed as such, so the set is always the whole
// old one or the whole new one, and every backup is whole.
#include <string>
#include <vector>

#include "text/error.h"

namespace tt {

struct StagedReplacement {
    std::string staged;  // file names in the folder
    std::string target;
    // Known already to hold what the target holds, apart from the stamps
    // that change on every writing (see sameContent): the commit need not
    // read the two files again to tell. Not written in the journal.
    bool unchanged = false;
};

struct CommitPlan {
    std::vector<StagedReplacement> replacements;
    // When the replaced files are kept: the temporary name, in the backups
    // folder, of the backup they are moved into, and the name it then takes.
    std::string pendingBackup;
    std::string backupName;
    // A backup whose files were staged to be put back: it goes at the end.
    std::string restoredBackup;
};

class CommitJournal {
public:
    // Writes the journal whole or not at all (a temporary file, synced and
    // renamed). Throws tt::Error naming the folder when it cannot.
    CommitJournal(std::string folder, const CommitPlan& plan);
    CommitJournal(std::string folder, const std::vector<StagedReplacement>& replacements)
        : CommitJournal(std::move(folder), CommitPlan{replacements, {}, {}, {}})
    {
    }
    // Removes the journal: the step is over, or undone. The removal is not
    // synced: the step's own syncs have put every file in place on the
    // disk, and a journal that comes back after a power cut names staged
    // files that no longer exist and a backup already named, which the next
    // run finds done. False when it could not be removed.
    bool finished();
    // Without finished(), the journal stays for the next run to finish the step.
    ~CommitJournal() = default;
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

private:
    std::string folder_;
};

// The renames a step made, in their order, so that a step that cannot go
// on is undone in the same process.
struct StepMoves {
    struct Move {
        std::string from, to;
        bool folder = false;
    };
    std::vector<Move> done;
    // The restored backup, under the temporary name that it was renamed to:
    // emptied and removed once the step is over.
    std::string doomedBackup;
};

// Carries the step out: for each staged file still there, the file it
// replaces moves into the pending backup (when there is one) and the
// staged file takes its place; then the backup takes its name, the
// restored backup moves aside to be removed and the replaced tables' index
// files go. Each part already done is skipped, so that it finishes a step
// begun before too. Throws tt::Error naming the file and the cause when
// the system refuses a rename, or cannot tell whether a file is there.
void carryOutCommit(const std::string& folder, const CommitPlan& plan, StepMoves& moves);

// Undoes the moves, the last first; false when the system refused one
// (the journal then finishes the step at the next start).
bool undoMoves(const StepMoves& moves);

// Raised when a step stopped halfway and could not be undone: the set of
// the folder is incomplete until the next start of the program finishes
// it from the journal.
class IncompleteStep : public Error {
public:
    using Error::Error;
};

// Whether a step is pending in `folder`: a journal left by a killed run,
// or by one stopped in the step.
bool hasPendingStep(const std::string& folder);

// Finishes the step that a killed run left half done in `folder`. Nothing
// to do when there is no journal. Throws IncompleteStep when the system
// refuses to finish it.
void finishInterruptedCommit(const std::string& folder);

}  // namespace tt
