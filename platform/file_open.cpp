#include "platform/file_open.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace tt {

namespace {

// The reading itself; the error number is taken before the file is closed.
int readOpenFile(std::FILE* file, ByteBuffer& bytes, std::size_t limit)
{
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    bytes.clear();
    if (info.st_size > 0)
        bytes.resize(std::min(static_cast<std::size_t>(info.st_size), limit));
    std::size_t filled = std::fread(bytes.data(), 1, bytes.size(), file);
    // A file that grew meanwhile, or one whose size the system does not tell.
    char more[1 << 16];
    for (std::size_t count; !std::ferror(file) && filled < limit &&
                            (count = std::fread(more, 1, std::min(sizeof more, limit - filled), file)) > 0;) {
        bytes.resize(filled);
        bytes.append(more, count);
        filled = bytes.size();
    }
    if (std::ferror(file))
        return errno;
    bytes.resize(filled);
    return 0;
}

}  // namespace

int readWholeFile(const std::string& path, ByteBuffer& bytes, std::size_t limit)
{
    const OpenFile file = openForReading(path);
    if (!file)
        return errno;
    return readOpenFile(file.get(), bytes, limit);
}

}  // namespace tt
