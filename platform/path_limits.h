#pragma once
// The longest paths the system takes, in characters (a Windows-1252 byte
// is one UTF-16 unit): a step that would make a longer one is refused
// before it moves anything.
#include <cstddef>

namespace tt {

// Of a file.
std::size_t longestFilePath();
// Of a folder to be made.
std::size_t longestFolderPath();

}  // namespace tt
