#include "run/folder_check.h"

#include "platform/paths.h"
#include "platform/folder_entries.h"

namespace tt {

bool chosenFolderExists(const std::string& folder, UserInterface& ui)
{
    if (folderExists(withSeparator(folder)))
        return true;
    const bool isFile = pathExists(folder);
    ui.showMessage("No existe la carpeta", pathForMessage(folder) + (isFile ? ": es un archivo, no una carpeta" : ""));
    return false;
}

}  // namespace tt
