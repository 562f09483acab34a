#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/run_interruption.h"
#include "text/error.h"

namespace tt {

// Bytes are written to the system in pieces of this size.
constexpr std::size_t kReplacingBufferSize = 1 << 20;

// A file written as a whole or not at all: the bytes go to a temporary
// file in the same folder, renamed over `path` only by commit(), once they
// are complete and on disk. Destroyed without commit(), it leaves the old
// file as it was and no temporary file. Failures throw tt::Error naming
// the file and saying why. The replaced file keeps its permission bits.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void write(std::string_view bytes);  // buffered
    void commit();

    // The two halves of a commit made by someone else: stage() leaves the
    // bytes complete and on disk in the closed temporary file, whose path
    // stagedPath() gives, still removed on destruction; handOver() leaves
    // that file to the caller, who renames it over the path.
    void stage();
    const std::string& stagedPath() const { return temporaryPath_; }
    const std::string& path() const { return path_; }
    void handOver();

private:
    enum class Failed { Creating, Writing, Replacing };

    void flush();
    [[noreturn]] void fail(Failed what, int code) const;

    std::string path_;
    std::string temporaryPath_;
    std::optional<RemovedOnInterruption> removedOnInterruption_;
    // The system's handle of the temporary file (a descriptor on POSIX, a
    // HANDLE on Windows), kNoHandle once closed.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    bool committed_ = false;
    bool staged_ = false;
    std::string buffer_;
};

// Raised instead of a plain Error when the system refused to create the
// file's temporary beside it for want of permission.
class FileWriteRefused : public Error {
public:
    using Error::Error;
};

// The whole file at once.
void replaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace tt
