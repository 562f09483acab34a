#include "platform/folder_entries.h"

#include "platform/system_call.h"
#include "platform/system_error_text.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tt {

namespace fs = std::filesystem;

PathKind pathKind(const std::string& path)
{
    struct stat info {};
    if (!systemCall(FileCall::Query, path, Retry::No, [&] { return ::stat(path.c_str(), &info) == 0; }))
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
    return S_ISREG(info.st_mode) ? PathKind::File : S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool isRegularFile(const std::string& path)
{
    return pathKind(path) == PathKind::File;
}

bool isFolder(const std::string& path)
{
    return pathKind(path) == PathKind::Folder;
}

bool isWritableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

bool pathExists(const std::string& path)
{
    const PathKind kind = pathKind(path);
    return kind != PathKind::Missing && kind != PathKind::Unknown;
}

bool isSameFile(const std::string& a, const std::string& b)
{
    bool same = false;
    systemCall(FileCall::Query, a, Retry::No, [&] {
        std::error_code error;
        same = fs::equivalent(fs::path(a), fs::path(b), error) && !error;
        return true;
    });
    return same;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    return systemCall(FileCall::ListFolder, folder, Retry::No, [&] {
        std::error_code error;
        fs::directory_iterator entry(fs::path(folder), error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error))
            names.push_back(entry->path().filename().string());
        if (error) {
            names.clear();
            errno = error.value();
        }
        return !error;
    });
}

std::vector<std::string> folderEntryNames(const std::string& folder)
{
    std::vector<std::string> names;
    listFolder(folder, names);
    return names;
}

bool createFolder(const std::string& path, std::string& failure)
{
    if (systemCall(FileCall::MakeFolder, path, Retry::WhileBusy,
                   [&] { return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(path)); }))
        return true;
    failure = systemErrorText(errno);
    return false;
}

bool renameFolder(const std::string& from, const std::string& to, std::string& failure)
{
    // rename(2) would replace an empty folder of that name: refused first.
    if (pathExists(to)) {
        failure = systemErrorText(EEXIST);
        return false;
    }
    if (systemCall(FileCall::Rename, from, Retry::WhileTransient,
                   [&] { return ::rename(from.c_str(), to.c_str()) == 0; }))
        return true;
    failure = systemErrorText(errno);
    return false;
}

bool removeEmptyFolder(const std::string& path)
{
    return systemCall(FileCall::RemoveFolder, path, Retry::WhileTransient,
                      [&] { return ::rmdir(path.c_str()) == 0; });
}

}  // namespace tt
