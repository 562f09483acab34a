#include "run/folder_check.h"

#include "platform/paths.h"
#include "platform/folder_entries.h"
#include "platform/system_error_text.h"
#include "run/messages.h"
#include "text/error.h"

namespace tt {

bool chosenFolderExists(const std::string& folder, UserInterface& ui)
{
    if (folderExists(withSeparator(folder)))
        return true;
    // A folder that the system could not look at is not a missing one.
    if (!folder.empty() && pathKind(withSeparator(folder)) == PathKind::Unknown)
        throw Error(messages::cannotOpenFolder(pathForMessage(folder), systemErrorText(lastSystemError())));
    const bool isFile = pathExists(folder);
    ui.showMessage(messages::kFolderMissing, pathForMessage(folder) + (isFile ? messages::kIsAFileNotAFolder : ""));
    return false;
}

}  // namespace tt
