#include "platform/paths.h"

#include "platform/folder_entries.h"
#include "platform/messages.h"
#include "platform/system_error_text.h"
#include "text/bytes.h"
#include "text/cp1252.h"
#include "text/error.h"

namespace tt {

namespace {

[[noreturn]] void failLooking(const std::string& path)
{
    throw Error(messages::cannotReadFolder(pathForMessage(path), systemErrorText(lastSystemError())));
}

// Whether the path names a regular file; throws when the system cannot tell.
bool isKnownFile(const std::string& path)
{
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Unknown)
        failLooking(path);
    return kind == PathKind::File;
}

}  // namespace

std::optional<std::string> findFile(const std::string& folder, const std::string& name)
{
    const std::string prefix = withSeparator(folder);
    // Where the file system ignores letter case, any spelling would open
    // the file: the listing tells its name as stored.
    if (!kFileNamesIgnoreCase && isKnownFile(prefix + name))
        return prefix + name;

    // A missing folder holds no match; one that cannot be listed is not
    // taken for one without the file.
    std::vector<std::string> names;
    if (!listFolder(prefix, names) && !isMissingError(lastSystemError()))
        failLooking(prefix);
    std::optional<std::string> best;
    for (const std::string& entryName : names) {
        if (!equalsIgnoringAsciiCase(entryName, name) || !isKnownFile(prefix + entryName))
            continue;
        if (entryName == name)
            return prefix + name;
        if (!best || entryName < *best)
            best = entryName;
    }
    if (!best)
        return std::nullopt;
    return prefix + *best;
}

bool folderExists(const std::string& path)
{
    return !path.empty() && isFolder(path);
}

std::string joinPath(const std::string& folder, const std::string& fileName)
{
    if (folder.empty())
        return fileName;
    if (isPathSeparator(folder.back()))
        return folder + fileName;
    return folder + kPathSeparator + fileName;
}

std::string fileNameOf(const std::string& path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1]))
            return path.substr(i);
    }
    return path;
}

std::string withSeparator(const std::string& folder)
{
    return folder + kPathSeparator;
}

std::string pathForMessage(const std::string& path)
{
#ifdef _WIN32
    return path;  // already in the ANSI code page
#else
    return utf8ToCp1252(path);
#endif
}

}  // namespace tt
