#include "run/folder_check.h"

#include "platform/paths.h"
#include "platform/folder_entries.h"
#include "run/messages.h"

namespace tt {

bool chosenFolderExists(const std::string& folder, UserInterface& ui)
{
    if (folderExists(withSeparator(folder)))
        return true;
    const bool isFile = pathExists(folder);
    ui.showMessage(messages::kFolderMissing, pathForMessage(folder) + (isFile ? messages::kIsAFileNotAFolder : ""));
    return false;
}

}  // namespace tt
