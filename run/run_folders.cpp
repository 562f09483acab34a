#include "run/run_folders.h"

#include "platform/folder_entries.h"
#include "platform/temporary_files.h"
#include "run/commit_journal.h"
#include "run/backups.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

void RunFolders::hold(const std::string& folder)
{
    for (const std::string& held : folders_)
        if (isSameFile(held, folder))
            return;
    FolderLock lock(folder);
    if (lock.outcome() == FolderLock::Outcome::Busy)
        throw Error(messages::folderInUse(folder));
    if (lock.outcome() != FolderLock::Outcome::Held)
        return;
    finishInterruptedCommit(folder);
    removeAbandonedTemporaries(folder);
    removeAbandonedBackups(folder);
    folders_.push_back(folder);
    locks_.push_back(std::move(lock));
}

}  // namespace tt
