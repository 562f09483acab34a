/*
 * Finds where the directory and the uncompressed section of a compiled help file lie, and checks
 * that the directory's chunk links end, before chmlib reads them. readArchiveLayout and objectFits
 * test every offset sum with sumFits, so no 64-bit addition wraps. chunksOf cuts the "ITSP"
 * directory into fixed-size chunks. listingChainEnds follows the "PMGL" next links with one seen
 * flag per chunk. indexTreeEnds descends the "PMGI" entries depth first, with a three-state mark
 * per chunk. Every read goes through ByteReader, so a short buffer gives no value.
 */
#include "chm/archive_layout.h"

#include "chm/byte_reader.h"

#include <vector>

namespace tt::help {

namespace {

constexpr std::size_t directoryOffsetAt = 0x48;
constexpr std::size_t directoryLengthAt = 0x50;
constexpr std::size_t contentOffsetAt = 0x58;

// Two little-endian 32-bit halves, low first: bytes 01 00 00 00 02 00 00 00 give 0x200000001. No
// value when either half passes the end.
std::optional<std::uint64_t> u64At(const ByteReader& reader, std::size_t offset) {
    const std::optional<std::uint32_t> low = reader.u32At(offset);
    const std::optional<std::uint32_t> high = reader.u32At(offset + 4);
    if (!low || !high) return std::nullopt;
    return std::uint64_t{*high} << 32 | *low;
}

// True when a + b <= limit, tested without forming the sum, so values near UINT64_MAX cannot wrap:
// a=10, b=5, limit=12 fails because 5 > 2.
bool sumFits(std::uint64_t a, std::uint64_t b, std::uint64_t limit) {
    return a <= limit && b <= limit - a;
}

}  // namespace

std::optional<ArchiveLayout> readArchiveLayout(std::string_view header) {
    const ByteReader reader(header);
    if (!header.starts_with("ITSF")) return std::nullopt;
    const std::optional<std::uint32_t> version = reader.u32At(4);
    const std::optional<std::uint64_t> directory = u64At(reader, directoryOffsetAt);
    const std::optional<std::uint64_t> length = u64At(reader, directoryLengthAt);
    // With UINT64_MAX as the limit, this only rules out a directory end that overflows.
    if (!version || !directory || !length || !sumFits(*directory, *length, UINT64_MAX))
        return std::nullopt;
    const std::uint64_t directoryEnd = *directory + *length;
    // Version 2 has no content offset field; its content is taken to begin where the directory
    // ends.
    if (*version < 3) return ArchiveLayout{*directory, directoryEnd, directoryEnd};
    const std::optional<std::uint64_t> content = u64At(reader, contentOffsetAt);
    if (!content) return std::nullopt;
    return ArchiveLayout{*directory, directoryEnd, *content};
}

bool objectFits(const ArchiveLayout& layout, std::uint64_t start, std::uint64_t length,
                std::uint64_t fileSize) {
    // Each sum is proven to fit before the next call adds to it, so contentStart + start cannot
    // wrap. Example: contentStart 0x1000, start 0x200, length 0x100 and fileSize 0x1300 fit
    // exactly.
    return layout.directoryEnd <= fileSize && sumFits(layout.contentStart, start, fileSize) &&
           sumFits(layout.contentStart + start, length, fileSize);
}

namespace {

// The directory header ("ITSP") and the listing chunks ("PMGL") that follow it.
constexpr std::size_t headerLengthAt = 0x08;
constexpr std::size_t chunkSizeAt = 0x10;
constexpr std::size_t rootIndexChunkAt = 0x1C;
constexpr std::size_t firstListingChunkAt = 0x20;
constexpr std::size_t indexEntriesAt = 0x08;
constexpr std::size_t freeSpaceAt = 0x04;
constexpr std::size_t nextChunkAt = 0x10;
constexpr std::uint32_t chainEnd = 0xFFFFFFFF;

// The chunks of a directory: where they begin and how many there are.
struct Chunks {
    std::string_view directory;
    std::size_t start;
    std::size_t size;
    std::uint64_t count;

    // Callers keep number below count, so the chunk lies wholly inside the directory.
    std::string_view chunk(std::uint32_t number) const {
        return directory.substr(start + std::size_t{number} * size, size);
    }
};

std::optional<Chunks> chunksOf(std::string_view directory) {
    const ByteReader reader(directory);
    if (!directory.starts_with("ITSP")) return std::nullopt;
    const std::optional<std::uint32_t> headerLength = reader.u32At(headerLengthAt);
    const std::optional<std::uint32_t> chunkSize = reader.u32At(chunkSizeAt);
    // A chunk must reach past the next link at 0x10, which also keeps the division below from
    // being by zero.
    if (!headerLength || !chunkSize || *chunkSize < nextChunkAt + 4 || *headerLength > directory.size())
        return std::nullopt;
    // Only whole chunks count: a 0x1054-byte directory with a 0x54 header and 0x1000-byte chunks
    // has one.
    return Chunks{directory, *headerLength, *chunkSize, (directory.size() - *headerLength) / *chunkSize};
}

// A number as chmlib reads it in index entries: seven bits a byte, most
// significant first, the high bit set on every byte but the last.
std::optional<std::uint64_t> encodedIntegerAt(std::string_view bytes, std::size_t& at) {
    // At most nine bytes (63 bits) are read, so no bits are shifted out; 0x81 0x00 gives 128. `at`
    // moves past every byte read.
    std::uint64_t value = 0;
    for (int length = 0; length < 9 && at < bytes.size(); ++length) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    return std::nullopt;
}

// The chunks that the entries of an index chunk lead to, or no value for
// entries that run past the chunk.
std::optional<std::vector<std::uint64_t>> indexChildren(std::string_view chunk) {
    const std::optional<std::uint32_t> freeSpace = ByteReader(chunk).u32At(freeSpaceAt);
    if (!freeSpace) return std::nullopt;
    // The free space lies at the chunk's end, after the entries; free space as large as the chunk
    // leaves no entries.
    const std::size_t end = *freeSpace < chunk.size() ? chunk.size() - *freeSpace : 0;
    std::vector<std::uint64_t> children;
    for (std::size_t at = indexEntriesAt; at < end;) {
        const std::optional<std::uint64_t> nameLength = encodedIntegerAt(chunk, at);
        // Bounding the name by the rest of the chunk keeps `at` inside it.
        if (!nameLength || *nameLength > chunk.size() - at) return std::nullopt;
        at += static_cast<std::size_t>(*nameLength);
        const std::optional<std::uint64_t> child = encodedIntegerAt(chunk, at);
        if (!child) return std::nullopt;
        children.push_back(*child);
    }
    return children;
}

// Below marks chunks on the current descent path; Done marks chunks already proven to end.
enum class Visit : unsigned char { NotYet, Below, Done };

bool descentEnds(const Chunks& chunks, std::uint64_t number, std::vector<Visit>& visits) {
    // Reaching a chunk still marked Below means a link leads back up the path. A Done chunk shared
    // by several parents is not walked again.
    if (number >= chunks.count || visits[number] == Visit::Below) return false;
    if (visits[number] == Visit::Done) return true;
    const std::string_view chunk = chunks.chunk(static_cast<std::uint32_t>(number));
    if (chunk.starts_with("PMGL")) return true;
    if (!chunk.starts_with("PMGI")) return false;
    const std::optional<std::vector<std::uint64_t>> children = indexChildren(chunk);
    if (!children) return false;
    // Every chunk on the path is Below, so the recursion is never deeper than count.
    visits[number] = Visit::Below;
    for (const std::uint64_t child : *children)
        if (!descentEnds(chunks, child, visits)) return false;
    visits[number] = Visit::Done;
    return true;
}

}  // namespace

bool listingChainEnds(std::string_view directory) {
    const std::optional<Chunks> chunks = chunksOf(directory);
    const std::optional<std::uint32_t> first = ByteReader(directory).u32At(firstListingChunkAt);
    if (!chunks || !first) return false;
    // A chunk seen twice means the chain loops.
    std::vector<bool> seen(static_cast<std::size_t>(chunks->count), false);
    for (std::uint32_t chunk = *first; chunk != chainEnd;) {
        // The bound keeps both seen and chunk() in range.
        if (chunk >= chunks->count || seen[chunk]) return false;
        seen[chunk] = true;
        const std::string_view bytes = chunks->chunk(chunk);
        if (!bytes.starts_with("PMGL")) return false;
        const std::optional<std::uint32_t> next = ByteReader(bytes).u32At(nextChunkAt);
        if (!next) return false;
        chunk = *next;
    }
    return true;
}

bool indexTreeEnds(std::string_view directory) {
    const std::optional<Chunks> chunks = chunksOf(directory);
    const ByteReader reader(directory);
    const std::optional<std::uint32_t> root = reader.u32At(rootIndexChunkAt);
    const std::optional<std::uint32_t> first = reader.u32At(firstListingChunkAt);
    if (!chunks || !root || !first) return false;
    // chmlib takes a negative root as "no index": it starts at the first listing chunk.
    const std::uint32_t start = static_cast<std::int32_t>(*root) < 0 ? *first : *root;
    std::vector<Visit> visits(static_cast<std::size_t>(chunks->count), Visit::NotYet);
    return descentEnds(*chunks, start, visits);
}

}  // namespace tt::help
