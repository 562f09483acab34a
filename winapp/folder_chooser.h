#pragma once
// What the folder list and the drive list show: the folders along the
// current path, then the current folder's subfolders; the drives with
// their volume labels.
#include <optional>
#include <string>
#include <vector>

namespace tt::win {

struct FolderEntry {
    std::wstring path;  // full path
    std::wstring name;  // as listed: "c:\" for a drive's root, else the folder's name
    int level;          // steps of indentation
    bool current;
};

// The entries for `folder` (a full path); no value when it cannot be read.
std::optional<std::vector<FolderEntry>> folderListEntries(const std::wstring& folder);

// The process's working directory.
std::wstring workingDirectory();

struct Drive {
    std::wstring root;   // "C:\"
    std::wstring shown;  // "c: [SISTEMA]"
};

// The system's drives (GetLogicalDriveStringsW), in letter order.
std::vector<Drive> systemDrives();

// The current folder of the drive of `root` (its root when it has none).
std::wstring currentFolderOfDrive(const std::wstring& root);

// True when `folder` lies on the drive of `root`.
bool isOnDrive(const std::wstring& folder, const std::wstring& root);

}  // namespace tt::win
