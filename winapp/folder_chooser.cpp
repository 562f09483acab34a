#include "winapp/folder_chooser.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cwctype>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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

namespace {

// The labels of a listing, filled in by the threads that find them; shared
// with those threads, which may outlive the listing.
struct PendingLabels {
    std::mutex mutex;
    std::condition_variable found;
    std::vector<std::optional<std::wstring>> labels;
    std::size_t count = 0;
};

std::wstring labelOf(const std::wstring& root, const DriveQueries& queries)
{
    switch (queries.type(root)) {
    case DRIVE_REMOTE:
        return queries.networkShare(root);
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
        return {};
    default:
        return queries.volumeLabel(root);
    }
}

bool startsWith(std::wstring_view text, std::wstring_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

std::wstring networkShareOf(std::wstring_view target)
{
    // A folder of the network given its own letter (subst, or a link).
    if (startsWith(target, L"\\??\\UNC\\"))
        return L"\\" + std::wstring(target.substr(7));
    // A network redirector's device: its connection "\;Z:<logon session>"
    // and then the share.
    if (!startsWith(target, L"\\Device\\"))
        return {};
    std::size_t connection = target.find(L"\\;");
    while (connection != std::wstring_view::npos &&
           !(connection + 3 < target.size() && std::iswalpha(target[connection + 2]) && target[connection + 3] == L':'))
        connection = target.find(L"\\;", connection + 1);
    if (connection == std::wstring_view::npos)
        return {};
    const std::size_t share = target.find(L'\\', connection + 2);
    if (share == std::wstring_view::npos || share + 1 >= target.size())
        return {};
    return L"\\" + std::wstring(target.substr(share));
}

DriveQueries systemDriveQueries()
{
    DriveQueries queries;
    queries.type = [](const std::wstring& root) { return static_cast<unsigned>(::GetDriveTypeW(root.c_str())); };
    queries.volumeLabel = [](const std::wstring& root) {
        // No "insert a disk" box for a drive that has none.
        DWORD oldMode = 0;
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
        wchar_t label[MAX_PATH + 1] = L"";
        if (!::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
            label[0] = L'\0';
        ::SetThreadErrorMode(oldMode, nullptr);
        return std::wstring(label);
    };
    queries.networkShare = [](const std::wstring& root) {
        // The link that the drive letter is: no question reaches the network.
        std::wstring target(1024, L'\0');
        const DWORD length = ::QueryDosDeviceW(root.substr(0, 2).c_str(), target.data(), static_cast<DWORD>(target.size()));
        return length == 0 ? std::wstring() : networkShareOf(target.c_str());
    };
    return queries;
}

std::vector<Drive> listDrives(const std::vector<std::wstring>& roots, const DriveQueries& queries,
                              std::chrono::milliseconds patience)
{
    const auto pending = std::make_shared<PendingLabels>();
    pending->labels.resize(roots.size());
    for (std::size_t index = 0; index < roots.size(); ++index) {
        try {
            std::thread([pending, queries, root = roots[index], index] {
                std::wstring label = labelOf(root, queries);
                const std::lock_guard lock(pending->mutex);
                pending->labels[index] = std::move(label);
                ++pending->count;
                pending->found.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            // No thread to ask with: the drive is listed without its label.
        }
    }

    std::vector<Drive> drives;
    std::unique_lock lock(pending->mutex);
    pending->found.wait_for(lock, patience, [&] { return pending->count == roots.size(); });
    for (std::size_t index = 0; index < roots.size(); ++index) {
        std::wstring shown = lowerDriveRoot(roots[index].substr(0, 2));
        const std::optional<std::wstring>& label = pending->labels[index];
        if (label && !label->empty())
            shown += L" [" + *label + L"]";
        drives.push_back({roots[index], shown});
    }
    return drives;
}

std::vector<Drive> systemDrives()
{
    std::wstring roots(512, L'\0');
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    roots.resize(length < roots.size() ? length : 0);
    std::vector<std::wstring> listed;
    for (std::size_t start = 0; start < roots.size();) {
        const std::wstring root = roots.c_str() + start;
        start += root.size() + 1;
        if (root.empty())
            break;
        listed.push_back(root);
    }
    return listDrives(listed, systemDriveQueries(), kDriveLabelPatience);
}

std::wstring currentFolderOfDrive(const std::wstring& root)
{
    const std::wstring full = systemFullPath(root.substr(0, 2));
    return full.empty() ? root : full;
}

}  // namespace tt::win
