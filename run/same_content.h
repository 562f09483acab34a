#pragma once
// Whether a file written anew holds what the file it replaces held, apart
// from the bytes that change on every writing: the date of last change in
// a dBase header, the date and time in the first and last line of a GEPA
// timetable. A replacement that changes nothing keeps no backup.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_open.h"

namespace tt {

// Two files on disk compared; `fileName` says which kind they are.
bool sameContent(const std::string& a, const std::string& b, const std::string& fileName);

// The same answer, with the new file compared piece by piece as it is
// written: the replaced file is read beside the writing, and the new one
// is not read again, but where its stamps lie.
class ContentComparedAsWritten {
public:
    // `replaced` may not exist: then nothing is the same.
    ContentComparedAsWritten(const std::string& replaced, std::string fileName);
    ~ContentComparedAsWritten();
    ContentComparedAsWritten(const ContentComparedAsWritten&) = delete;
    ContentComparedAsWritten& operator=(const ContentComparedAsWritten&) = delete;

    // The next bytes written.
    void compare(std::string_view written);
    // Once every byte is written, to `writtenPath`: whether the new file
    // holds what the replaced one holds. The replaced file is closed then,
    // so that the new one can take its place.
    bool sameAs(const std::string& writtenPath);

private:
    bool refill();

    OpenFile replaced_;
    std::string fileName_;
    std::size_t replacedSize_ = 0;
    std::size_t compared_ = 0;  // bytes of the new file compared so far
    // The replaced file's block being compared, and how far.
    std::unique_ptr<char[]> block_;
    std::size_t blockSize_ = 0, blockUsed_ = 0;
    // Where the bytes differ; once more differ than stamps can hold, the
    // files differ whatever the stamps are.
    std::vector<std::size_t> differing_;
    bool differs_ = false;
};

}  // namespace tt
