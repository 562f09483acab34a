#include "winapp/folder_chooser.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "platform/wide_text.h"

namespace tt::win {

namespace {

// "folder\*", with one separator, for a search of what the folder holds.
std::wstring searchPattern(std::wstring folder)
{
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder + (!folder.empty() && folder.back() == L'\\' ? L"*" : L"\\*");
}

std::wstring lowerDriveRoot(const std::wstring& root)
{
    std::wstring shown = root;
    if (!shown.empty())
        shown[0] = static_cast<wchar_t>(std::towlower(shown[0]));
    return shown;
}

}  // namespace

std::optional<std::vector<std::wstring>> subfolders(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = systemPath(searchPattern(folder));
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
    const std::wstring full = systemFullPath(root.substr(0, 2));
    return full.empty() ? root : full;
}

}  // namespace tt::win
