#include "run/commit_step.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/disk_file.h"
#include "platform/file_open.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/run_interruption.h"
#include "platform/temporary_files.h"
#include "run/backups.h"
#include "run/same_content.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

// A backup under a temporary name in the backups folder, with its
// description; removed again unless kept.
class PendingBackup {
public:
    PendingBackup(const std::string& folder, const std::string& name, const BackupDescription& description)
        : backupsFolder_(backupsFolderOf(folder)), path_(temporaryPathFor(backupsFolder_, name))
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
    ~PendingBackup()
    {
        if (created_ && !kept_) {
            removeFile(joinPath(path_, kBackupDescriptionName));
            removeEmptyFolder(path_);
        }
    }
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;

    std::string name() const { return fileNameOf(path_); }
    void keep() { kept_ = true; }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw Error(messages::cannotKeepReplacedFiles(backupsFolder_, why));
    }

    std::string backupsFolder_;
    std::string path_;
    bool created_ = false;
    bool kept_ = false;
};

// The files that the step replaces, described as they are now; none when
// nothing changes.
std::vector<BackedUpFile> filesToKeep(const std::string& folder, const std::vector<StagedReplacement>& replacements)
{
    bool changes = false;
    for (const StagedReplacement& replacement : replacements) {
        if (changes)
            break;
        const std::string target = joinPath(folder, replacement.target);
        changes = !isRegularFile(target) ||
                  !(replacement.unchanged ||
                    sameContent(joinPath(folder, replacement.staged), target, replacement.target));
    }
    // Described only when they are kept: a description reads the whole file.
    std::vector<BackedUpFile> kept;
    for (const StagedReplacement& replacement : replacements) {
        const std::string target = joinPath(folder, replacement.target);
        if (changes && isRegularFile(target))
            kept.push_back(describeFile(target, replacement.target));
    }
    return kept;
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
    CommitPlan plan{replacements, {}, {}, restoredBackup};
    std::optional<PendingBackup> pending;
    if (auto kept = filesToKeep(folder, replacements); !kept.empty()) {
        BackupDescription description{dateNow(), origin.command, origin.source, std::move(kept)};
        plan.backupName = nextBackupName(folder, description.date);
        pending.emplace(folder, plan.backupName, description);
        plan.pendingBackup = pending->name();
    }
    // One file that replaces another and keeps no backup is one rename, which
    // the system makes whole or not at all: it needs no journal.
    if (plan.replacements.size() == 1 && !pending && plan.restoredBackup.empty()) {
        carryOutCommit(folder, plan);
        return {};
    }
    // Killed from here on, or stopped by an error, the step is finished by
    // the next run.
    CommitJournal journal(folder, plan);
    if (pending)
        pending->keep();
    carryOutCommit(folder, plan);
    journal.finished();
    removeOlderBackups(folder);
    return plan.backupName;
}

}  // namespace tt
