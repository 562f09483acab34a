#pragma once
// Opening a file for reading in binary, by a path of Windows-1252 bytes.
// One source file per system: file_open_posix.cpp, file_open_windows.cpp
// (where the path reaches the system as UTF-16).
#include <cstdio>
#include <memory>
#include <string>

namespace tt {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// An open file, closed when it goes.
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The open file, or null with errno set.
OpenFile openForReading(const std::string& path);

}  // namespace tt
