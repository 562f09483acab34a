#include "winapp/folder_chooser.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace tt::win {

namespace {

std::wstring withoutTrailingSeparator(std::wstring path)
{
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

std::wstring lowerDriveRoot(const std::wstring& root)
{
    std::wstring shown = root;
    if (!shown.empty())
        shown[0] = static_cast<wchar_t>(std::towlower(shown[0]));
    return shown;
}

// The subfolders of `folder`, sorted by name as Explorer compares them;
// no value when the folder cannot be listed.
std::optional<std::vector<std::wstring>> subfolders(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folder + (folder.back() == L'\\' ? L"*" : L"\\*");
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories,
                                             nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<std::wstring> names;
    do {
        const std::wstring name = found.cFileName;
        const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool hidden = (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) ==
                            (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (folderEntry && !hidden && name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return ::lstrcmpiW(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace

std::optional<std::vector<FolderEntry>> folderListEntries(const std::wstring& folderPath)
{
    const std::wstring folder = withoutTrailingSeparator(folderPath);
    const std::optional<std::vector<std::wstring>> children = subfolders(folder);
    if (!children)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    // The root ("C:\" or "\\server\share\"), then each folder below it.
    std::size_t rootEnd = 0;
    if (folder.size() >= 2 && folder[1] == L':')
        rootEnd = std::min<std::size_t>(3, folder.size());
    else if (folder.rfind(L"\\\\", 0) == 0) {
        const std::size_t server = folder.find(L'\\', 2);
        const std::size_t share = server == std::wstring::npos ? server : folder.find(L'\\', server + 1);
        rootEnd = share == std::wstring::npos ? folder.size() : share + 1;
    }
    std::wstring root = folder.substr(0, rootEnd);
    if (!root.empty() && root.back() != L'\\')
        root += L'\\';
    entries.push_back({root, lowerDriveRoot(root), 0, false});
    std::size_t start = rootEnd;
    while (start < folder.size()) {
        std::size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos)
            end = folder.size();
        if (end > start)
            entries.push_back({folder.substr(0, end), folder.substr(start, end - start),
                               static_cast<int>(entries.size()), false});
        start = end + 1;
    }
    entries.back().current = true;
    const int childLevel = static_cast<int>(entries.size());
    const std::wstring prefix = entries.back().path + (entries.back().path.back() == L'\\' ? L"" : L"\\");
    for (const std::wstring& child : *children)
        entries.push_back({prefix + child, child, childLevel, false});
    return entries;
}

std::wstring workingDirectory()
{
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length >= folder.size()) {
        folder.resize(length);
        length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    }
    folder.resize(length);
    return folder;
}

std::vector<Drive> systemDrives()
{
    std::wstring roots(512, L'\0');
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    roots.resize(length < roots.size() ? length : 0);
    std::vector<Drive> drives;
    // No "insert a disk" box for an empty drive while the labels are read.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (std::size_t start = 0; start < roots.size();) {
        const std::wstring root = roots.c_str() + start;
        start += root.size() + 1;
        if (root.empty())
            break;
        std::wstring shown = lowerDriveRoot(root.substr(0, 2));
        wchar_t label[MAX_PATH + 1] = L"";
        const UINT type = ::GetDriveTypeW(root.c_str());
        if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM &&
            ::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
            label[0] != L'\0')
            shown += L" [" + std::wstring(label) + L"]";
        drives.push_back({root, shown});
    }
    ::SetErrorMode(oldMode);
    return drives;
}

std::wstring currentFolderOfDrive(const std::wstring& root)
{
    const std::wstring drive = root.substr(0, 2);
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(drive.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return root;
    return full;
}

bool isOnDrive(const std::wstring& folder, const std::wstring& root)
{
    return folder.size() >= 2 && root.size() >= 2 && folder[1] == L':' &&
           std::towupper(folder[0]) == std::towupper(root[0]);
}

}  // namespace tt::win
