// Writing the settings file on POSIX systems.
#include "form/ini_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace tt::form {

namespace {

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A temporary file removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    bool renameTo(const std::string& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::string path_;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a new file beside `path` with the given permissions; empty name
// and fd -1 when none can be created.
std::pair<std::string, int> createSibling(const std::string& path, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = path + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return {name, fd};
        if (errno != EEXIST)
            break;
    }
    return {{}, -1};
}

}  // namespace

void writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value)
{
    std::string contents;
    mode_t mode = 0666;
    bool existed = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        existed = true;
        if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
            throw IniWriteError(path);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!in)
            throw IniWriteError(path);
        contents = bytes.str();
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw IniWriteError(path);
    }

    const std::string updated = iniWithValue(contents, section, key, value);
    auto [tempName, fd] = createSibling(path, mode);
    if (fd < 0)
        throw IniWriteError(path);
    TemporaryFile temp(tempName);
    FileDescriptor file(fd);
    if (!writeAll(file.get(), updated) || ::fsync(file.get()) != 0 || !file.close())
        throw IniWriteError(path);
    // The new file keeps the old one's permissions, which the process's
    // file creation mask may have narrowed at creation.
    if (existed && ::chmod(temp.path().c_str(), mode) != 0)
        throw IniWriteError(path);
    if (!temp.renameTo(path))
        throw IniWriteError(path);
}

}  // namespace tt::form
