#pragma once
// Paths of any length for Windows' file calls. Without its "\\?\" form,
// Windows takes a path only up to MAX_PATH (260 characters with its end)
// and a folder to create only up to 248, unless the machine's policy
// allows long paths and the program declares that it knows them (its
// manifest's longPathAware, which both programs have). OneDrive and deep
// shared folders reach those lengths in offices where that policy is off,
// so a long path is handed to the system in the "\\?\" form, which every
// Windows takes; a shorter one exactly as it is.
//
// Written once for any character type and tested on every system; on
// Windows, systemPath (platform/wide_text.h) applies it to every path that
// reaches a file call, with the system's own GetFullPathNameW.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tt {

// Paths this long or longer take the "\\?\" form: CreateDirectoryW's limit
// (MAX_PATH less room for an 8.3 file name), the shortest of Windows'.
inline constexpr std::size_t kLongPathLength = 248;

// The full form of a path as the system makes it for a short path: made
// absolute against the current folder, "/" as "\", "." and ".." and
// doubled separators resolved. Empty when it cannot be made.
template <typename Char>
using FullPathMaker = std::function<std::basic_string<Char>(std::basic_string_view<Char>)>;

// The form in which `path` is handed to the system:
// - already in a form that the system does not rewrite ("\\?\…", "\??\…",
//   a device "\\.\…"): as it is;
// - fully qualified ("C:\…", "\\server\share\…") and shorter than
//   kLongPathLength: as it is;
// - otherwise its full form (fullPathOf): as it is given when still short
//   (a relative path resolved against a short current folder); the full
//   form when that is short but the path was not (".." resolved); else the
//   full form in the "\\?\" form: "\\?\C:\…", "\\?\UNC\server\share\…";
// - a path whose full form cannot be made: as it is, for the system to
//   refuse it in its own words.
template <typename Char>
std::basic_string<Char> longPathForm(std::basic_string_view<Char> path, const FullPathMaker<Char>& fullPathOf);

}  // namespace tt
