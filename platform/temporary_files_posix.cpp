#include "platform/temporary_files_system.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/messages.h"
#include "platform/system_call.h"
#include "text/error.h"

namespace tt {

std::string randomNamePart()
{
    std::uint64_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::getrandom(bytes + got, sizeof value - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(messages::kNoRandomBytes);
        got += static_cast<std::size_t>(n);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string processIdText()
{
    return std::to_string(static_cast<long>(::getpid()));
}

void removeIfNotHeld(const std::string& path)
{
    // Not retried: the lock is held by a run of ours (the only programs that
    // take it), which holds it to its end.
    systemCall(FileCall::Remove, path, Retry::No, [&] {
        const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (handle < 0)
            return false;
        const bool removed = ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0;
        ::close(handle);
        return removed;
    });
}

}  // namespace tt
