#pragma once
// The folder of the running executable, as Qt knows it.
#include "form/program_folder.h"

#include <QString>

namespace tt::app {

class ExecutableFolder : public form::ProgramFolder {
public:
    QString path() const;
    std::string filePath(std::string_view name) const override;
};

}  // namespace tt::app
