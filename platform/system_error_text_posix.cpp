#include "platform/system_error_text.h"

#include <cerrno>
#include <cstring>

#include "platform/messages.h"

namespace tt {

Refusal refusalOf(int code)
{
    switch (code) {
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return Refusal::Busy;
    case EACCES:
    case EPERM:
        return Refusal::Denied;
    default:
        return Refusal::Other;  // no file is refused for a read-only mark alone

    }
}

bool isMissingError(int code) { return code == ENOENT || code == ENOTDIR; }

bool isPermissionRefusal(int code) { return refusalOf(code) == Refusal::Denied; }

bool mayPassSoon(int code) { return refusalOf(code) == Refusal::Busy; }

int lastSystemError() { return errno; }

void setLastSystemError(int code) { errno = code; }

int systemCodeOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Busy: return EBUSY;
    case Refusal::Denied: return EACCES;
    case Refusal::ReadOnly:       // renaming or deleting looks at the folder only
    case Refusal::DeletePending:  // a deleted file's name is free at once
        return 0;
    case Refusal::Other: break;
    }
    return EIO;
}

std::string systemErrorText(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return messages::kNotFound;
    case EACCES:
    case EPERM:
        return messages::kPermissionDenied;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return messages::kOpenElsewhere;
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
    case ENAMETOOLONG:
        return messages::kPathTooLong;
    default:
        return messages::systemError(code) + " (" + std::strerror(code) + ")";
    }
}

}  // namespace tt
