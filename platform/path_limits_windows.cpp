#include "platform/path_limits.h"

#include "platform/system_call.h"

namespace tt {

namespace {

// CreateDirectoryW leaves room for an 8.3 name in the folder.
constexpr std::size_t kFolderReserve = 12;
// The longest path of the "\\?\" form.
constexpr std::size_t kVerbatimPathUnits = 32767;

}  // namespace

std::size_t longestFilePath()
{
    if (const FileFaults* faults = installedFileFaults())
        if (const auto longest = faults->longestPath())
            return *longest;
    // Every path reaches the system through systemPath, in the "\\?\" form
    // once it is long: that form takes 32,767 UTF-16 units with its end,
    // its prefix included ("\\?\UNC\" for a share's "\\", 6 more).
    return kVerbatimPathUnits - 1 - 6;
}

std::size_t longestFolderPath()
{
    return longestFilePath() - kFolderReserve;
}

}  // namespace tt
