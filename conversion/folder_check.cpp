#include "conversion/folder_check.h"

#include "gepafiles/file_finder.h"

#include <filesystem>
#include <system_error>

namespace tt {

bool chosenFolderExists(const std::string& folder, UserInterface& ui)
{
    if (folderExists(makeRuta(folder)))
        return true;
    std::error_code error;
    const bool isFile = std::filesystem::exists(std::filesystem::path(folder), error);
    ui.showMessage("No existe la carpeta", pathForMessage(folder) + (isFile ? ": es un archivo, no una carpeta" : ""));
    return false;
}

}  // namespace tt
