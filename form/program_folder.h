#pragma once
// The folder of the program file, where Vestrano.ini and the help file lie.
#include <string>
#include <string_view>

namespace tt::form {

class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    // The full path of the file `name` in the program's folder, in the
    // bytes that the system's file functions take here.
    virtual std::string filePath(std::string_view name) const = 0;
};

}  // namespace tt::form
