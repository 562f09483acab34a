// The least any program can do for a run: read the same input bytes and
// write the same number of output bytes durably, each output to a temporary
// file beside its final name that is synced and renamed over it, and then
// each folder it wrote in synced once, so that the renames are on the disk
// too, as the tool writes its tables and GEPA_HORARIO.TXT. Its time from
// the outside is the floor the benchmark measures the tool against.
//   io_floor LEER... -- ESCRIBIR:BYTES...
#include <algorithm>
#include <set>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(2);
}

std::vector<char> readWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        fail(path);
    std::vector<char> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            fail(path);
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return bytes;
}

// SIZE bytes taken from the inputs, over and over, into a synced temporary
// file renamed over PATH.
void writeLike(const std::string& path, std::size_t size, const std::vector<std::vector<char>>& inputs)
{
    std::vector<char> bytes(size);
    std::size_t filled = 0;
    while (filled < size) {
        const std::size_t before = filled;
        for (const auto& input : inputs) {
            const std::size_t count = std::min(input.size(), size - filled);
            std::memcpy(bytes.data() + filled, input.data(), count);
            filled += count;
        }
        if (filled == before)
            bytes[filled++] = ' ';
    }
    const std::string temporary = path + ".suelo";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(temporary);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, bytes.data() + done, size - done);
        if (put <= 0)
            fail(temporary);
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0)
        fail(path);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
        fail(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<char>> inputs;
    int i = 1;
    for (; i < argc && std::string_view(argv[i]) != "--"; ++i)
        inputs.push_back(readWhole(argv[i]));
    std::set<std::string> folders;
    for (++i; i < argc; ++i) {
        const std::string_view output = argv[i];
        const auto colon = output.rfind(':');
        if (colon == std::string_view::npos) {
            std::fprintf(stderr, "uso: io_floor LEER... -- ESCRIBIR:BYTES...\n");
            return 64;
        }
        const std::string path(output.substr(0, colon));
        writeLike(path, std::strtoull(argv[i] + colon + 1, nullptr, 10), inputs);
        folders.insert(folderOf(path));
    }
    for (const std::string& folder : folders)
        syncFolder(folder);
    return 0;
}
