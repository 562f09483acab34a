#include "platform/path_limits.h"

#include <windows.h>

#include "platform/system_call.h"

namespace tt {

namespace {

// CreateDirectoryW leaves room for an 8.3 name in the folder.
constexpr std::size_t kFolderReserve = 12;

}  // namespace

std::size_t longestFilePath()
{
    if (const FileFaults* faults = installedFileFaults())
        if (const auto longest = faults->longestPath())
            return *longest;
    return MAX_PATH - 1;  // MAX_PATH counts the terminating null
}

std::size_t longestFolderPath()
{
    return longestFilePath() - kFolderReserve;
}

}  // namespace tt
