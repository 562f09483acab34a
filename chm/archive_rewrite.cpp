/*
 * Rewrites a version-3 help archive held in memory. rootRelativeStrings shortens names in the
 * string table in place, keeping every offset. withObjectReplaced parses the directory's single
 * "PMGL" chunk into Entry records, rewrites one entry to point at new bytes appended at the file's
 * end, and shifts later quick-reference offsets by the entry's growth. It then updates the
 * file-size field. Every failure throws std::runtime_error through refuse, its message prefixed
 * "help file: ".
 */
#include "chm/archive_rewrite.h"

#include "chm/byte_reader.h"
#include "chm/topic_location.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tt::help {

namespace {

constexpr std::size_t kDirectoryHeaderLength = 0x54;  // "ITSP"
constexpr std::size_t kChunkHeaderLength = 0x14;      // "PMGL"

// Being [[noreturn]], refuse lets callers such as readEncInt end without a return.
[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error("help file: " + why); }

// Little-endian, built from the last byte down; throws when eight bytes do not fit.
std::uint64_t u64At(std::string_view bytes, std::size_t offset)
{
    if (offset + 8 > bytes.size())
        refuse("header cut short");
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Low byte first; the caller must keep offset + size inside bytes.
void putLittleEndian(std::string& bytes, std::size_t offset, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The archive's variable-length numbers: 7 bits a byte, most significant
// first, the high bit set on every byte but the last.
std::uint64_t readEncInt(std::string_view bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    // Throws when the input ends or the number runs past ten bytes.
    for (int count = 0; count < 10; ++count) {
        if (at >= bytes.size())
            refuse("directory entry cut short");
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return value;
    }
    refuse("directory number too long");
}

// Builds from the lowest seven bits, prepending each higher group with its high bit set: 300
// becomes 0x82 0x2C, as 2 * 128 + 44 = 300.
std::string encInt(std::uint64_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

// start and end bound the whole encoded entry, so it can be replaced as one span.
struct Entry {
    std::size_t start;  // in the chunk
    std::size_t end;
    std::string name;
    std::uint64_t section;
    std::uint64_t offset;
    std::uint64_t length;
};

std::vector<Entry> entriesOf(std::string_view chunk, std::size_t count)
{
    std::vector<Entry> entries;
    std::size_t at = kChunkHeaderLength;
    for (std::size_t i = 0; i < count; ++i) {
        Entry entry{};
        entry.start = at;
        const std::uint64_t nameLength = readEncInt(chunk, at);
        // Keeps the name and `at` inside the chunk.
        if (nameLength > chunk.size() - at)
            refuse("directory name cut short");
        entry.name = std::string(chunk.substr(at, nameLength));
        at += nameLength;
        entry.section = readEncInt(chunk, at);
        entry.offset = readEncInt(chunk, at);
        entry.length = readEncInt(chunk, at);
        entry.end = at;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

std::string rootRelativeStrings(std::string_view strings, const std::function<bool(const std::string&)>& exists)
{
    // Edits only replace spans of equal length, so positions in strings stay valid in mended.
    std::string mended(strings);
    std::size_t start = 0;
    while (start < strings.size()) {
        std::size_t end = strings.find('\0', start);
        if (end == std::string_view::npos)
            end = strings.size();
        const std::string name(strings.substr(start, end - start));
        // Consecutive NULs give empty names, which are skipped; a last name without a NUL runs to
        // the table's end.
        if (!name.empty() && !exists(name)) {
            const std::optional<TopicLocation> topic = locateTopic(name, exists);
            if (topic) {
                std::string shorter = topic->path;
                if (!topic->anchor.empty())
                    shorter += "#" + topic->anchor;
                // A 16-byte name mended to a 12-byte path is written as those 12 bytes and 4 NULs;
                // a replacement that is not shorter is dropped.
                if (shorter.size() < name.size()) {
                    shorter.resize(name.size(), '\0');
                    mended.replace(start, name.size(), shorter);
                }
            }
        }
        start = end + 1;
    }
    return mended;
}

std::string withObjectReplaced(std::string archive, std::string_view path, std::string_view bytes)
{
    if (archive.compare(0, 4, "ITSF") != 0 || ByteReader(archive).u32At(4) != 3u)
        refuse("not an archive of version 3");
    // The value at 56, plus 8, is used as the offset of the file-size field written at the end.
    const std::uint64_t fileSizeField = u64At(archive, 56) + 8;
    const std::uint64_t directoryStart = u64At(archive, 72);
    const std::uint64_t contentStart = u64At(archive, 88);
    const ByteReader header(std::string_view(archive).substr(directoryStart, kDirectoryHeaderLength));
    if (archive.compare(directoryStart, 4, "ITSP") != 0)
        refuse("no directory");
    // A missing chunk size becomes 0 and fails the test below.
    const std::uint32_t chunkSize = header.u32At(16).value_or(0);
    if (header.u32At(24) != 1u || header.u32At(44) != 1u || chunkSize < kChunkHeaderLength + 2)
        refuse("directory of more than one chunk");
    const std::size_t chunkStart = directoryStart + kDirectoryHeaderLength;
    if (chunkStart + chunkSize > archive.size() || archive.compare(chunkStart, 4, "PMGL") != 0)
        refuse("no listing chunk");
    std::string chunk = archive.substr(chunkStart, chunkSize);
    const ByteReader chunkReader(chunk);
    const std::uint32_t freeSpace = chunkReader.u32At(4).value_or(0);
    // The entry count sits in the chunk's last two bytes.
    const std::uint16_t count = chunkReader.u16At(chunkSize - 2).value_or(0);
    const std::vector<Entry> entries = entriesOf(chunk, count);
    // The parse must end exactly where the free space begins, which checks the count and the free
    // space against each other; a count of 0 is refused.
    if (freeSpace > chunkSize || entries.empty() || entries.back().end != chunkSize - freeSpace)
        refuse("listing chunk not understood");

    const Entry* target = nullptr;
    // With duplicate names, the last match wins.
    for (const Entry& entry : entries)
        if (entry.name == path)
            target = &entry;
    if (target == nullptr)
        refuse("no object " + std::string(path));
    if (target->length != bytes.size())
        refuse("object " + std::string(path) + " would change its length");

    // The new bytes go at the end of the uncompressed section, which runs
    // to the end of the file.
    const std::uint64_t newOffset = archive.size() - contentStart;
    // Section 0 at an offset from contentStart: a 0x5000-byte archive with content at 0x1000 gives
    // 0x4000, where the appended bytes will begin.
    const std::string rewritten =
        encInt(target->name.size()) + target->name + encInt(0) + encInt(newOffset) + encInt(bytes.size());
    // Negative when the new entry encodes shorter.
    const std::ptrdiff_t growth = static_cast<std::ptrdiff_t>(rewritten.size()) -
                                  static_cast<std::ptrdiff_t>(target->end - target->start);
    // The quick-reference offsets at the chunk's end, two bytes each before
    // the entry count, point at entries: those after the target move.
    const std::size_t quickRefs = (1u << header.u32At(20).value_or(0)) + 1;
    // A field value of 2 gives a reference every 5 entries, so 11 entries have (11 - 1) / 5 = 2
    // references.
    const std::size_t references = (count - 1) / quickRefs;
    // The growth and the tail, two bytes per reference plus the count, must fit in the free space.
    if (growth > 0 && static_cast<std::size_t>(growth) + 2 * references + 2 > freeSpace)
        refuse("listing chunk too full");
    // Only the entries, without the chunk header, so entry offsets here are 0x14 less.
    std::string entriesBytes = chunk.substr(kChunkHeaderLength, entries.back().end - kChunkHeaderLength);
    entriesBytes.replace(target->start - kChunkHeaderLength, target->end - target->start, rewritten);
    std::string tail = chunk.substr(chunkSize - 2 * references - 2);
    for (std::size_t i = 0; i < references; ++i) {
        // References are stored backward from the count: the first at size - 4, the next at size -
        // 6.
        const std::size_t at = tail.size() - 4 - 2 * i;
        const std::uint16_t reference = ByteReader(tail).u16At(at).value_or(0);
        // References count from the end of the chunk header; those past the target's start shift
        // by growth.
        if (reference + kChunkHeaderLength > target->start)
            putLittleEndian(tail, at, static_cast<std::uint64_t>(reference + growth), 2);
    }
    std::string newChunk = chunk.substr(0, kChunkHeaderLength) + entriesBytes;
    // The free space runs from the entries' end to the chunk's end, the tail included.
    putLittleEndian(newChunk, 4, chunkSize - newChunk.size(), 4);
    // Padding keeps the chunk's exact size, so replacing it moves nothing after it.
    newChunk.resize(chunkSize - tail.size(), '\0');
    newChunk += tail;
    archive.replace(chunkStart, chunkSize, newChunk);

    archive.append(bytes);
    // Written after appending, so it holds the new total length.
    putLittleEndian(archive, fileSizeField, archive.size(), 8);
    return archive;
}

}  // namespace tt::help
