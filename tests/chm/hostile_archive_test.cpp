// Damaged and hostile help files: the reader refuses them or reads what is
// intact, and never crashes (the tests run under the address and undefined
// behaviour sanitizers).
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "chm/help_archive.h"
#include "little_endian.h"
#include "tests/support/temp_folder.h"

namespace tt::help {
namespace {

// chmlib itself opens a truncated file and, for objects whose compressed
// blocks are cut off, hands back blocks it never filled; the reader must
// refuse the file instead.
TEST(HostileArchive, TruncatedCopiesAreNotOpened) {
    const std::string whole = testing::readWholeFile(TT_FIXTURE_CHM);
    ASSERT_GT(whole.size(), 1000u);
    ASSERT_TRUE(HelpArchive::open(TT_FIXTURE_CHM));
    std::vector<std::size_t> lengths{0, 1, 0x38, 0x60, 0x78, whole.size() / 4, whole.size() / 2};
    for (std::size_t length = whole.size() * 3 / 4; length < whole.size(); length += 97)
        lengths.push_back(length);
    lengths.push_back(whole.size() - 1);
    const testing::TempFolder folder;
    for (const std::size_t length : lengths) {
        const auto file = folder.write("cut.chm", whole.substr(0, length));
        EXPECT_FALSE(HelpArchive::open(file)) << "cut at " << length;
    }
}

TEST(HostileArchive, FilesThatAreNoArchiveAreNotOpened) {
    const testing::TempFolder folder;
    EXPECT_FALSE(HelpArchive::open(folder.write("texto.chm", std::string(5000, 'x'))));
    EXPECT_FALSE(HelpArchive::open(folder.write("itsf.chm", "ITSF" + std::string(200, '\xFF'))));
    EXPECT_FALSE(HelpArchive::open(folder.file("no_existe.chm")));
    EXPECT_FALSE(HelpArchive::open(folder.path()));
}

// The settings object of a chmcmd file is stored uncompressed, so its bytes
// can be found and damaged in place.
std::string withRecordLength(std::string archive, const std::string& record,
                             std::uint16_t length) {
    const std::size_t at = archive.find(record);
    if (at == std::string::npos || archive.find(record, at + 1) != std::string::npos)
        throw std::runtime_error("record not found once");
    archive[at + 2] = static_cast<char>(length & 0xFF);
    archive[at + 3] = static_cast<char>(length >> 8);
    return archive;
}

TEST(HostileArchive, SettingsRecordRunningPastItsObjectLosesItAndWhatFollows) {
    const std::string whole = testing::readWholeFile(TT_FIXTURE_CHM);
    const std::string defaultTopicRecord = std::string("\x02\x00\x0B\x00inicio.htm\0", 15);
    const testing::TempFolder folder;
    for (const std::uint16_t length : {std::uint16_t{0xFFFF}, std::uint16_t{0x2000}}) {
        const auto file = folder.write("sistema.chm", withRecordLength(whole, defaultTopicRecord, length));
        const std::optional<HelpArchive> archive = HelpArchive::open(file);
        ASSERT_TRUE(archive) << length;
        EXPECT_EQ(archive->defaultTopic(), std::nullopt) << length;
        EXPECT_EQ(archive->title(), "") << length;
        // The contents file named after the damaged record is found anyway.
        EXPECT_EQ(archive->contentsPath(), "/contenido.hhc") << length;
        EXPECT_EQ(archive->topicForContext(3), (TopicLocation{"/temas/ventana.htm", ""}));
    }
}

// The listing chunks of a chmcmd file: where the directory header sits,
// how long it is, and where each chunk's link to the next one lies.
struct ListingChain {
    std::size_t directory;
    std::size_t headerLength;
    std::size_t chunkSize;
    std::uint32_t chunks;
    std::uint32_t first;
    std::size_t nextLinkOf(std::uint32_t chunk) const {
        return directory + headerLength + chunk * chunkSize + 0x10;
    }
};

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

ListingChain listingChainOf(const std::string& archive) {
    const std::size_t directory = u32At(archive, 0x48);
    if (archive.compare(directory, 4, "ITSP") != 0) throw std::runtime_error("no directory header");
    const std::size_t headerLength = u32At(archive, directory + 0x08);
    const std::size_t chunkSize = u32At(archive, directory + 0x10);
    const std::size_t directoryLength = u32At(archive, 0x50);
    return {directory, headerLength, chunkSize,
            static_cast<std::uint32_t>((directoryLength - headerLength) / chunkSize),
            u32At(archive, directory + 0x20)};
}

std::string withU32(std::string archive, std::size_t at, std::uint32_t value) {
    return archive.replace(at, 4, testing::u32(value));
}

// chmlib follows the chain of listing chunks from link to link; a chain
// that leads back into itself kept the viewer walking for ever on F1.
TEST(HostileArchive, ListingChainsThatDoNotEndAreNotOpened) {
    const std::string whole = testing::readWholeFile(TT_FIXTURE_CHM);
    const ListingChain chain = listingChainOf(whole);
    ASSERT_EQ(whole.compare(chain.nextLinkOf(chain.first) - 0x10, 4, "PMGL"), 0);
    std::uint32_t last = chain.first;
    for (std::uint32_t next; (next = u32At(whole, chain.nextLinkOf(last))) != 0xFFFFFFFF;) last = next;
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    } damages[] = {
        {"last chunk links to itself", chain.nextLinkOf(last), last},
        {"last chunk links to the first", chain.nextLinkOf(last), chain.first},
        {"last chunk links past the directory", chain.nextLinkOf(last), chain.chunks},
        {"last chunk links far away", chain.nextLinkOf(last), 0x7FFFFFFF},
        {"chain starts past the directory", chain.directory + 0x20, chain.chunks},
    };
    const testing::TempFolder folder;
    for (const auto& damage : damages) {
        const auto file = folder.write("cadena.chm", withU32(whole, damage.at, damage.value));
        EXPECT_FALSE(HelpArchive::open(file)) << damage.what;
    }
}

// chmlib descends the index chunks to find any object, on opening the file
// already: an index chunk that leads back to itself kept it there for ever.
// The directory of the test archive is one listing chunk; read with half
// its chunk size, its second half becomes a chunk of its own, free to hold
// an index chunk while the listing chain stays whole.
TEST(HostileArchive, IndexTreesThatDoNotEndAreNotOpened) {
    const std::string whole = testing::readWholeFile(TT_FIXTURE_CHM);
    const ListingChain chain = listingChainOf(whole);
    ASSERT_EQ(chain.chunks, 1u);
    const std::size_t root = chain.directory + 0x1C;
    const std::size_t half = chain.chunkSize / 2;
    const std::size_t secondChunk = chain.directory + chain.headerLength + half;
    ASSERT_EQ(whole.substr(secondChunk, 16), std::string(16, '\0'));  // free space of the listing chunk
    // Two chunks: the listing chunk, then an index chunk whose one entry
    // ("/") leads to `child`; the root of the tree is `rootChunk`.
    const auto withIndex = [&](std::uint32_t rootChunk, std::uint32_t child) {
        std::string archive = withU32(whole, chain.directory + 0x10, static_cast<std::uint32_t>(half));
        archive = withU32(archive, root, rootChunk);
        const std::string entry = std::string("\x01/", 2) + static_cast<char>(child);
        archive.replace(secondChunk, 4, "PMGI");
        archive.replace(secondChunk + 4, 4, testing::u32(static_cast<std::uint32_t>(half - 8 - entry.size())));
        return archive.replace(secondChunk + 8, entry.size(), entry);
    };
    const struct {
        const char* what;
        std::string archive;
    } damages[] = {
        {"index chunk leading to itself", withIndex(1, 1)},
        {"index chunk leading past the directory", withIndex(1, 2)},
        {"root past the directory", withIndex(2, 0)},
    };
    const testing::TempFolder folder;
    for (const auto& damage : damages) {
        const auto file = folder.write("indice.chm", damage.archive);
        EXPECT_FALSE(HelpArchive::open(file)) << damage.what;
    }
    // A root of -1 means no index: the file stays readable.
    EXPECT_TRUE(HelpArchive::open(folder.write("sin_indice.chm", withU32(whole, root, 0xFFFFFFFF))));
}

}  // namespace
}  // namespace tt::help
