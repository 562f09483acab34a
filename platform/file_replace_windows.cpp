// The Windows side of ReplacingFile: CreateFileW, FlushFileBuffers and
// MoveFileExW. The temporary file is closed before the rename: Windows
// refuses to rename over a file that is open without sharing deletion.
// While open, it admits readers and its deletion (by an interruption of
// this run) but no writer; a later run removes it only once nobody holds
// it open.
#include "platform/file_replace.h"

#include <windows.h>

#include "platform/disk_file.h"
#include "platform/handle_windows.h"
#include "platform/paths.h"
#include "platform/refusal_windows.h"
#include "platform/system_call.h"
#include "platform/temporary_files.h"
#include "platform/wide_text.h"

namespace tt {

namespace {

constexpr int kNameAttempts = 8;  // random names: a clash is most unlikely

std::size_t nameStart(const std::string& path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1]))
            return i;
    }
    return 0;
}

// 0 when all was written, else the error code.
DWORD writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr))
            return ::GetLastError();
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes.remove_prefix(written);
    }
    return 0;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path))
{
    const std::size_t name = nameStart(path_);
    const std::string folder = name == 0 ? std::string(".") : path_.substr(0, name);
    DWORD code = 0;
    for (int attempt = 0; attempt < kNameAttempts && handle_ == kNoHandle; ++attempt) {
        temporaryPath_ = temporaryPathFor(folder, path_.substr(name));
        // Known to the interruption before it exists, so that no moment is
        // left in which an interruption would leave it behind.
        removedOnInterruption_.emplace(temporaryPath_);
        HANDLE file = INVALID_HANDLE_VALUE;
        systemCall(FileCall::Open, temporaryPath_, Retry::WhileBusy, [&] {
            file = ::CreateFileW(systemPath(temporaryPath_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            return file != INVALID_HANDLE_VALUE;
        });
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = fromHandle(file);
            break;
        }
        code = static_cast<DWORD>(lastSystemError());
        removedOnInterruption_.reset();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
            break;
    }
    if (handle_ == kNoHandle)
        fail(Failed::Creating, static_cast<int>(code));
    buffer_.reserve(kReplacingBufferSize);
}

ReplacingFile::~ReplacingFile()
{
    if (handle_ != kNoHandle)
        ::CloseHandle(asHandle(handle_));
    if (!committed_)
        removeFile(temporaryPath_);
}

void ReplacingFile::flush()
{
    DWORD code = 0;
    if (!systemCall(FileCall::Write, temporaryPath_, Retry::No, [&] {
            code = writeAll(asHandle(handle_), buffer_);
            return code == 0;
        }))
        fail(Failed::Writing, code != 0 ? static_cast<int>(code) : lastSystemError());
    buffer_.clear();
}

void ReplacingFile::stage()
{
    if (staged_)
        return;
    flush();
    const HANDLE file = asHandle(handle_);
    if (!systemCall(FileCall::Sync, temporaryPath_, Retry::No, [&] { return ::FlushFileBuffers(file) != 0; }))
        fail(Failed::Writing, lastSystemError());
    handle_ = kNoHandle;
    if (!::CloseHandle(file))
        fail(Failed::Writing, static_cast<int>(::GetLastError()));
    staged_ = true;
}

void ReplacingFile::commit()
{
    stage();
    if (!systemCall(FileCall::Rename, temporaryPath_, Retry::WhileTransient, [&] {
            return ::MoveFileExW(systemPath(temporaryPath_).c_str(), systemPath(path_).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        }))
        fail(Failed::Replacing, refusalExplained(lastSystemError(), {temporaryPath_, path_}));
    committed_ = true;
}

}  // namespace tt
