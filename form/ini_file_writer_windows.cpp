// Writing the settings file on Windows: read-only files are refused as
// WritePrivateProfileString refuses them; the new contents go to a
// temporary file beside the old one, which then replaces it.
#include "form/ini_file_writer.h"

#include "text/wide_text.h"

#include <windows.h>

namespace tt::form {

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

bool readAll(const std::wstring& path, std::string& contents)
{
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return false;
    char block[65536];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), block, sizeof block, &read, nullptr))
            return false;
        if (read == 0)
            return true;
        contents.append(block, read);
    }
}

bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

void writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value)
{
    const std::wstring widePath = toWide(path);
    std::string contents;
    const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0 || !readAll(widePath, contents))
            throw IniWriteError(path);
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        throw IniWriteError(path);
    }

    const std::string updated = iniWithValue(contents, section, key, value);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temporary =
            widePath + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".tmp";
        FileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            throw IniWriteError(path);
        }
        const bool written = writeAll(file.get(), updated) && ::FlushFileBuffers(file.get()) && file.close();
        if (written && ::MoveFileExW(temporary.c_str(), widePath.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return;
        ::DeleteFileW(temporary.c_str());
        throw IniWriteError(path);
    }
    throw IniWriteError(path);
}

}  // namespace tt::form
