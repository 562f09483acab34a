#include "run/run_folders.h"

#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/temporary_files.h"
#include "run/commit_journal.h"
#include "run/backups.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

// Why the folder cannot be held, in the words of its cause.
[[noreturn]] void failHold(const std::string& folder, const FolderLock& lock)
{
    const std::string shown = pathForMessage(folder);
    if (lock.outcome() == FolderLock::Outcome::Busy)
        throw Error(messages::folderInUse(shown));
    const int code = lock.failureCode();
    switch (refusalOf(code)) {
    case Refusal::DeletePending:
        throw Error(messages::folderNotYetFree(shown));
    case Refusal::Denied:
        throw Error(messages::cannotUseFolder(shown, systemErrorText(code) + messages::kNeedsRightToWrite));
    default:
        throw Error(messages::cannotUseFolder(shown, systemErrorText(code)));
    }
}

}  // namespace

void RunFolders::hold(const std::string& folder)
{
    for (const std::string& held : folders_)
        if (isSameFile(held, folder))
            return;
    FolderLock lock(folder);
    if (lock.outcome() == FolderLock::Outcome::Unavailable)
        return;
    if (lock.outcome() != FolderLock::Outcome::Held)
        failHold(folder, lock);
    finishInterruptedCommit(folder);
    removeAbandonedTemporaries(folder);
    removeAbandonedBackups(folder);
    folders_.push_back(folder);
    locks_.push_back(std::move(lock));
}

void finishPendingStep(const std::string& folder)
{
    if (!hasPendingStep(folder))
        return;
    const FolderLock lock(folder);
    if (lock.outcome() == FolderLock::Outcome::Held)
        finishInterruptedCommit(folder);
}

}  // namespace tt
