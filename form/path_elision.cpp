#include "form/path_elision.h"

#include <vector>

namespace tt::form {

namespace {

// The part of `path` that never gives way: "/", or a drive "C:\".
std::string_view rootOf(std::string_view path, char separator)
{
    if (!path.empty() && path[0] == separator)
        return path.substr(0, 1);
    if (path.size() >= 3 && path[1] == ':' && path[2] == separator)
        return path.substr(0, 3);
    return {};
}

std::vector<std::string_view> foldersOf(std::string_view rest, char separator)
{
    std::vector<std::string_view> folders;
    while (!rest.empty()) {
        const std::size_t end = rest.find(separator);
        const std::string_view folder = rest.substr(0, end);
        if (!folder.empty())
            folders.push_back(folder);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return folders;
}

}  // namespace

std::string elideLeadingFolders(std::string_view path, char separator, int maxWidth,
                                const std::function<int(std::string_view)>& width)
{
    if (width(path) <= maxWidth)
        return std::string(path);
    const std::string_view root = rootOf(path, separator);
    const std::vector<std::string_view> folders = foldersOf(path.substr(root.size()), separator);
    std::string shortened(path);
    for (std::size_t first = 1; first < folders.size(); ++first) {
        shortened = std::string(root) + "...";
        for (std::size_t i = first; i < folders.size(); ++i) {
            shortened += separator;
            shortened += folders[i];
        }
        if (width(shortened) <= maxWidth)
            break;
    }
    return shortened;
}

}  // namespace tt::form
