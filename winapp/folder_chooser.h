#pragma once
// What Windows says for the folder list and the drive list: a folder's
// subfolders, the drives with their labels, the working directory.
// What the lists make of it is form/folder_list_model.h's.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt::win {

// The names of the subfolders of `folder` (a full path), sorted by name as
// Explorer compares them, without the hidden system ones; no value when the
// folder cannot be listed.
std::optional<std::vector<std::wstring>> subfolders(const std::wstring& folder);

// The process's working directory.
std::wstring workingDirectory();

struct Drive {
    std::wstring root;   // "C:\"
    std::wstring shown;  // "c: [SISTEMA]", "z: [\\servidor\horarios]", "d:"
};

// What the drive list asks of one drive ("C:\"). A drive's volume may keep
// the asker waiting for a long time (a disk that spins up, a disconnected
// network drive that the system tries to reach again); its type and the
// share that a network drive stands for are the system's own records.
struct DriveQueries {
    std::function<unsigned(const std::wstring& root)> type;  // DRIVE_FIXED, DRIVE_REMOTE, ...
    std::function<std::wstring(const std::wstring& root)> volumeLabel;
    std::function<std::wstring(const std::wstring& root)> networkShare;  // "\\servidor\horarios"
};

// The system's: GetDriveTypeW, GetVolumeInformationW, QueryDosDeviceW.
DriveQueries systemDriveQueries();

// How long the drive list waits for the labels of all drives together.
inline constexpr std::chrono::milliseconds kDriveLabelPatience{300};

// The drives `roots`, each shown as its letter, in lower case, followed by
// its label in brackets when it has one: a network drive's share, never its
// volume; no label for removable drives and CD drives; the volume label of
// the others. The labels are asked for all at once, each on a thread of its
// own, and waited for at most `patience` in all: a drive whose label has
// not come by then is listed without it (its thread ends on its own).
std::vector<Drive> listDrives(const std::vector<std::wstring>& roots, const DriveQueries& queries,
                              std::chrono::milliseconds patience);

// The system's drives (GetLogicalDriveStringsW), in letter order.
std::vector<Drive> systemDrives();

// The share that a drive letter's device stands for, from the target of its
// link (QueryDosDeviceW): "\Device\LanmanRedirector\;Z:0000000000012345\servidor\horarios"
// and "\??\UNC\servidor\horarios" give "\\servidor\horarios"; a local
// device gives nothing.
std::wstring networkShareOf(std::wstring_view deviceTarget);

// The current folder of the drive of `root` (its root when it has none).
std::wstring currentFolderOfDrive(const std::wstring& root);

}  // namespace tt::win
