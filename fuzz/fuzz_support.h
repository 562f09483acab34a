#pragma once
// What the fuzz targets share: a scratch folder for the process, files
// written whole, and a check that stops the run when an invariant fails.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace tt::fuzz {

// Stops the run with a message: libFuzzer reports the abort as a finding
// and keeps the input that caused it.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "invariante rota: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool holds, const std::string& what)
{
    if (!holds)
        fail(what);
}

// A folder of its own under the system's temporary folder, removed with
// everything in it when the process ends normally.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& label)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("tt-fuzz-" + label + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            fail("no se puede crear una carpeta temporal para " + label);
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A subfolder, created empty: whatever an earlier input left in it goes.
    std::filesystem::path freshFolder(const std::string& name) const
    {
        const std::filesystem::path folder = path_ / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    check(out.good(), "no se puede escribir " + path.string());
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    check(!in.bad(), "no se puede leer " + path.string());
    return bytes;
}

inline std::string_view bytesOf(const unsigned char* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tt::fuzz
