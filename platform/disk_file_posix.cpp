// The POSIX side of DiskFile: open(2), flock(2) and friends.
#include "platform/disk_file.h"

#include "platform/system_call.h"
#include "platform/system_error_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace tt {

namespace {

int descriptor(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

}  // namespace

bool DiskFile::fail()
{
    const int code = lastSystemError();
    missing_ = code == ENOENT || code == ENOTDIR;
    alreadyExists_ = code == EEXIST;
    busy_ = refusalOf(code) == Refusal::Busy;
    failure_ = systemErrorText(code);
    return false;
}

namespace {

// The descriptor of the file opened with these flags, or -1.
int openFile(const std::string& path, int flags)
{
    int fd = -1;
    systemCall(FileCall::Open, path, Retry::WhileBusy, [&] {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return fd;
}

}  // namespace

bool DiskFile::openExisting(const std::string& path, bool writable)
{
    close();
    return adopt(openFile(path, writable ? O_RDWR : O_RDONLY), path, writable, false);
}

bool DiskFile::openForExclusiveLock(const std::string& path)
{
    close();
    const int fd = openFile(path, O_RDWR);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        return adopt(openFile(path, O_RDONLY), path, false, false);
    return adopt(fd, path, true, false);
}

bool DiskFile::createNew(const std::string& path)
{
    close();
    return adopt(openFile(path, O_WRONLY | O_CREAT | O_EXCL), path, true, true);
}

namespace {

// The record lock of the whole file that programs under Wine see: Wine
// implements Windows' LockFile with POSIX record locks, which flock() locks
// do not meet on Linux. An open-file-description lock belongs, like a flock
// lock, to this open file, not to the process. A descriptor open for
// reading only cannot take a write lock: it then takes a read lock, after
// making sure that nobody holds any lock, which still keeps writers out.
int recordLock(int handle, LockKind kind)
{
    struct flock lock {};
    lock.l_whence = SEEK_SET;  // l_start 0 and l_len 0: the whole file, however long
    lock.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    if (::fcntl(handle, F_OFD_SETLK, &lock) == 0)
        return 0;
    if (errno != EBADF || kind != LockKind::Exclusive)
        return errno;
    lock = {};
    lock.l_whence = SEEK_SET;
    lock.l_type = F_WRLCK;
    if (::fcntl(handle, F_OFD_GETLK, &lock) != 0)
        return errno;
    if (lock.l_type != F_UNLCK)
        return EAGAIN;
    return recordLock(handle, LockKind::Shared);
}

}  // namespace

bool DiskFile::tryLock(LockKind kind)
{
    busy_ = false;
    const int operation = (kind == LockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    // Not retried: another holder of a lock here is a program that uses
    // the table, not a scanner passing by.
    const bool locked = systemCall(FileCall::Lock, path_, Retry::No, [&] {
        int result = 0;
        while ((result = ::flock(descriptor(handle_), operation)) != 0 && errno == EINTR) {
        }
        return result == 0;
    });
    if (!locked)
        return errno == EWOULDBLOCK ? markBusy() : fail();
    const int recordFailure = recordLock(descriptor(handle_), kind);
    if (recordFailure == 0 || recordFailure == EINVAL || recordFailure == ENOLCK)  // none on this file system
        return true;
    ::flock(descriptor(handle_), LOCK_UN);
    if (recordFailure == EAGAIN || recordFailure == EACCES)
        return markBusy();
    errno = recordFailure;
    return fail();
}

bool DiskFile::markBusy()
{
    busy_ = true;
    failure_ = systemErrorText(EWOULDBLOCK);
    return false;
}

bool DiskFile::currentSize(std::uint64_t& size)
{
    struct stat status {};
    if (!systemCall(FileCall::Query, path_, Retry::No, [&] { return ::fstat(descriptor(handle_), &status) == 0; }))
        return fail();
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool DiskFile::mapWhole(MappedBytes& bytes, std::size_t size)
{
    // Not populated at once: the pages come as the walk over the records
    // reaches them, while other work is going on.
    void* mapped = MAP_FAILED;
    if (!systemCall(FileCall::Read, path_, Retry::No, [&] {
            mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor(handle_), 0);
            return mapped != MAP_FAILED;
        }))
        return fail();
    bytes = MappedBytes(static_cast<const char*>(mapped), size);
    return true;
}

bool DiskFile::readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got)
{
    got = 0;
    return systemCall(FileCall::Read, path_, Retry::No, [&] {
        while (got < size) {
            const ssize_t read =
                ::pread(descriptor(handle_), bytes + got, size - got, static_cast<off_t>(offset + got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0)
                return false;
            if (read == 0)
                break;  // the end of the file
            got += static_cast<std::size_t>(read);
        }
        return true;
    }) || fail();
}

namespace {

// Writes the parts one after another from `offset` on, in as few calls as
// the system allows, and again from where it stopped if it took fewer
// bytes; false on failure, with errno saying why.
bool writeAllAt(int file, std::vector<iovec>& pending, std::uint64_t offset)
{
    for (std::size_t first = 0; first < pending.size();) {
        const int count = static_cast<int>(std::min<std::size_t>(pending.size() - first, IOV_MAX));
        const ssize_t put = ::pwritev(file, pending.data() + first, count, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        offset += static_cast<std::uint64_t>(put);
        for (std::size_t left = static_cast<std::size_t>(put); left > 0;) {
            iovec& part = pending[first];
            const std::size_t taken = std::min(left, part.iov_len);
            part.iov_base = static_cast<char*>(part.iov_base) + taken;
            part.iov_len -= taken;
            left -= taken;
            if (part.iov_len == 0)
                ++first;
        }
    }
    return true;
}

}  // namespace

bool DiskFile::rewrite(std::initializer_list<std::string_view> parts)
{
    std::vector<iovec> pending;
    std::size_t total = 0;
    for (std::string_view bytes : parts) {
        if (bytes.empty())
            continue;
        pending.push_back({const_cast<char*>(bytes.data()), bytes.size()});
        total += bytes.size();
    }
    return systemCall(FileCall::Write, path_, Retry::No, [&] {
        return writeAllAt(descriptor(handle_), pending, 0) &&
               ::ftruncate(descriptor(handle_), static_cast<off_t>(total)) == 0;
    }) || fail();
}

bool DiskFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    std::vector<iovec> pending;
    if (!bytes.empty())
        pending.push_back({const_cast<char*>(bytes.data()), bytes.size()});
    return systemCall(FileCall::Write, path_, Retry::No,
                      [&] { return writeAllAt(descriptor(handle_), pending, offset); }) ||
           fail();
}

bool DiskFile::takePermissionsOf(const DiskFile& other)
{
    return systemCall(FileCall::Write, path_, Retry::No, [&] {
        struct stat status {};
        return ::fstat(descriptor(other.handle_), &status) == 0 &&
               ::fchmod(descriptor(handle_), status.st_mode & 07777) == 0;
    }) || fail();
}

bool DiskFile::sync()
{
    return systemCall(FileCall::Sync, path_, Retry::No, [&] { return ::fsync(descriptor(handle_)) == 0; }) ||
           fail();
}

void DiskFile::close()
{
    if (handle_ != kNoHandle)
        ::close(descriptor(handle_));  // also releases the lock
    handle_ = kNoHandle;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& failure)
{
    if (systemCall(FileCall::Rename, from, Retry::WhileTransient,
                   [&] { return ::rename(from.c_str(), to.c_str()) == 0; }))
        return true;
    failure = systemErrorText(errno);
    return false;
}

bool removeFile(const std::string& path)
{
    return systemCall(FileCall::Remove, path, Retry::WhileTransient, [&] { return ::unlink(path.c_str()) == 0; });
}

int replacementRefusal(const std::string& path)
{
    // Renaming or deleting an entry takes the right to write in its folder
    // and, in a folder with the sticky bit, owning the entry or the folder.
    int refusal = 0;
    const bool allowed = systemCall(FileCall::Probe, path, Retry::WhileBusy, [&] {
        const auto slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        struct stat entry {}, parent {};
        if (::access(folder.c_str(), W_OK | X_OK) != 0 || ::stat(folder.c_str(), &parent) != 0 ||
            ::lstat(path.c_str(), &entry) != 0) {
            refusal = errno == ENOENT ? 0 : errno;  // one that is gone is no obstacle
            errno = refusal;
            return refusal == 0;
        }
        const uid_t user = ::geteuid();
        if ((parent.st_mode & S_ISVTX) && user != 0 && entry.st_uid != user && parent.st_uid != user)
            refusal = EPERM;
        errno = refusal;
        return refusal == 0;
    });
    return allowed ? 0 : lastSystemError();
}

void syncFolder(const std::string& folder)
{
    systemCall(FileCall::Sync, folder, Retry::No, [&] {
        const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0)
            return false;
        const bool synced = ::fsync(handle) == 0;
        ::close(handle);
        return synced;
    });
}

}  // namespace tt
