#include "platform/path_limits.h"

#include <climits>

#include "platform/system_call.h"

namespace tt {

std::size_t longestFilePath()
{
    if (const FileFaults* faults = installedFileFaults())
        if (const auto longest = faults->longestPath())
            return *longest;
    return PATH_MAX - 1;  // PATH_MAX counts the terminating null
}

std::size_t longestFolderPath()
{
    return longestFilePath();
}

}  // namespace tt
