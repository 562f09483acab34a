#include "conversion/run_folders.h"

#include <filesystem>
#include <system_error>

#include "gepafiles/temporary_files.h"
#include "tables/commit_journal.h"
#include "text/error.h"

namespace tt {

namespace {

bool sameFolder(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

void RunFolders::hold(const std::string& folder)
{
    for (const std::string& held : folders_)
        if (sameFolder(held, folder))
            return;
    FolderLock lock(folder);
    if (lock.outcome() == FolderLock::Outcome::Busy)
        throw Error("La carpeta " + folder +
                    " est\xE1 en uso por otro proceso de transTalenoGepa; espere a que termine y vuelva a intentarlo");
    if (lock.outcome() != FolderLock::Outcome::Held)
        return;
    finishInterruptedCommit(folder);
    removeAbandonedTemporaries(folder);
    folders_.push_back(folder);
    locks_.push_back(std::move(lock));
}

}  // namespace tt
