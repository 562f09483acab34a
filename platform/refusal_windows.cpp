#include "platform/refusal_windows.h"

#include <windows.h>

#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace tt {

namespace {

// Why the file or folder cannot be deleted now; 0 when nothing tells.
int obstacleOf(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_FILE_READ_ONLY;
    // Asking only for the right to delete, and sharing everything: what
    // is left to refuse is another program's open without that sharing,
    // or a deletion pending.
    const HANDLE file = ::CreateFileW(systemPath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return 0;
    }
    const int code = lastSystemError();
    const Refusal refusal = refusalOf(code);
    return refusal == Refusal::Busy || refusal == Refusal::DeletePending ? code : 0;
}

}  // namespace

int refusalExplained(int code, std::initializer_list<std::string> paths)
{
    if (code != ERROR_ACCESS_DENIED)
        return code;
    for (const std::string& path : paths) {
        if (const int obstacle = obstacleOf(path))
            return obstacle;
        // A folder is refused for a file in it that is held.
        if (isFolder(path))
            for (const std::string& name : folderEntryNames(path))
                if (const int obstacle = obstacleOf(joinPath(path, name)))
                    return obstacle;
    }
    return code;
}

}  // namespace tt
