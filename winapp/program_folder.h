#pragma once
// The folder of the running .exe, where Vestrano.ini and GEPA.chm lie.
#include "form/program_folder.h"

#include <string>

namespace tt::win {

class ExecutableFolder : public form::ProgramFolder {
public:
    ExecutableFolder();
    const std::wstring& path() const { return folder_; }
    std::string filePath(std::string_view name) const override;

private:
    std::wstring folder_;
};

}  // namespace tt::win
