#include "platform/library_search.h"

#include <windows.h>

#include "platform/messages.h"
#include "text/error.h"

namespace tt {

void loadLibrariesFromSystemFolderOnly()
{
    // Present since Windows 8 (and Windows 7 with KB2533623); the program
    // needs Windows 10 anyway.
    if (!::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        throw Error(messages::kNoLibrarySearchLimit);
}

}  // namespace tt
