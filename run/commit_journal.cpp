/*
 * Records a commit plan as a journal file, carries the plan out by renames, and finishes from a
 * journal a step that an earlier run left half done. The CommitJournal constructor writes the
 * journal before carryOutCommit starts. carryOutCommit logs each rename in StepMoves, so undoMoves
 * can reverse them. finishInterruptedCommit reads the journal back through parseJournal and runs
 * carryOutCommit again; that call skips whatever is already done, then removes the journal.
 * parseJournal keeps only lines that name plain file names in the folder.
 */
#include "run/commit_journal.h"

#include <string_view>

#include "dbase/dbf_files.h"
#include "platform/disk_file.h"
#include "platform/folder_entries.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/temporary_files.h"
#include "run/backups.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

constexpr const char* kJournalName = ".transTalenoGepa.journal";
// A journal that does not end with this mark was cut short while being written, and parseJournal
// reads it as an empty plan.
constexpr std::string_view kEndMark = "fin\n";
constexpr std::string_view kBackupMark = "copia";
constexpr std::string_view kRestoredMark = "restaurada";
using messages::kStillIncomplete;

// Example of the text: "copia\tPENDING\t20261213-090122-0007\n", then "restaurada\tNAME\n", then
// one "STAGED\tTARGET\n" per replacement, then "fin\n". Each line appears only when its field is
// set.
std::string journalText(const CommitPlan& plan)
{
    std::string text;
    if (!plan.backupName.empty())
        text += std::string(kBackupMark) + '\t' + plan.pendingBackup + '\t' + plan.backupName + '\n';
    if (!plan.restoredBackup.empty())
        text += std::string(kRestoredMark) + '\t' + plan.restoredBackup + '\n';
    for (const StagedReplacement& replacement : plan.replacements)
        text += replacement.staged + '\t' + replacement.target + '\n';
    return text += kEndMark;
}

// A name of a file in the folder itself, never of one elsewhere.
bool isPlainFileName(std::string_view name)
{
    // Rejecting '/', '\\' and ':' keeps every joinPath of a journal name inside the folder or the
    // backups folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// The plan of a whole journal; an empty one of a journal cut short. Lines
// that do not name our own files are left out.
CommitPlan parseJournal(std::string_view text)
{
    CommitPlan plan;
    // With the mark missing, the empty plan makes carryOutCommit move nothing, and the journal is
    // then removed.
    if (!text.ends_with(kEndMark))
        return plan;
    text.remove_suffix(kEndMark.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line with no newline takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t tab = line.find('\t');
        // A line with no tab names nothing and is skipped.
        if (tab == std::string_view::npos)
            continue;
        const std::string_view first = line.substr(0, tab), rest = line.substr(tab + 1);
        const std::size_t second = rest.find('\t');
        // A backup line needs a second tab; one without it is dropped, and the plan keeps no
        // backup.
        if (first == kBackupMark && second != std::string_view::npos) {
            const std::string_view pending = rest.substr(0, second), name = rest.substr(second + 1);
            if (isTemporaryName(pending) && isPlainFileName(pending) && isBackupName(name)) {
                plan.pendingBackup = pending;
                plan.backupName = name;
            }
        } else if (first == kRestoredMark) {
            if (isBackupName(rest))
                plan.restoredBackup = rest;
        } else if (isTemporaryName(first) && isPlainFileName(first) && isPlainFileName(rest)) {
            plan.replacements.push_back({std::string(first), std::string(rest)});
        }
    }
    return plan;
}

[[noreturn]] void failJournal(const std::string& folder, const std::string& why)
{
    throw Error(messages::cannotSaveJournal(folder, why));
}

// What the path names, when that is a file, a folder or nothing; an error
// naming the file when the system cannot tell.
PathKind knownKind(const std::string& path, const std::string& name, const std::string& folder)
{
    // Unknown is turned into an error, so no step goes on without knowing whether a file is there.
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Unknown)
        throw Error(messages::cannotTellWhetherThere(name, folder, systemErrorText(lastSystemError())));
    return kind;
}

void moveFile(const std::string& from, const std::string& to, StepMoves& moves, const std::string& what)
{
    std::string failure;
    if (!replaceFile(from, to, failure))
        throw Error(what + ": " + failure);
    // A move is logged only after it succeeds, so undoMoves reverses only renames that actually
    // happened.
    moves.done.push_back({from, to, false});
}

void moveFolder(const std::string& from, const std::string& to, StepMoves& moves, const std::string& what)
{
    std::string failure;
    if (!renameFolder(from, to, failure))
        throw Error(what + ": " + failure);
    // The folder flag makes undoMoves reverse this move with renameFolder.
    moves.done.push_back({from, to, true});
}

}  // namespace

CommitJournal::CommitJournal(std::string folder, const CommitPlan& plan) : folder_(std::move(folder))
{
    // The journal is written under a temporary name, synced, then renamed, so the folder holds
    // either the whole journal or none.
    const std::string temporary = temporaryPathFor(folder_, kJournalName);
    DiskFile file;
    const std::string text = journalText(plan);
    if (!file.createNew(temporary))
        failJournal(folder_, file.failure());
    // On a failed write or sync, the temporary file is removed, so no partial journal is left
    // behind.
    if (!file.rewrite({text}) || !file.sync()) {
        const std::string why = file.failure();
        file.close();
        removeFile(temporary);
        failJournal(folder_, why);
    }
    file.close();
    std::string failure;
    if (!replaceFile(temporary, joinPath(folder_, kJournalName), failure)) {
        removeFile(temporary);
        failJournal(folder_, failure);
    }
    // Syncing the folder makes the rename durable before the step starts moving files.
    syncFolder(folder_);
}

bool CommitJournal::finished()
{
    return removeFile(joinPath(folder_, kJournalName));
}

void carryOutCommit(const std::string& folder, const CommitPlan& plan, StepMoves& moves)
{
    const std::string backupsFolder = backupsFolderOf(folder);
    const std::string pending = plan.backupName.empty() ? std::string() : joinPath(backupsFolder, plan.pendingBackup);
    std::vector<std::string> replaced;
    for (const StagedReplacement& replacement : plan.replacements) {
        const std::string staged = joinPath(folder, replacement.staged);
        // A staged file that is already gone was moved by an earlier attempt, so it is skipped. It
        // is also left out of `replaced`, so its table's index stays.
        if (knownKind(staged, replacement.staged, folder) == PathKind::Missing)
            continue;  // already in place
        replaced.push_back(replacement.target);
        const std::string target = joinPath(folder, replacement.target);
        // The old file goes into the pending backup only if it exists and the backup does not
        // already hold a file of that name. A rerun therefore never overwrites a copy that is
        // already kept.
        if (!pending.empty() && knownKind(target, replacement.target, folder) == PathKind::File) {
            const std::string kept = joinPath(pending, replacement.target);
            if (knownKind(kept, replacement.target, pending) == PathKind::Missing)
                moveFile(target, kept, moves, messages::cannotMoveIntoBackup(replacement.target, folder, plan.backupName));
        }
        moveFile(staged, target, moves, messages::cannotReplace(replacement.target, folder));
    }
    // The folder is synced before the backup takes its name, so a named backup never exists on
    // disk ahead of the files it describes.
    syncFolder(folder);
    // The pending folder is found as a folder only if it has not been renamed yet; on a rerun
    // after the rename, this block is skipped.
    if (!pending.empty() && knownKind(pending, plan.pendingBackup, backupsFolder) == PathKind::Folder) {
        syncFolder(pending);
        moveFolder(pending, joinPath(backupsFolder, plan.backupName), moves,
                   messages::cannotSaveBackup(plan.backupName, backupsFolder));
        syncFolder(backupsFolder);
    }
    const std::string restored = joinPath(backupsFolder, plan.restoredBackup);
    // The restored backup is moved aside to a temporary name instead of being removed in place, so
    // no backup is seen half removed. The caller empties it through doomedBackup.
    if (!plan.restoredBackup.empty() && knownKind(restored, plan.restoredBackup, backupsFolder) == PathKind::Folder) {
        const std::string doomed = temporaryPathFor(backupsFolder, plan.restoredBackup);
        moveFolder(restored, doomed, moves, messages::cannotRemoveBackup(plan.restoredBackup, backupsFolder));
        moves.doomedBackup = doomed;
        syncFolder(backupsFolder);
    }
    // An index of an old table would not match the new one. Removed last,
    // once nothing can stop the step, as it cannot be put back; only for
    // the tables put in place now, as Vestrano may have indexed the others
    // since.
    for (const std::string& target : replaced)
        if (isTableFileName(target))
            if (const auto index = findFile(folder, indexFileOf(target)))
                removeFile(*index);
}

bool undoMoves(const StepMoves& moves)
{
    // Moves are reversed from last to first. The first refusal stops the loop and returns false,
    // leaving the earlier moves in place.
    for (std::size_t left = moves.done.size(); left > 0; --left) {
        const StepMoves::Move& move = moves.done[left - 1];
        std::string failure;
        if (!(move.folder ? renameFolder(move.to, move.from, failure) : replaceFile(move.to, move.from, failure)))
            return false;
    }
    return true;
}

bool hasPendingStep(const std::string& folder)
{
    // An Unknown kind counts as pending, as does a journal that exists.
    return pathKind(joinPath(folder, kJournalName)) != PathKind::Missing;
}

void finishInterruptedCommit(const std::string& folder)
{
    const std::string journal = joinPath(folder, kJournalName);
    const PathKind kind = pathKind(journal);
    if (kind == PathKind::Missing)
        return;
    if (kind == PathKind::Unknown)
        throw Error(messages::cannotReadFolder(folder, systemErrorText(lastSystemError())));
    DiskFile file;
    ByteBuffer bytes;
    if (!file.openExisting(journal, false) || !file.readAll(bytes)) {
        // The journal vanished between the check and the open, so another run finished the step.
        if (file.missing())
            return;  // finished meanwhile
        throw IncompleteStep(messages::cannotReadJournal(journal, file.failure()) + ". " + kStillIncomplete);
    }
    file.close();
    StepMoves moves;
    try {
        carryOutCommit(folder, parseJournal(std::string_view(bytes)), moves);
    } catch (const Error& e) {
        // Any failure to finish becomes an IncompleteStep, which tells the user the set stays
        // incomplete.
        throw IncompleteStep(std::string(e.what()) + ". " + kStillIncomplete);
    }
    // The journal is removed only after carryOutCommit succeeds, so a failure here leaves it for
    // the next start.
    if (!moves.doomedBackup.empty())
        removeFolderAndFiles(moves.doomedBackup);
    removeFile(journal);
    syncFolder(folder);
}

}  // namespace tt
