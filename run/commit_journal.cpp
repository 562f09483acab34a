#include "run/commit_journal.h"

#include <string_view>

#include "dbase/dbf_files.h"
#include "platform/disk_file.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "run/backups.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

constexpr const char* kJournalName = ".transTalenoGepa.journal";
constexpr std::string_view kEndMark = "fin\n";
constexpr std::string_view kBackupMark = "copia";
constexpr std::string_view kRestoredMark = "restaurada";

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
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// The plan of a whole journal; an empty one of a journal cut short. Lines
// that do not name our own files are left out.
CommitPlan parseJournal(std::string_view text)
{
    CommitPlan plan;
    if (!text.ends_with(kEndMark))
        return plan;
    text.remove_suffix(kEndMark.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const std::string_view first = line.substr(0, tab), rest = line.substr(tab + 1);
        const std::size_t second = rest.find('\t');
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

void rename(const std::string& from, const std::string& to, const std::string& folder, const std::string& target)
{
    std::string failure;
    if (!replaceFile(from, to, failure))
        throw Error(messages::cannotFinishReplacing(target, folder, failure));
}

}  // namespace

CommitJournal::CommitJournal(std::string folder, const CommitPlan& plan) : folder_(std::move(folder))
{
    const std::string temporary = temporaryPathFor(folder_, kJournalName);
    DiskFile file;
    const std::string text = journalText(plan);
    if (!file.createNew(temporary))
        failJournal(folder_, file.failure());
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
    syncFolder(folder_);
}

void CommitJournal::finished()
{
    removeFile(joinPath(folder_, kJournalName));
}

void carryOutCommit(const std::string& folder, const CommitPlan& plan)
{
    const std::string backupsFolder = backupsFolderOf(folder);
    const std::string pending = plan.backupName.empty() ? std::string() : joinPath(backupsFolder, plan.pendingBackup);
    for (const StagedReplacement& replacement : plan.replacements) {
        const std::string staged = joinPath(folder, replacement.staged);
        if (!isRegularFile(staged))
            continue;  // already in place
        const std::string target = joinPath(folder, replacement.target);
        if (!pending.empty() && isRegularFile(target)) {
            const std::string kept = joinPath(pending, replacement.target);
            if (!pathExists(kept))
                rename(target, kept, folder, replacement.target);
        }
        rename(staged, target, folder, replacement.target);
        if (isTableFileName(replacement.target))
            if (const auto index = findFile(folder, indexFileOf(replacement.target)))
                removeFile(*index);
    }
    syncFolder(folder);
    if (!pending.empty() && isFolder(pending)) {
        syncFolder(pending);
        std::string failure;
        if (!renameFolder(pending, joinPath(backupsFolder, plan.backupName), failure))
            throw Error(messages::cannotSaveBackup(plan.backupName, backupsFolder, failure));
        syncFolder(backupsFolder);
    }
    if (!plan.restoredBackup.empty() && isFolder(joinPath(backupsFolder, plan.restoredBackup))) {
        removeBackup(folder, plan.restoredBackup);
        syncFolder(backupsFolder);
    }
}

void finishInterruptedCommit(const std::string& folder)
{
    const std::string journal = joinPath(folder, kJournalName);
    DiskFile file;
    if (!file.openExisting(journal, false)) {
        if (file.missing())
            return;
        throw Error(messages::cannotReadJournal(journal, file.failure()));
    }
    ByteBuffer bytes;
    if (!file.readAll(bytes))
        throw Error(messages::cannotReadJournal(journal, file.failure()));
    file.close();
    carryOutCommit(folder, parseJournal(std::string_view(bytes)));
    removeFile(journal);
    syncFolder(folder);
}

}  // namespace tt
