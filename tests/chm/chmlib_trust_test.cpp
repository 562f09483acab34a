// Numbers that chmlib trusts: compression settings that it would divide by
// zero with (in opening the file, or in reading a compressed page) and a
// chunk size that it would allocate for every lookup. Such a file is
// refused before chmlib opens it. chmcmd stores the compression objects
// uncompressed, so their bytes can be found and damaged in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "chm/chmlib_trust.h"
#include "chm/help_archive.h"
#include "tests/support/temp_folder.h"

namespace tt::help {
namespace {

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

std::size_t findOnce(const std::string& bytes, const std::string& what) {
    const std::size_t at = bytes.find(what);
    if (at == std::string::npos || bytes.find(what, at + 1) != std::string::npos)
        throw std::runtime_error("not found once");
    return at;
}

// Where the control data's fields begin: its signature "LZXC".
std::size_t controlData(const std::string& archive) { return findOnce(archive, "LZXC"); }

// Where the reset table begins: its entry size 8 and header length 0x28
// follow its version and block count.
std::size_t resetTable(const std::string& archive) {
    return findOnce(archive, std::string("\x08\x00\x00\x00\x28\x00\x00\x00", 8)) - 8;
}

TEST(ChmlibTrust, CompressionSettingsChmlibWouldDivideByZeroWithAreRefused) {
    const std::string whole = testing::readWholeFile(TT_FIXTURE_CHM);
    ASSERT_TRUE(chmlibMayOpen(whole));
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"window size 0", [](std::string& a) { put32(a, controlData(a) + 12, 0); }},
        {"window size 1 in version 1",
         [](std::string& a) {
             put32(a, controlData(a) + 4, 1);
             put32(a, controlData(a) + 12, 1);
         }},
        {"window size that wraps to 0 in units of 0x8000", [](std::string& a) { put32(a, controlData(a) + 12, 0x20000); }},
        {"reset interval 0", [](std::string& a) { put32(a, controlData(a) + 8, 0); }},
        {"reset interval not a multiple of half the window",
         [](std::string& a) {
             put32(a, controlData(a) + 8, 3);
             put32(a, controlData(a) + 12, 4);
         }},
        {"no windows per reset", [](std::string& a) { put32(a, controlData(a) + 16, 0); }},
        {"window of 2^22 bytes, more than the decompressor takes",
         [](std::string& a) {
             put32(a, controlData(a) + 8, 0x80);
             put32(a, controlData(a) + 12, 0x80);
         }},
        // chmlib then divides by what its stack held.
        {"signature damaged", [](std::string& a) { a[controlData(a) + 3] = 'D'; }},
        {"reset table with block length 0", [](std::string& a) { put32(a, resetTable(a) + 0x20, 0); }},
        // chmlib allocates a buffer of it for every block it reads.
        {"reset table with blocks of 1.6 GB", [](std::string& a) { put32(a, resetTable(a) + 0x20, 0x61443A3A); }},
    };
    const testing::TempFolder folder;
    for (const auto& c : cases) {
        std::string archive = whole;
        c.damage(archive);
        EXPECT_FALSE(chmlibMayOpen(archive)) << c.what;
        EXPECT_FALSE(HelpArchive::open(folder.write("comprimido.chm", archive))) << c.what;
    }
}

TEST(ChmlibTrust, TheProgramsHelpFileIsSound) {
    EXPECT_TRUE(chmlibMayOpen(testing::readWholeFile(TT_PROGRAM_HELP_CHM)));
    EXPECT_TRUE(chmlibMayOpen(testing::readWholeFile(TT_FIXTURE_NO_CONTENTS_CHM)));
}

// The directory's chunk size, in its "ITSP" header, 0x10 bytes in.
TEST(ChmlibTrust, ChunksOfMoreThan64KBAreRefused) {
    const std::string whole = testing::readWholeFile(TT_FIXTURE_CHM);
    const std::size_t chunkSize = findOnce(whole, "ITSP") + 0x10;
    const testing::TempFolder folder;
    for (const std::uint32_t size : {std::uint32_t{64 * 1024 + 1}, std::uint32_t{0x68686868}}) {
        std::string archive = whole;
        put32(archive, chunkSize, size);
        EXPECT_FALSE(chmlibMayOpen(archive)) << size;
        EXPECT_FALSE(HelpArchive::open(folder.write("trozos.chm", archive))) << size;
    }
}

}  // namespace
}  // namespace tt::help
