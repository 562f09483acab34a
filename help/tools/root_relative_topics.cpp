// Rewrites a compiled help file in place so that every topic name of its
// context table is root-relative ("/ventana.htm"), not the folder it was
// compiled in: HTML Help on Windows looks topics up by that name as it
// stands. Run by the build right after the help compiler.
#include "chm/archive_rewrite.h"
#include "chm/chm_file.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return bytes.str();
}

void writeAll(const std::filesystem::path& file, const std::string& bytes)
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " HELP_FILE.chm\n";
        return 64;
    }
    try {
        const std::filesystem::path file = argv[1];
        const std::optional<tt::help::ChmFile> archive = tt::help::ChmFile::open(file);
        if (!archive)
            throw std::runtime_error("not a help file: " + file.string());
        const std::optional<std::string> strings = archive->read("/#STRINGS");
        if (!strings)
            return 0;  // no context table, nothing to mend
        const std::string mended = tt::help::rootRelativeStrings(
            *strings, [&archive](const std::string& path) { return archive->contains(path); });
        if (mended != *strings)
            writeAll(file, tt::help::withObjectReplaced(readAll(file), "/#STRINGS", mended));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
