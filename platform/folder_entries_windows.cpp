#include "platform/folder_entries.h"

#include <windows.h>

#include "platform/paths.h"
#include "platform/refusal_windows.h"
#include "platform/system_call.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace tt {

namespace {

bool isMissing(int code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME
        || code == ERROR_BAD_NETPATH;
}

// The attributes of what the path names, following links; none when the
// system cannot tell.
DWORD attributesOf(const std::string& path)
{
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    systemCall(FileCall::Query, path, Retry::No, [&] {
        attributes = ::GetFileAttributesW(systemPath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES;
    });
    return attributes;
}

}  // namespace

PathKind pathKind(const std::string& path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return isMissing(lastSystemError()) ? PathKind::Missing : PathKind::Unknown;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    return attributes & FILE_ATTRIBUTE_DEVICE ? PathKind::Other : PathKind::File;
}

bool isRegularFile(const std::string& path)
{
    return pathKind(path) == PathKind::File;
}

bool isFolder(const std::string& path)
{
    return pathKind(path) == PathKind::Folder;
}

bool isWritableFile(const std::string& path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        && !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool pathExists(const std::string& path)
{
    const PathKind kind = pathKind(path);
    return kind != PathKind::Missing && kind != PathKind::Unknown;
}

namespace {

// The volume and file number that tell a file or folder apart from every
// other; false when it cannot be opened.
bool identityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity)
{
    // Backup semantics let folders be opened too; no access is asked for.
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!systemCall(FileCall::Query, path, Retry::No, [&] {
            file = ::CreateFileW(systemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            return file != INVALID_HANDLE_VALUE;
        }))
        return false;
    const bool known = ::GetFileInformationByHandle(file, &identity) != 0;
    ::CloseHandle(file);
    return known;
}

}  // namespace

bool isSameFile(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return identityOf(a, first) && identityOf(b, second)
        && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber
        && first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    std::string searched = folder;
    if (!searched.empty() && !isPathSeparator(searched.back()))
        searched += '\\';
    const std::wstring pattern = systemPath(searched + '*');
    return systemCall(FileCall::ListFolder, folder, Retry::WhileBusy, [&] {
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                                 nullptr, 0);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        do {
            const std::wstring_view name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(fromWide(name));
        } while (::FindNextFileW(search, &found));
        const DWORD ended = ::GetLastError();
        ::FindClose(search);
        if (ended != ERROR_NO_MORE_FILES) {
            names.clear();
            ::SetLastError(ended);
            return false;
        }
        return true;
    });
}

std::vector<std::string> folderEntryNames(const std::string& folder)
{
    std::vector<std::string> names;
    listFolder(folder, names);
    return names;
}

bool createFolder(const std::string& path, std::string& failure)
{
    if (systemCall(FileCall::MakeFolder, path, Retry::WhileBusy, [&] {
            return ::CreateDirectoryW(systemPath(path).c_str(), nullptr) ||
                   (::GetLastError() == ERROR_ALREADY_EXISTS && isFolder(path));
        }))
        return true;
    failure = systemErrorText(lastSystemError());
    return false;
}

bool renameFolder(const std::string& from, const std::string& to, std::string& failure)
{
    // Without MOVEFILE_REPLACE_EXISTING, which folders do not take: a name
    // in use is refused.
    if (systemCall(FileCall::Rename, from, Retry::WhileTransient, [&] {
            return ::MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        }))
        return true;
    failure = systemErrorText(refusalExplained(lastSystemError(), {from}));
    return false;
}

bool removeEmptyFolder(const std::string& path)
{
    return systemCall(FileCall::RemoveFolder, path, Retry::WhileTransient,
                      [&] { return ::RemoveDirectoryW(systemPath(path).c_str()) != 0; });
}

}  // namespace tt
