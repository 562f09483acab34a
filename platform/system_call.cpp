#include "platform/system_call.h"

#include <thread>

namespace tt {

namespace detail {
std::atomic<FileFaults*> fileFaultsSlot{nullptr};
}

void pauseBeforeRetry(int retry)
{
    const int code = lastSystemError();
    const std::chrono::milliseconds wait = kRetryWaitStep * (retry + 1);
    if (FileFaults* faults = installedFileFaults())
        faults->pause(wait);
    else
        std::this_thread::sleep_for(wait);
    setLastSystemError(code);
}

}  // namespace tt
