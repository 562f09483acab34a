#include "platform/system_error_text.h"

#include <windows.h>

#include "platform/messages.h"

namespace tt {

bool isPermissionRefusal(int code) { return code == ERROR_ACCESS_DENIED; }

// The code is the one GetLastError() gave.
std::string systemErrorText(int code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return messages::kNotFound;
    case ERROR_ACCESS_DENIED:
        return messages::kPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return messages::kDiskFull;
    case ERROR_WRITE_PROTECT:
        return messages::kReadOnlyDisk;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return messages::kAlreadyExists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return messages::kInUse;
    default:
        return messages::systemError(code);
    }
}

}  // namespace tt
