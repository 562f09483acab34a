// A folder is held through a lock file in it, open without sharing and
// deleted by the system when its last handle closes, so that nothing is
// left behind when the process ends, however it ends.
//
// A scanner or an indexer may still have the lock file of the run before
// open (with no access that sharing governs): the file then stays, pending
// its deletion, and opening it is refused until they let go. That refusal
// is retried, and told apart from a folder that refuses new files.
#include "platform/folder_lock.h"

#include <utility>
#include <windows.h>

#include "platform/handle_windows.h"
#include "platform/paths.h"
#include "platform/system_call.h"
#include "platform/wide_text.h"

namespace tt {

namespace {

constexpr const char* kLockFileName = ".transTalenoGepa.lock";

}  // namespace

FolderLock::FolderLock(const std::string& folder)
{
    const std::string path = joinPath(folder, kLockFileName);
    HANDLE file = INVALID_HANDLE_VALUE;
    if (systemCall(FileCall::Lock, path, Retry::WhileTransient, [&] {
            file = ::CreateFileW(systemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
            return file != INVALID_HANDLE_VALUE;
        })) {
        handle_ = fromHandle(file);
        outcome_ = Outcome::Held;
        return;
    }
    failureCode_ = lastSystemError();
    const bool missing = failureCode_ == ERROR_FILE_NOT_FOUND || failureCode_ == ERROR_PATH_NOT_FOUND
                      || failureCode_ == ERROR_INVALID_NAME || failureCode_ == ERROR_BAD_NETPATH;
    outcome_ = missing ? Outcome::Unavailable
             : refusalOf(failureCode_) == Refusal::Busy ? Outcome::Busy
                                                        : Outcome::Refused;
}

FolderLock::~FolderLock()
{
    if (handle_ != -1)
        ::CloseHandle(asHandle(handle_));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), outcome_(other.outcome_), failureCode_(other.failureCode_)
{
}

}  // namespace tt
