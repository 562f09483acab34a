// The folder itself is locked (flock on the open folder), so that nothing
// is created in it for the lock and nothing is left behind when the
// process ends, however it ends.
#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include "platform/system_call.h"

namespace tt {

FolderLock::FolderLock(const std::string& folder)
{
    int handle = -1;
    if (!systemCall(FileCall::Open, folder, Retry::WhileBusy, [&] {
            handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            return handle >= 0;
        })) {
        failureCode_ = errno;
        const bool missing = failureCode_ == ENOENT || failureCode_ == ENOTDIR;
        outcome_ = missing ? Outcome::Unavailable
                 : refusalOf(failureCode_) == Refusal::Busy ? Outcome::Busy
                                                            : Outcome::Refused;
        return;
    }
    // Not retried: the holder is another run, which holds it to its end.
    const bool locked = systemCall(FileCall::Lock, folder, Retry::No, [&] {
        int result = 0;
        while ((result = ::flock(handle, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        return result == 0;
    });
    if (locked) {
        handle_ = handle;
        outcome_ = Outcome::Held;
        return;
    }
    failureCode_ = errno;
    // A file system without locks cannot hold it; the run goes on unheld.
    outcome_ = refusalOf(failureCode_) == Refusal::Busy ? Outcome::Busy
             : failureCode_ == ENOLCK || failureCode_ == EINVAL ? Outcome::Unavailable
                                                                 : Outcome::Refused;
    ::close(handle);
}

FolderLock::~FolderLock()
{
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), outcome_(other.outcome_), failureCode_(other.failureCode_)
{
}

}  // namespace tt
