#include "run/run_folders.h"

#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/temporary_files.h"
#include "run/commit_journal.h"
#include "run/backups.h"
#include "text/error.h"

namespace tt {

namespace {

// Why the folder cannot be held, in the words of its cause.
[[noreturn]] void failHold(const std::string& folder, const FolderLock& lock)
{
    const std::string shown = pathForMessage(folder);
    if (lock.outcome() == FolderLock::Outcome::Busy)
        throw Error("La carpeta " + shown +
                    " est\xE1 en uso por otro proceso de transTalenoGepa; espere a que termine y vuelva a intentarlo");
    const int code = lock.failureCode();
    switch (refusalOf(code)) {
    case Refusal::DeletePending:
        throw Error("La carpeta " + shown +
                    " a\xFAn no est\xE1 libre: otro programa (un antivirus, el indexador de Windows o un programa de "
                    "sincronizaci\xF3n) tiene abierto el bloqueo que dej\xF3 la ejecuci\xF3n anterior; vuelva a "
                    "intentarlo dentro de unos segundos");
    case Refusal::Denied:
        throw Error("No se puede usar la carpeta " + shown + ": " + systemErrorText(code) +
                    " (hace falta permiso para crear, modificar y borrar archivos en ella)");
    default:
        throw Error("No se puede usar la carpeta " + shown + ": " + systemErrorText(code));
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
