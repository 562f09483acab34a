// An open file of the working folder on real files: what a rewrite leaves,
// reads at any offset, the file mapped for reading, and the exclusive hold
// that keeps a second holder out.
#include "platform/disk_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tt {
namespace {

using testing::TempFolder;

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the file ends up holding exactly the last bytes written to it:
// nothing of a longer earlier content stays behind, whether the file was
// made by this run (and written before or not) or was there before, and
// whether it was read in between (a file made by createNew is only written).
TEST(DiskFile, ARewriteLeavesExactlyTheNewBytes)
{
    const struct {
        const char* what;
        bool created;
        const char* before;  // what the file holds before the last rewrite
        const char* after;
        bool readBetween;
    } cases[] = {
        {"new file, first writing", true, "", "cabecera|registros|\x1A", false},
        {"new file written again, shorter", true, "cabecera larga|muchos registros|\x1A", "corta|\x1A", false},
        {"new file written again, longer", true, "corta", "cabecera|registros|\x1A", false},
        {"old file, shorter", false, "cabecera larga|muchos registros|\x1A", "corta|\x1A", false},
        {"old file, longer", false, "corta", "cabecera|registros|\x1A", false},
        {"old file read at its end, then written", false, "0123456789", "abc", true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("TABLA.DBF");
        DiskFile file;
        if (c.created) {
            ASSERT_TRUE(file.createNew(path)) << c.what << ": " << file.failure();
            if (*c.before) {
                ASSERT_TRUE(file.rewrite({c.before})) << c.what << ": " << file.failure();
            }
        } else {
            folder.write("TABLA.DBF", c.before);
            ASSERT_TRUE(file.openExisting(path, true)) << c.what << ": " << file.failure();
        }
        if (c.readBetween) {
            char byte = 0;
            std::size_t got = 0;
            ASSERT_TRUE(file.readAt(9, &byte, 1, got)) << c.what;
            EXPECT_EQ(got, 1u) << c.what;
        }
        const std::string after = c.after;
        const std::size_t half = after.size() / 2;
        ASSERT_TRUE(file.rewrite({std::string_view(after).substr(0, half), std::string_view(after).substr(half)}))
            << c.what << ": " << file.failure();
        ASSERT_TRUE(file.sync()) << c.what;
        file.close();
        EXPECT_EQ(bytesOf(path), after) << c.what;
    }
}

// Reads at any offset, in any order, give the bytes there; past the end,
// only those there are.
TEST(DiskFile, ReadsAtAnyOffsetInAnyOrder)
{
    TempFolder folder;
    const std::string path = folder.write("TABLA.DBF", "0123456789abcdef");
    DiskFile file;
    ASSERT_TRUE(file.openExisting(path, false)) << file.failure();
    const struct {
        std::uint64_t offset;
        std::size_t size;
        const char* expected;
    } reads[] = {{10, 4, "abcd"}, {0, 3, "012"}, {14, 5, "ef"}, {3, 2, "34"}, {16, 4, ""}, {40, 1, ""}};
    for (const auto& r : reads) {
        std::string buffer(r.size, '\0');
        std::size_t got = 99;
        ASSERT_TRUE(file.readAt(r.offset, buffer.data(), r.size, got)) << r.offset << ": " << file.failure();
        EXPECT_EQ(buffer.substr(0, got), r.expected) << r.offset;
    }
    ByteBuffer whole;
    ASSERT_TRUE(file.readAll(whole));  // after reads elsewhere, still from the start
    EXPECT_EQ(std::string(whole), "0123456789abcdef");
}

// A file mapped for reading holds its bytes, the bytes given back
// included (read again from the file); a file smaller than asked for is
// left to be read instead.
TEST(DiskFile, AMappedFileReadsItsBytesAlsoThoseGivenBack)
{
    TempFolder folder;
    std::string bytes;
    for (int i = 0; bytes.size() < (3u << 20); ++i)
        bytes += std::to_string(i) + ';';
    const std::string path = folder.write("TABLA.DBF", bytes);
    DiskFile file;
    ASSERT_TRUE(file.openExisting(path, false)) << file.failure();
    MappedBytes small;
    ASSERT_TRUE(file.mapForReading(small, bytes.size() + 1)) << file.failure();
    EXPECT_FALSE(small);
    MappedBytes mapped;
    ASSERT_TRUE(file.mapForReading(mapped, 1 << 20)) << file.failure();
    ASSERT_TRUE(mapped);
    file.close();  // the mapping outlives the handle
    ASSERT_EQ(mapped.view(), bytes);
    for (const std::size_t done : {std::size_t{1}, std::size_t{5000}, bytes.size() / 2, bytes.size() * 2}) {
        mapped.doneWithFirst(done);
        EXPECT_EQ(mapped.view(), bytes) << "after giving back " << done;
    }
}

// A second holder of a table in exclusive use is told that it is busy,
// by its open or by its lock, and gets it once the first lets it go.
TEST(DiskFile, AnExclusiveHolderKeepsASecondOneOut)
{
    TempFolder folder;
    const std::string path = folder.write("TABLA.DBF", "registros");
    DiskFile first;
    ASSERT_TRUE(first.openForExclusiveLock(path)) << first.failure();
    ASSERT_TRUE(first.tryLock(LockKind::Exclusive)) << first.failure();

    DiskFile exclusive;
    EXPECT_FALSE(exclusive.openForExclusiveLock(path) && exclusive.tryLock(LockKind::Exclusive));
    EXPECT_TRUE(exclusive.busy()) << exclusive.failure();
    DiskFile reader;
    EXPECT_FALSE(reader.openExisting(path, false) && reader.tryLock(LockKind::Shared));
    EXPECT_TRUE(reader.busy()) << reader.failure();

    // The holder reads and rewrites its own table meanwhile.
    ByteBuffer bytes;
    ASSERT_TRUE(first.readAll(bytes)) << first.failure();
    EXPECT_EQ(std::string(bytes), "registros");
    ASSERT_TRUE(first.rewrite({"otros"})) << first.failure();

    first.close();
    DiskFile second;
    ASSERT_TRUE(second.openForExclusiveLock(path)) << second.failure();
    EXPECT_TRUE(second.tryLock(LockKind::Exclusive)) << second.failure();
    ASSERT_TRUE(second.readAll(bytes)) << second.failure();
    EXPECT_EQ(std::string(bytes), "otros");
}

}  // namespace
}  // namespace tt
