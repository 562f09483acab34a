#include "platform/temporary_files_system.h"

#include <cstdint>
#include <cstdio>
#include <windows.h>
#include <ntsecapi.h>

#include "platform/messages.h"
#include "platform/system_call.h"
#include "text/error.h"
#include "platform/wide_text.h"

namespace tt {

std::string randomNamePart()
{
    // RtlGenRandom (exported as SystemFunction036) from advapi32, one of the
    // libraries that Windows only ever loads from its own folder; bcrypt.dll
    // is not one of them, and would be looked for beside the program first.
    std::uint64_t value = 0;
    if (!::RtlGenRandom(&value, sizeof value))
        throw Error(messages::kNoRandomBytes);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string processIdText()
{
    return std::to_string(static_cast<unsigned long>(::GetCurrentProcessId()));
}

void removeIfNotHeld(const std::string& path)
{
    // A run holds its temporary files open; one that nobody has open any
    // more opens without sharing, and goes.
    // Only ever asked while the folder is held: a run of ours holding the
    // file is one just killed, whose handles are closing, and any other
    // holder is a scanner or the like, passing by. Both are waited out.
    systemCall(FileCall::Remove, path, Retry::WhileBusy, [&] {
        const HANDLE file = ::CreateFileW(systemPath(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(file);
        return true;
    });
}

}  // namespace tt
