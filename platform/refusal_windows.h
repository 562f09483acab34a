#pragma once
// Windows says "access denied" both for a want of permission and for a
// file that someone else has open without letting it be deleted (as
// scanners and sync clients open a fresh file), or that is read-only, or
// deleted but still open. For the *_windows.cpp files only.
#include <initializer_list>
#include <string>

namespace tt {

// Why the system refused to rename, replace or delete what these paths
// name (a file, or a folder and the files in it), when the code it gave
// was ERROR_ACCESS_DENIED: ERROR_FILE_READ_ONLY, ERROR_SHARING_VIOLATION or
// ERROR_DELETE_PENDING when one of them tells so; else the code given.
int refusalExplained(int code, std::initializer_list<std::string> paths);

}  // namespace tt
