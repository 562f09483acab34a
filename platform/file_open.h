#pragma once
// Opening a file for reading in binary, by a path of Windows-1252 bytes.
// One source file per system: file_open_posix.cpp, file_open_windows.cpp
// (where the path reaches the system as UTF-16).
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/large_buffer.h"

namespace tt {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// An open file, closed when it goes.
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The open file, or null with errno set.
OpenFile openForReading(const std::string& path);

// Reads the whole file into `bytes`, or only its first `limit` bytes,
// asking the file's size first so that one allocation holds it. Answers 0,
// or the system's error number (errno) that says why the file could not
// be opened or read: a folder gives EISDIR.
int readWholeFile(const std::string& path, ByteBuffer& bytes, std::size_t limit = static_cast<std::size_t>(-1));

}  // namespace tt
