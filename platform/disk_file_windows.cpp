// The Windows side of DiskFile: CreateFileW with share modes, LockFileEx.
// A table in exclusive use is open without sharing; in shared use, other
// readers may open it too. Either way a byte-range lock that another
// program holds on the file (as table engines take on records) counts as
// the table being in use.
#include "platform/disk_file.h"

#include <windows.h>

#include "platform/handle_windows.h"
#include "platform/refusal_windows.h"
#include "platform/system_call.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace tt {

namespace {

bool isMissing(DWORD code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME
        || code == ERROR_BAD_NETPATH;
}

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// Reads and writes start where the file's position is put first, rather
// than at an offset given in an OVERLAPPED: a DiskFile is used by one
// thread at a time, and a read or write given an OVERLAPPED makes Wine 8.0
// ask its server about a completion port after every call, a round trip
// between processes that putting the position (within the process) does
// not cost.
bool moveTo(HANDLE file, std::uint64_t offset)
{
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// Reads and writes go in pieces that a DWORD can count.
constexpr std::size_t kLargestPiece = 1u << 30;

DWORD pieceOf(std::size_t remaining)
{
    return static_cast<DWORD>(remaining < kLargestPiece ? remaining : kLargestPiece);
}

}  // namespace

bool DiskFile::fail()
{
    const int code = lastSystemError();
    missing_ = isMissing(static_cast<DWORD>(code));
    alreadyExists_ = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    busy_ = refusalOf(code) == Refusal::Busy;
    failure_ = systemErrorText(code);
    return false;
}

namespace {

// Opened while a scanner or an indexer lets go of the file, when one has
// it open in a way that excludes this sharing.
HANDLE openWithSharing(const std::string& path, bool writable, DWORD sharing, DWORD disposition)
{
    const DWORD access = GENERIC_READ | (writable ? GENERIC_WRITE : 0);
    HANDLE file = INVALID_HANDLE_VALUE;
    systemCall(FileCall::Open, path, Retry::WhileBusy, [&] {
        file = ::CreateFileW(systemPath(path).c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        return file != INVALID_HANDLE_VALUE;
    });
    return file;
}

// What other programs may do with a file while we hold its lock.
DWORD sharingOf(LockKind kind)
{
    return kind == LockKind::Exclusive ? 0 : FILE_SHARE_READ;
}

}  // namespace

bool DiskFile::openExisting(const std::string& path, bool writable)
{
    close();
    // Shared with everyone until tryLock says how the file is used.
    const HANDLE file = openWithSharing(path, writable, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        OPEN_EXISTING);
    return adopt(fromHandle(file), path, writable, false);
}

bool DiskFile::openForExclusiveLock(const std::string& path)
{
    close();
    // Opened at once with the sharing of the lock, so that tryLock need not
    // open it again; another program that has the file open makes this
    // open fail as busy, as the lock would.
    const DWORD nobody = sharingOf(LockKind::Exclusive);
    bool writable = true;
    HANDLE file = openWithSharing(path, true, nobody, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE
        && (::GetLastError() == ERROR_ACCESS_DENIED || ::GetLastError() == ERROR_WRITE_PROTECT)) {
        writable = false;
        file = openWithSharing(path, false, nobody, OPEN_EXISTING);
    }
    if (!adopt(fromHandle(file), path, writable, false))
        return false;
    sharedWithNobody_ = true;
    return true;
}

bool DiskFile::createNew(const std::string& path)
{
    close();
    // Readers (our own reading of a staged table) and deletion (by an
    // interruption of this run) are let in; writers are not, and a later
    // run cannot remove it while it is open.
    const HANDLE file = openWithSharing(path, true, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW);
    return adopt(fromHandle(file), path, true, true);
}

bool DiskFile::tryLock(LockKind kind)
{
    busy_ = false;
    if (created_)
        return true;  // made by us and held open since: nobody else has it
    // The sharing of a handle is fixed when it is opened: the file is
    // opened again with the sharing of the lock, unless it has it already.
    if (kind == LockKind::Shared || !sharedWithNobody_) {
        ::CloseHandle(asHandle(handle_));
        handle_ = fromHandle(openWithSharing(path_, writable_, sharingOf(kind), OPEN_EXISTING));
        if (handle_ == kNoHandle)
            return fail();
        sharedWithNobody_ = kind == LockKind::Exclusive;
    }
    const HANDLE file = asHandle(handle_);

    // A byte-range lock of another program anywhere in the file.
    OVERLAPPED whole = at(0);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    // Not retried: a program that locks a range of a table uses the table.
    if (!systemCall(FileCall::Lock, path_, Retry::No,
                    [&] { return ::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole) != 0; })) {
        const bool held = ::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING;
        if (!held)
            return fail();
        return markBusy();
    }
    // Only a probe: a held range lock would refuse our own writes in shared
    // use, and the share mode already keeps other programs out.
    whole = at(0);
    ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    return true;
}

bool DiskFile::markBusy()
{
    busy_ = true;
    failure_ = systemErrorText(ERROR_LOCK_VIOLATION);
    return false;
}

bool DiskFile::mapWhole(MappedBytes& bytes, std::size_t size)
{
    HANDLE mapping = nullptr;
    if (!systemCall(FileCall::Read, path_, Retry::No, [&] {
            mapping = ::CreateFileMappingW(asHandle(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
            return mapping != nullptr;
        }))
        return fail();
    // The view keeps the mapping, and the file, for as long as it lasts.
    const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    if (view == nullptr) {
        fail();  // before closing, which may set another error
        ::CloseHandle(mapping);
        return false;
    }
    ::CloseHandle(mapping);
    bytes = MappedBytes(static_cast<const char*>(view), size);
    return true;
}

bool DiskFile::currentSize(std::uint64_t& size)
{
    LARGE_INTEGER bytes{};
    if (!systemCall(FileCall::Query, path_, Retry::No, [&] { return ::GetFileSizeEx(asHandle(handle_), &bytes) != 0; }))
        return fail();
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

bool DiskFile::readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got)
{
    got = 0;
    const HANDLE file = asHandle(handle_);
    return systemCall(FileCall::Read, path_, Retry::No, [&] {
        if (!moveTo(file, offset))
            return false;
        while (got < size) {
            DWORD read = 0;
            if (!::ReadFile(file, bytes + got, pieceOf(size - got), &read, nullptr))
                return ::GetLastError() == ERROR_HANDLE_EOF;
            if (read == 0)
                break;  // the end of the file
            got += read;
        }
        return true;
    }) || fail();
}

namespace {

// Writes the bytes where the file's position is; false on failure.
bool writeAll(HANDLE file, std::string_view bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD put = 0;
        if (!::WriteFile(file, bytes.data() + done, pieceOf(bytes.size() - done), &put, nullptr))
            return false;
        done += put;
    }
    return true;
}

}  // namespace

bool DiskFile::rewrite(std::initializer_list<std::string_view> parts)
{
    const HANDLE file = asHandle(handle_);
    // A file still empty since createNew ends where the writing stops;
    // any other is cut there afterwards.
    const bool wasEmpty = emptySinceCreated_;
    emptySinceCreated_ = false;
    return systemCall(FileCall::Write, path_, Retry::No, [&] {
        if (!moveTo(file, 0))
            return false;
        for (std::string_view bytes : parts)
            if (!writeAll(file, bytes))
                return false;
        return wasEmpty || ::SetEndOfFile(file) != 0;
    }) || fail();
}

bool DiskFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    const HANDLE file = asHandle(handle_);
    emptySinceCreated_ = false;  // a rewrite now has to cut what this leaves
    return systemCall(FileCall::Write, path_, Retry::No, [&] { return moveTo(file, offset) && writeAll(file, bytes); })
        || fail();
}

bool DiskFile::takePermissionsOf(const DiskFile&)
{
    return true;  // the new file has the rights of the folder, as the old one had
}

bool DiskFile::sync()
{
    return systemCall(FileCall::Sync, path_, Retry::No, [&] { return ::FlushFileBuffers(asHandle(handle_)) != 0; })
        || fail();
}

void DiskFile::close()
{
    if (handle_ != kNoHandle)
        ::CloseHandle(asHandle(handle_));  // also ends the file's sharing
    handle_ = kNoHandle;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& failure)
{
    if (systemCall(FileCall::Rename, from, Retry::WhileTransient, [&] {
            return ::MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        }))
        return true;
    failure = systemErrorText(refusalExplained(lastSystemError(), {from, to}));
    return false;
}

bool removeFile(const std::string& path)
{
    return systemCall(FileCall::Remove, path, Retry::WhileTransient,
                      [&] { return ::DeleteFileW(systemPath(path).c_str()) != 0; });
}

int replacementRefusal(const std::string& path)
{
    const bool allowed = systemCall(FileCall::Probe, path, Retry::WhileTransient, [&] {
        const std::wstring wide = systemPath(path);
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return isMissing(::GetLastError());  // one that is gone is no obstacle
        if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::SetLastError(ERROR_FILE_READ_ONLY);
            return false;
        }
        // The right to delete, of the file or of its folder, and nobody
        // holding it in a way that keeps it where it is.
        const HANDLE file = ::CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return isMissing(::GetLastError());
        ::CloseHandle(file);
        return true;
    });
    return allowed ? 0 : lastSystemError();
}

void syncFolder(const std::string&)
{
    // MOVEFILE_WRITE_THROUGH already waited for the rename to reach the disk.
}

}  // namespace tt
