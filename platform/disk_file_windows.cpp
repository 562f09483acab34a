// The Windows side of DiskFile: CreateFileW with share modes, LockFileEx.
// A table in exclusive use is open without sharing; in shared use, other
// readers may open it too. Either way a byte-range lock that another
// program holds on the file (as table engines take on records) counts as
// the table being in use.
#include "platform/disk_file.h"
#include "platform/messages.h"

#include <windows.h>

#include "platform/handle_windows.h"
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
    const DWORD code = ::GetLastError();
    missing_ = isMissing(code);
    alreadyExists_ = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
    busy_ = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
    failure_ = systemErrorText(static_cast<int>(code));
    return false;
}

namespace {

HANDLE openWithSharing(const std::string& path, bool writable, DWORD sharing, DWORD disposition)
{
    const DWORD access = GENERIC_READ | (writable ? GENERIC_WRITE : 0);
    return ::CreateFileW(toWide(path).c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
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
    if (!::LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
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
    failure_ = messages::kInUse;
    return false;
}

bool DiskFile::mapWhole(MappedBytes& bytes, std::size_t size)
{
    HANDLE mapping = ::CreateFileMappingW(asHandle(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr)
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
    if (!::GetFileSizeEx(asHandle(handle_), &bytes))
        return fail();
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

bool DiskFile::readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got)
{
    got = 0;
    if (!moveTo(asHandle(handle_), offset))
        return fail();
    while (got < size) {
        DWORD read = 0;
        if (!::ReadFile(asHandle(handle_), bytes + got, pieceOf(size - got), &read, nullptr)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return fail();
        }
        if (read == 0)
            break;  // the end of the file
        got += read;
    }
    return true;
}

bool DiskFile::rewrite(std::initializer_list<std::string_view> parts)
{
    const HANDLE file = asHandle(handle_);
    // A file still empty since createNew ends where the writing stops;
    // any other is cut there afterwards.
    const bool wasEmpty = emptySinceCreated_;
    emptySinceCreated_ = false;
    if (!moveTo(file, 0))
        return fail();
    for (std::string_view bytes : parts) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            DWORD put = 0;
            if (!::WriteFile(file, bytes.data() + done, pieceOf(bytes.size() - done), &put, nullptr))
                return fail();
            done += put;
        }
    }
    if (!wasEmpty && !::SetEndOfFile(file))
        return fail();
    return true;
}

bool DiskFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    const HANDLE file = asHandle(handle_);
    emptySinceCreated_ = false;  // a rewrite now has to cut what this leaves
    if (!moveTo(file, offset))
        return fail();
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD put = 0;
        if (!::WriteFile(file, bytes.data() + done, pieceOf(bytes.size() - done), &put, nullptr))
            return fail();
        done += put;
    }
    return true;
}

bool DiskFile::takePermissionsOf(const DiskFile&)
{
    return true;  // the new file has the rights of the folder, as the old one had
}

bool DiskFile::sync()
{
    return ::FlushFileBuffers(asHandle(handle_)) || fail();
}

void DiskFile::close()
{
    if (handle_ != kNoHandle)
        ::CloseHandle(asHandle(handle_));  // also ends the file's sharing
    handle_ = kNoHandle;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& failure)
{
    if (::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    failure = systemErrorText(static_cast<int>(::GetLastError()));
    return false;
}

bool removeFile(const std::string& path)
{
    return ::DeleteFileW(toWide(path).c_str()) != 0;
}

void syncFolder(const std::string&)
{
    // MOVEFILE_WRITE_THROUGH already waited for the rename to reach the disk.
}

}  // namespace tt
