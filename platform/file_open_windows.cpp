#include "platform/file_open.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/system_call.h"
#include "platform/wide_text.h"

namespace tt {

namespace {

// The C library's error code for what the system said.
int errnoOf(int code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DELETE_PENDING:
        return EACCES;
    default:
        return EIO;
    }
}

}  // namespace

OpenFile openForReading(const std::string& path)
{
    // Sharing everything, deletion included: reading a file never stands
    // in the way of its replacement, nor of another program.
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!systemCall(FileCall::Open, path, Retry::WhileBusy, [&] {
            file = ::CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return file != INVALID_HANDLE_VALUE;
        })) {
        errno = errnoOf(lastSystemError());
        return nullptr;
    }
    const int descriptor = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor == -1) {
        ::CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = ::_fdopen(descriptor, "rb");
    if (stream == nullptr)
        ::_close(descriptor);  // closes the handle too
    return OpenFile(stream);
}

}  // namespace tt
