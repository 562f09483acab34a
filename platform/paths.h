#pragma once
// Paths as the program builds them, and files found regardless of letter
// case: the program names its files in one case, while GEPA writes them in
// capitals or mixed case and Vestrano (under Wine too) in any case at all
// (soluc.dbf, SOLUC.DBF).
#include <optional>
#include <string>

namespace tt {

// The path of the file `name` in `folder`, built as withSeparator(folder)
// + the name: that path when it exists, else the one entry of the folder
// whose name equals `name` ignoring ASCII letter case; of several such
// entries the one whose name is smallest byte by byte. Only regular files
// (or links to them) count. Empty when none, or when the folder is
// missing; throws tt::Error naming the folder when the system cannot list
// it or tell what an entry is.
std::optional<std::string> findFile(const std::string& folder, const std::string& name);

// Whether `path` names an existing folder.
bool folderExists(const std::string& path);

// The file in the folder: one separator between them, none added after a
// folder that already ends with one.
std::string joinPath(const std::string& folder, const std::string& fileName);

// The last part of a path: what follows its last separator.
std::string fileNameOf(const std::string& path);

// The folder followed by one path separator, appended without looking at
// how the folder ends (a root folder gives two): how the runs join file
// names to the folder chosen in the window, as its Ruta did.
std::string withSeparator(const std::string& folder);

// A path as the messages show it, in Windows-1252: the system's own
// encoding where that is UTF-8 is converted.
std::string pathForMessage(const std::string& path);

// The platform's path separator.
constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// Whether the file system takes names that differ only in letter case
// for the same name.
constexpr bool kFileNamesIgnoreCase =
#ifdef _WIN32
    true;
#else
    false;
#endif

// Whether the character separates folders in a path: on Windows the
// backslash and the slash, elsewhere the slash.
constexpr bool isPathSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

}  // namespace tt
