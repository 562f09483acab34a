#pragma once
// Input files read on the second core while the builders before their own
// run: the builder that reads one takes it from here, waiting if it is
// being read. What reading it threw is thrown then, where reading it at
// that moment would have thrown it; a file not read ahead is read when
// taken. The sort keys of the codes of a file's lines, for the code list
// its builder fills, may be made there too.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gepa/line_reading.h"
#include "lookup/code_keys.h"
#include "platform/locale_comparison.h"
#include "platform/second_core.h"

namespace tt {

using LineReader = TextLines (*)(const std::string&);
// The code of a line that has one, which may be put together in
// `scratch`; nothing for a line without one.
using CodeOfLine = std::optional<std::string_view> (*)(std::string_view line, std::string& scratch);

class InputReadAhead {
public:
    struct File {
        std::string path;
        LineReader read;
        // When set, the sort keys of the lines' codes are made once the
        // file is read, on the same thread.
        CodeOfLine codeOf = nullptr;
    };

    InputReadAhead() = default;
    InputReadAhead(const InputReadAhead&) = delete;
    InputReadAhead& operator=(const InputReadAhead&) = delete;

    // Starts reading the files, one after another, on the second core.
    // Called once.
    void start(std::vector<File> files);

    // The lines of the file at `path` as `read` reads them: those read
    // ahead, the first time they are asked for, or else read now. Files
    // read ahead may be taken from different threads, each file from one.
    TextLines take(const std::string& path, LineReader read);
    // The sort keys of the codes of `lines`, taken from the file at `path`:
    // those made ahead with the same codeOf, once the lines are taken, or
    // else made now.
    CodeKeys takeCodeKeys(const std::string& path, const TextLines& lines, CodeOfLine codeOf);

private:
    struct Pending {
        File file;
        std::size_t job = 0;
        TextLines lines;
        CodeKeys keys;
        bool taken = false;
        bool keysTaken = false;
    };
    void read(Pending& pending);
    const LocaleComparison& comparison();

    std::vector<Pending> pending_;  // not resized once started: the jobs hold their places
    std::once_flag comparisonMade_;
    std::optional<LocaleComparison> comparison_;
    std::optional<SecondCore> core_;  // last: it stops before the rest goes
};

}  // namespace tt
