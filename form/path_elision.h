#pragma once
// Shortening a folder path for a label of fixed width: the leading folders
// give way to "..." one by one until the text fits.
#include <functional>
#include <string>
#include <string_view>

namespace tt::form {

// `path` as it is when it fits `maxWidth`; otherwise its root ("/", "C:\"
// or nothing for a relative path), "...", and as many of its last folders
// as fit ("/.../b/c", "C:\...\b\c"); when not even the last folder fits,
// the root, "..." and that folder. `separator` is the system's ('/' or
// '\'); `width` measures a text in the label's font.
std::string elideLeadingFolders(std::string_view path, char separator, int maxWidth,
                                const std::function<int(std::string_view)>& width);

}  // namespace tt::form
