// The kernel names the running program's file in /proc/self/exe.
#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

namespace tt {

std::string programFolder()
{
    std::error_code failure;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure || !file.has_parent_path())
        return ".";
    return file.parent_path().string();
}

}  // namespace tt
