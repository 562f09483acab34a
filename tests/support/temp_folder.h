#pragma once
// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes away: for the C++ tests that need real files.
// Failing to make the folder or to write a file throws, which fails the
// test that asked.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tt::testing {

// The names of the entries of a folder, hidden ones included.
inline std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class TempFolder {
public:
    TempFolder() : path_(makeFolder()) {}
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The folder as the runs take it: with a separator at its end.
    std::string withSeparator() const { return path_ + "/"; }
    // The path of an entry of the folder.
    std::string file(const std::string& name) const { return withSeparator() + name; }

    // Writes a file with exactly these bytes and gives its path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string written = file(name);
        std::ofstream out(written, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + written);
        return written;
    }

    // The names of the entries of the folder, hidden ones included.
    std::set<std::string> names() const { return namesIn(path_); }

private:
    static std::string makeFolder()
    {
        std::random_device entropy;
        std::mt19937_64 random((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
        const std::filesystem::path parent = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate = parent / ("tt-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                return candidate.string();
        }
        throw std::runtime_error("no temporary folder under " + parent.string());
    }

    std::string path_;
};

// The bytes of a file that must be there.
inline std::string readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tt::testing
