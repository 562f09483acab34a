#pragma once
// Input files read on the second core while the builders before their own
// run: the builder that reads one takes it from here, waiting if
// it is not read yet. What reading it threw is thrown then, where reading
// it at that moment would have thrown it; a file not read ahead is read
// when taken.
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "gepa/line_reading.h"

namespace tt {

using LineReader = TextLines (*)(const std::string&);

class InputReadAhead {
public:
    struct File {
        std::string path;
        LineReader read;
    };

    InputReadAhead() = default;
    InputReadAhead(const InputReadAhead&) = delete;
    InputReadAhead& operator=(const InputReadAhead&) = delete;
    // Waits for the reading under way: the files are never left half read.
    ~InputReadAhead();

    // Starts reading the files, one after another, on one other thread.
    // Called once.
    void start(std::vector<File> files);

    // The lines of the file at `path` as `read` reads them: those read
    // ahead, the first time they are asked for, or else read now. Files
    // read ahead may be taken from different threads, each file from one.
    TextLines take(const std::string& path, LineReader read);

private:
    struct Pending {
        File file;
        std::promise<TextLines> lines;
        std::future<TextLines> taken;
    };
    std::vector<Pending> pending_;
    std::thread reader_;
};

}  // namespace tt
