// The POSIX side of ReplacingFile: open(2), fsync(2) and rename(2).
#include "platform/file_replace.h"

#include "platform/disk_file.h"
#include "platform/system_call.h"
#include "platform/temporary_files.h"
#include "text/error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tt {

namespace {

constexpr int kNameAttempts = 8;  // random names: a clash is most unlikely

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int descriptor(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

// 0 when all was written, else the error code.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path))
{
    for (int attempt = 0; attempt < kNameAttempts && handle_ == kNoHandle; ++attempt) {
        temporaryPath_ = temporaryPathFor(folderOf(path_), fileNameOf(path_));
        // Known to the interruption before it exists, so that no moment is
        // left in which an interruption would leave it behind.
        removedOnInterruption_.emplace(temporaryPath_);
        int fd = -1;
        systemCall(FileCall::Open, temporaryPath_, Retry::WhileBusy, [&] {
            fd = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            return fd >= 0;
        });
        if (fd >= 0) {
            handle_ = fd;
            break;
        }
        const int code = errno;
        removedOnInterruption_.reset();
        if (code != EEXIST) {
            errno = code;
            break;
        }
    }
    if (handle_ == kNoHandle)
        fail(Failed::Creating, errno);
    // Held while it exists: a later run removes it only once it is not.
    ::flock(descriptor(handle_), LOCK_EX | LOCK_NB);
    buffer_.reserve(kReplacingBufferSize);
}

ReplacingFile::~ReplacingFile()
{
    if (handle_ != kNoHandle)
        ::close(descriptor(handle_));
    if (!committed_)
        removeFile(temporaryPath_);
}

void ReplacingFile::flush()
{
    int code = 0;
    if (!systemCall(FileCall::Write, temporaryPath_, Retry::No, [&] {
            code = writeAll(descriptor(handle_), buffer_);
            return code == 0;
        }))
        fail(Failed::Writing, code != 0 ? code : errno);
    buffer_.clear();
}

void ReplacingFile::stage()
{
    if (staged_)
        return;
    flush();
    const int fd = descriptor(handle_);
    // The permissions of the file replaced, if there is one.
    if (!systemCall(FileCall::Write, temporaryPath_, Retry::No, [&] {
            struct stat old {};
            return ::stat(path_.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
        }) ||
        !systemCall(FileCall::Sync, temporaryPath_, Retry::No, [&] { return ::fsync(fd) == 0; }))
        fail(Failed::Writing, errno);
    handle_ = kNoHandle;
    if (::close(fd) != 0)
        fail(Failed::Writing, errno);
    staged_ = true;
}

void ReplacingFile::commit()
{
    stage();
    if (!systemCall(FileCall::Rename, temporaryPath_, Retry::WhileTransient,
                    [&] { return ::rename(temporaryPath_.c_str(), path_.c_str()) == 0; }))
        fail(Failed::Replacing, errno);
    committed_ = true;
    syncFolder(folderOf(path_));
}

}  // namespace tt
