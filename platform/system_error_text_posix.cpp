#include "platform/system_error_text.h"

#include <cerrno>
#include <cstring>

#include "platform/messages.h"

namespace tt {

bool isPermissionRefusal(int code) { return code == EACCES || code == EPERM; }

std::string systemErrorText(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return messages::kNotFound;
    case EACCES:
    case EPERM:
        return messages::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return messages::kDiskFull;
    case EFBIG:
        return messages::kFileTooLarge;
    case EROFS:
        return messages::kReadOnlyDisk;
    case EEXIST:
        return messages::kAlreadyExists;
    case EISDIR:
        return messages::kIsAFolder;
    default:
        return messages::systemError(code) + " (" + std::strerror(code) + ")";
    }
}

}  // namespace tt
