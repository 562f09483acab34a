#pragma once
// Windows only: the system's UTF-16 text (paths, command line, console)
// to and from the Windows-1252 bytes that the rest of the program uses.
#include <string>
#include <string_view>

namespace tt {

std::wstring toWide(std::string_view cp1252);
// A character the code page lacks becomes "?".
std::string fromWide(std::wstring_view utf16);

// A path as the file calls take it: in UTF-16 and, when it is long, in its
// "\\?\" form (platform/long_paths.h); every path handed to the system
// goes through here rather than through toWide.
std::wstring systemPath(std::string_view cp1252Path);
std::wstring systemPath(std::wstring_view path);

// The full form that the system makes of a path (GetFullPathNameW): made
// absolute against the current folder (of its drive, for "D:"), separators,
// "." and ".." resolved; empty when it cannot be made.
std::wstring systemFullPath(std::wstring_view path);

}  // namespace tt
