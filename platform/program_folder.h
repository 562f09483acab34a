#pragma once
// The folder of the running program's file, where Vestrano.ini and the help
// file lie beside it.
#include <string>

namespace tt {

// In the bytes that the file functions take here.
std::string programFolder();

#ifdef _WIN32
// The same as the system spells it: the help engine takes a path that the
// code page cannot spell.
std::wstring programFolderUtf16();
#endif

}  // namespace tt
