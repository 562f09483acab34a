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
    // Removes the journal: the step is over. The removal is not synced: the
    // step's own syncs have put every file in place on the disk, and a
    // journal that comes back after a power cut names staged files that no
    // longer exist and a backup already named, which the next run finds done.
    void finished();
    // Without finished(), the journal stays for the next run to finish the step.
    ~CommitJournal() = default;
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

private:
    std::string folder_;
};

// Carries the step out: for each staged file still there, the file it
// replaces moves into the pending backup (when there is one), the staged
// file takes its place and a table's index file goes; then the backup takes
// its name and the restored backup goes. Each part already done is skipped,
// so that it finishes a step begun before too. Throws tt::Error when the
// system refuses a rename.
void carryOutCommit(const std::string& folder, const CommitPlan& plan);

// Finishes the step that a killed run left half done in `folder`. Nothing
// to do when there is no journal.
void finishInterruptedCommit(const std::string& folder);

}  // namespace tt
