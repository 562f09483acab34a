// The POSIX side of DiskFile: open(2), flock(2) and friends.
#include "platform/disk_file.h"
#include "platform/messages.h"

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
    const int code = errno;
    missing_ = code == ENOENT || code == ENOTDIR;
    alreadyExists_ = code == EEXIST;
    failure_ = systemErrorText(code);
    return false;
}

bool DiskFile::openExisting(const std::string& path, bool writable)
{
    close();
    return adopt(::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC), path, writable, false);
}

bool DiskFile::openForExclusiveLock(const std::string& path)
{
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        return adopt(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path, false, false);
    return adopt(fd, path, true, false);
}

bool DiskFile::createNew(const std::string& path)
{
    close();
    return adopt(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), path, true, true);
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
    while (::flock(descriptor(handle_), operation) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return markBusy();
        return fail();
    }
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
    failure_ = messages::kInUse;
    return false;
}

bool DiskFile::currentSize(std::uint64_t& size)
{
    struct stat status {};
    if (::fstat(descriptor(handle_), &status) != 0)
        return fail();
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool DiskFile::mapWhole(MappedBytes& bytes, std::size_t size)
{
    // Not populated at once: the pages come as the walk over the records
    // reaches them, while other work is going on.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor(handle_), 0);
    if (mapped == MAP_FAILED)
        return fail();
    bytes = MappedBytes(static_cast<const char*>(mapped), size);
    return true;
}

bool DiskFile::readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got)
{
    got = 0;
    while (got < size) {
        const ssize_t read = ::pread(descriptor(handle_), bytes + got, size - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return fail();
        if (read == 0)
            break;  // the end of the file
        got += static_cast<std::size_t>(read);
    }
    return true;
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
    if (!writeAllAt(descriptor(handle_), pending, 0) || ::ftruncate(descriptor(handle_), static_cast<off_t>(total)) != 0)
        return fail();
    return true;
}

bool DiskFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    std::vector<iovec> pending;
    if (!bytes.empty())
        pending.push_back({const_cast<char*>(bytes.data()), bytes.size()});
    return writeAllAt(descriptor(handle_), pending, offset) || fail();
}

bool DiskFile::takePermissionsOf(const DiskFile& other)
{
    struct stat status {};
    if (::fstat(descriptor(other.handle_), &status) != 0)
        return fail();
    return ::fchmod(descriptor(handle_), status.st_mode & 07777) == 0 || fail();
}

bool DiskFile::sync()
{
    return ::fsync(descriptor(handle_)) == 0 || fail();
}

void DiskFile::close()
{
    if (handle_ != kNoHandle)
        ::close(descriptor(handle_));  // also releases the lock
    handle_ = kNoHandle;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& failure)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    failure = systemErrorText(errno);
    return false;
}

bool removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

void syncFolder(const std::string& folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

}  // namespace tt
