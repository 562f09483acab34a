#pragma once
// The folder of the program file, where Vestrano.ini and the help file lie.
#include "platform/paths.h"

#include <string>
#include <string_view>
#include <utility>

namespace tt::form {

class ProgramFolder {
public:
    // `folder` in the bytes that the system's file functions take here
    // (platform/program_folder.h finds the running program's).
    explicit ProgramFolder(std::string folder) : folder_(std::move(folder)) {}
    const std::string& path() const { return folder_; }
    // The full path of the file `name` in the folder.
    std::string filePath(std::string_view name) const { return joinPath(folder_, std::string(name)); }

private:
    std::string folder_;
};

}  // namespace tt::form
