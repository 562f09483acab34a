#include "run/commit_step.h"

#include <algorithm>
#include <optional>

#include "dbase/dbf_files.h"
#include "platform/disk_file.h"
#include "platform/folder_entries.h"
#include "platform/path_limits.h"
#include "platform/paths.h"
#include "platform/run_interruption.h"
#include "platform/system_error_text.h"
#include "platform/temporary_files.h"
#include "run/backups.h"
#include "run/same_content.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

using messages::kNothingChanged;

// A backup under a temporary name in the backups folder, with its
// description; removed again unless kept.
class PendingBackup {
public:
    PendingBackup(std::string backupsFolder, const std::string& name, const BackupDescription& description)
        : backupsFolder_(std::move(backupsFolder)), path_(joinPath(backupsFolder_, name))
    {
        std::string failure;
        if (!createFolder(backupsFolder_, failure) || !createFolder(path_, failure))
            fail(failure);
        created_ = true;
        DiskFile file;
        const std::string text = descriptionText(description);
        if (!file.createNew(joinPath(path_, kBackupDescriptionName)) || !file.rewrite({text}) || !file.sync())
            fail(file.failure());
        file.close();
        syncFolder(path_);
        syncFolder(backupsFolder_);
    }
    ~PendingBackup() { removeUnlessKept(); }
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    // From when the journal names it: it is the journal's to finish.
    void keep() { kept_ = true; }
    // Once the step that was to fill it is undone, and its journal gone.
    void discard()
    {
        kept_ = false;
        removeUnlessKept();
    }

private:
    void removeUnlessKept()
    {
        if (created_ && !kept_) {
            removeFile(joinPath(path_, kBackupDescriptionName));
            removeEmptyFolder(path_);
            removeEmptyFolder(backupsFolder_);  // when this was its only backup
        }
        created_ = false;
    }

    [[noreturn]] void fail(const std::string& why)
    {
        removeUnlessKept();
        throw Error(messages::cannotKeepReplacedFiles(backupsFolder_, why));
    }

    std::string backupsFolder_;
    std::string path_;
    bool created_ = false;
    bool kept_ = false;
};

// The staged files, handed over to the step: removed if it stops before
// the journal names them, or once it is undone.
class StagedFiles {
public:
    StagedFiles(const std::string& folder, const std::vector<StagedReplacement>& replacements)
        : folder_(folder), replacements_(replacements)
    {
    }
    ~StagedFiles() { remove(); }
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // From when the journal names them: they are the journal's.
    void keep() { kept_ = true; }
    void remove()
    {
        if (kept_)
            return;
        for (const StagedReplacement& replacement : replacements_)
            removeFile(joinPath(folder_, replacement.staged));
        kept_ = true;
    }

private:
    const std::string& folder_;
    const std::vector<StagedReplacement>& replacements_;
    bool kept_ = false;
};

// Whether the file the step replaces is there; throws naming it when the
// system cannot tell.
bool replacedFileThere(const std::string& folder, const std::string& name)
{
    const PathKind kind = pathKind(joinPath(folder, name));
    if (kind == PathKind::Unknown)
        throw Error(messages::cannotTellWhetherThere(name, folder, systemErrorText(lastSystemError())) +
                    kNothingChanged);
    return kind == PathKind::File;
}

// The files that the step replaces, described as they are now; none when
// nothing changes.
std::vector<BackedUpFile> filesToKeep(const std::string& folder, const std::vector<StagedReplacement>& replacements)
{
    bool changes = false;
    for (const StagedReplacement& replacement : replacements) {
        if (changes)
            break;
        changes = !replacedFileThere(folder, replacement.target) ||
                  !(replacement.unchanged || sameContent(joinPath(folder, replacement.staged),
                                                         joinPath(folder, replacement.target), replacement.target));
    }
    // Described only when they are kept: a description reads the whole file.
    std::vector<BackedUpFile> kept;
    try {
        for (const StagedReplacement& replacement : replacements)
            if (changes && replacedFileThere(folder, replacement.target))
                kept.push_back(describeFile(joinPath(folder, replacement.target), replacement.target));
    } catch (const Error& e) {
        throw Error(e.what() + std::string(kNothingChanged));
    }
    return kept;
}

// What the message says of the refusal: the system's words, with what to
// do about the refusals that come back at every run.
std::string refusalText(int code)
{
    std::string words = systemErrorText(code);
    switch (refusalOf(code)) {
    case Refusal::ReadOnly:
        return words + messages::kRemoveReadOnly;
    case Refusal::Denied:
        return words + messages::kNeedsRightToChange;
    case Refusal::Busy:
        return words + messages::kCloseItThere;
    default:
        return words;
    }
}

// Refusals that would come back at every run, found before anything
// moves: a file that the system will not let be replaced or moved into
// the backup (read-only, without the right to delete it, held by another
// program), and a path of the backup longer than the system takes.
void checkReplacements(const std::string& folder, const CommitPlan& plan)
{
    std::size_t longestName = 0;
    for (const StagedReplacement& replacement : plan.replacements) {
        for (const std::string* name : {&replacement.staged, &replacement.target})
            if (const int refusal = replacementRefusal(joinPath(folder, *name)))
                throw Error(messages::cannotReplace(replacement.target, folder) + ": " + refusalText(refusal) +
                            kNothingChanged);
        longestName = std::max(longestName, replacement.target.size());
    }
    if (plan.backupName.empty() && plan.restoredBackup.empty())
        return;
    // The files moved into the pending backup, or into the restored backup
    // moved aside to be removed: a temporary name of the same length.
    const std::string backupsFolder = backupsFolderOf(folder);
    const std::string aside = plan.backupName.empty() ? temporaryPathFor(backupsFolder, plan.restoredBackup)
                                                      : joinPath(backupsFolder, plan.pendingBackup);
    const std::string longest = joinPath(aside, std::string(longestName, 'X'));
    if (aside.size() > longestFolderPath() || longest.size() > longestFilePath())
        throw Error(messages::backupPathsTooLong(backupsFolder, longest.size(), longestFilePath()));
}

// The end of a step that stopped halfway: undone, or left to the journal.
[[noreturn]] void stepStopped(const std::string& folder, const CommitPlan& plan, const StepMoves& moves,
                              CommitJournal& journal, PendingBackup* pending, const Error& cause)
{
    const bool tables = std::any_of(plan.replacements.begin(), plan.replacements.end(),
                                    [](const StagedReplacement& r) { return isTableFileName(r.target); });
    if (undoMoves(moves) && journal.finished()) {
        StagedFiles(folder, plan.replacements).remove();
        if (pending)
            pending->discard();
        throw Error(cause.what() + std::string(kNothingChanged));
    }
    throw IncompleteStep(std::string(cause.what()) + ". " +
                         // The working folder's step is finished when the
                         // program starts; a GEPA folder's, by the next
                         // run that writes in it.
                         (tables ? messages::tablesHalfReplaced(folder) : messages::filesHalfReplaced(folder)));
}

}  // namespace

std::string commitKeepingBackup(const std::string& folder, const std::vector<StagedReplacement>& replacements,
                                const BackupOrigin& origin, const std::function<void()>& handOver,
                                const std::string& restoredBackup)
{
    const InterruptionHold hold;
    // First, as Windows lets no one read a file that a run holds without
    // sharing, the old tables included.
    handOver();
    StagedFiles staged(folder, replacements);
    CommitPlan plan{replacements, {}, {}, restoredBackup};
    std::optional<BackupDescription> description;
    if (auto kept = filesToKeep(folder, replacements); !kept.empty()) {
        description = BackupDescription{dateNow(), origin.command, origin.source, std::move(kept)};
        plan.backupName = nextBackupName(folder, description->date);
        plan.pendingBackup = fileNameOf(temporaryPathFor(backupsFolderOf(folder), plan.backupName));
    }
    checkReplacements(folder, plan);
    std::optional<PendingBackup> pending;
    if (description)
        pending.emplace(backupsFolderOf(folder), plan.pendingBackup, *description);
    StepMoves moves;
    // One file that replaces another and keeps no backup is one rename, which
    // the system makes whole or not at all: it needs no journal.
    if (plan.replacements.size() == 1 && !pending && plan.restoredBackup.empty()) {
        try {
            carryOutCommit(folder, plan, moves);
        } catch (const Error& e) {
            throw Error(e.what() + std::string(kNothingChanged));
        }
        staged.keep();
        return {};
    }
    // Killed from here on, the step is finished by the next run; stopped
    // by an error, it is undone here, or else finished by the next start.
    CommitJournal journal(folder, plan);
    staged.keep();
    if (pending)
        pending->keep();
    try {
        carryOutCommit(folder, plan, moves);
    } catch (const Error& e) {
        stepStopped(folder, plan, moves, journal, pending ? &*pending : nullptr, e);
    }
    journal.finished();
    if (!moves.doomedBackup.empty())
        removeFolderAndFiles(moves.doomedBackup);
    removeOlderBackups(folder);
    return plan.backupName;
}

}  // namespace tt
