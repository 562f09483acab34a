#include "platform/system_error_text.h"

#include <windows.h>

#include "platform/messages.h"

namespace tt {

namespace {

using LastStatus = LONG(WINAPI*)();

// RtlGetLastNtStatus of ntdll, which every process has loaded: the NT
// status that the thread's last failed call gave, which tells a pending
// deletion from the access denied it is reported as. Looked up when the
// program starts, as looking it up sets the thread's last error.
const LastStatus lastStatus = reinterpret_cast<LastStatus>(
    reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus")));

bool lastStatusWasDeletePending()
{
    return lastStatus != nullptr && lastStatus() == static_cast<LONG>(0xC0000056);  // STATUS_DELETE_PENDING
}

}  // namespace

Refusal refusalOf(int code)
{
    switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Refusal::Busy;
    case ERROR_ACCESS_DENIED:
        return Refusal::Denied;
    case ERROR_DELETE_PENDING:
        return Refusal::DeletePending;
    case ERROR_FILE_READ_ONLY:
        return Refusal::ReadOnly;
    default:
        return Refusal::Other;
    }
}

bool isMissingError(int code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME
        || code == ERROR_BAD_NETPATH;
}

bool isPermissionRefusal(int code) { return refusalOf(code) == Refusal::Denied; }

bool mayPassSoon(int code)
{
    const Refusal refusal = refusalOf(code);
    return refusal == Refusal::Busy || refusal == Refusal::DeletePending || refusal == Refusal::Denied;
}

int lastSystemError()
{
    const DWORD code = ::GetLastError();
    const bool pending = code == ERROR_ACCESS_DENIED && lastStatusWasDeletePending();
    ::SetLastError(code);  // asking leaves it as it was
    return pending ? ERROR_DELETE_PENDING : static_cast<int>(code);
}

void setLastSystemError(int code) { ::SetLastError(static_cast<DWORD>(code)); }

int systemCodeOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Busy: return ERROR_SHARING_VIOLATION;
    case Refusal::Denied: return ERROR_ACCESS_DENIED;
    case Refusal::DeletePending: return ERROR_DELETE_PENDING;
    case Refusal::ReadOnly: return ERROR_FILE_READ_ONLY;
    case Refusal::Other: break;
    }
    return ERROR_IO_DEVICE;
}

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
    case ERROR_FILE_READ_ONLY:
        return messages::kReadOnlyAttribute;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return messages::kAlreadyExists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return messages::kOpenElsewhere;
    case ERROR_DELETE_PENDING:
        return messages::kDeletedButOpen;
    case ERROR_FILENAME_EXCED_RANGE:
        return messages::kPathTooLong;
    default:
        return messages::systemError(code);
    }
}

}  // namespace tt
