#include "chm/chmlib_trust.h"

#include <bit>
#include <optional>

#include "chm/archive_layout.h"
#include "chm/byte_reader.h"

namespace tt::help {

namespace {

constexpr std::size_t directoryOffsetAt = 0x48;  // in the "ITSF" header
constexpr std::size_t chunkHeaderLengthAt = 0x08;  // in the "ITSP" directory header
constexpr std::size_t chunkSizeAt = 0x10;
constexpr std::size_t listingHeaderLength = 0x14;  // of a "PMGL" chunk
constexpr std::size_t freeSpaceAt = 0x04;
// Help compilers write chunks of 4 KB; chmlib allocates one per lookup.
constexpr std::uint32_t largestChunk = 64 * 1024;
constexpr std::uint32_t largestBlock = 2 * 1024 * 1024;

constexpr std::string_view controlDataName = "::DataSpace/Storage/MSCompressed/ControlData";
constexpr std::string_view resetTableName =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";

// What the control data must hold: its two lengths, "LZXC", and window
// and reset sizes whose quotients are not 0 (version 2 counts them in
// units of 0x8000, in 32 bits as chmlib does).
bool controlDataIsSound(std::string_view data) {
    if ((data.size() != 0x18 && data.size() != 0x1C) || data.substr(4, 4) != "LZXC") return false;
    const ByteReader reader(data);
    const std::uint32_t version = *reader.u32At(0x08);
    std::uint32_t resetInterval = *reader.u32At(0x0C);
    std::uint32_t windowSize = *reader.u32At(0x10);
    const std::uint32_t windowsPerReset = *reader.u32At(0x14);
    if (version == 2) {
        resetInterval *= 0x8000;
        windowSize *= 0x8000;
    }
    const std::uint32_t halfWindow = windowSize / 2;
    if (halfWindow == 0 || resetInterval == 0 || resetInterval % halfWindow != 0) return false;
    // The decompressor takes windows of 2^15 to 2^21 bytes; chmlib counts
    // the bits up to the lowest one set and goes on without a decompressor
    // when it refuses.
    const int windowBits = std::countr_zero(windowSize);
    if (windowBits < 15 || windowBits > 21) return false;
    const std::uint32_t blocksPerReset = resetInterval / halfWindow * windowsPerReset;
    return blocksPerReset != 0;
}

// What the reset table must hold: its header, with a block length that
// chmlib can divide by and allocate a buffer of for every block it reads
// (the decompressor's blocks are 32 KB; nothing sound exceeds its largest
// window).
bool resetTableIsSound(std::string_view table) {
    const ByteReader reader(table);
    const std::optional<std::uint32_t> low = reader.u32At(0x20);
    const std::optional<std::uint32_t> high = reader.u32At(0x24);
    return low && high && *high == 0 && *low != 0 && *low <= largestBlock;
}

// A number of the directory: seven bits a byte, most significant first,
// the high bit set on every byte but the last. Read as chmlib reads it:
// bits beyond 64 fall off.
std::optional<std::uint64_t> encodedNumber(std::string_view chunk, std::size_t& at) {
    std::uint64_t value = 0;
    while (at < chunk.size()) {
        const auto byte = static_cast<unsigned char>(chunk[at++]);
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return value;
    }
    return std::nullopt;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The entries of one listing chunk: false when one of them names the
// control data or the reset table and is not sound.
bool listingIsSound(std::string_view chunk, std::string_view file, std::uint64_t contentStart) {
    const std::uint32_t freeSpace = *ByteReader(chunk).u32At(freeSpaceAt);
    const std::size_t end = freeSpace <= chunk.size() - listingHeaderLength ? chunk.size() - freeSpace : chunk.size();
    for (std::size_t at = listingHeaderLength; at < end;) {
        const auto nameLength = encodedNumber(chunk, at);
        if (!nameLength || *nameLength > chunk.size() - at) return true;  // chmlib stops here too
        // chmlib compares the name as a C string: up to its first NUL.
        std::string_view name = chunk.substr(at, static_cast<std::size_t>(*nameLength));
        name = name.substr(0, name.find('\0'));
        at += static_cast<std::size_t>(*nameLength);
        const auto section = encodedNumber(chunk, at);
        const auto start = encodedNumber(chunk, at);
        const auto length = encodedNumber(chunk, at);
        if (!section || !start || !length) return true;
        const bool control = sameIgnoringCase(name, controlDataName);
        if (!control && !sameIgnoringCase(name, resetTableName)) continue;
        if (*section != 0 || contentStart > file.size() ||
            *start > file.size() - contentStart || *length > file.size() - contentStart - *start)
            return false;
        const std::string_view object = file.substr(static_cast<std::size_t>(contentStart + *start),
                                                    static_cast<std::size_t>(*length));
        if (!(control ? controlDataIsSound(object) : resetTableIsSound(object))) return false;
    }
    return true;
}

}  // namespace

bool chmlibMayOpen(std::string_view file) {
    const std::optional<ArchiveLayout> layout = readArchiveLayout(file.substr(0, 0x60));
    const ByteReader header(file);
    const std::optional<std::uint32_t> directoryLow = header.u32At(directoryOffsetAt);
    const std::optional<std::uint32_t> directoryHigh = header.u32At(directoryOffsetAt + 4);
    if (!layout || !directoryLow || !directoryHigh || *directoryHigh != 0 || *directoryLow > file.size())
        return false;
    const std::string_view directory = file.substr(*directoryLow);
    const ByteReader itsp(directory);
    const std::optional<std::uint32_t> chunkHeaderLength = itsp.u32At(chunkHeaderLengthAt);
    const std::optional<std::uint32_t> chunkSize = itsp.u32At(chunkSizeAt);
    if (!directory.starts_with("ITSP") || !chunkHeaderLength || !chunkSize ||
        *chunkSize < listingHeaderLength || *chunkSize > largestChunk || *chunkHeaderLength > directory.size())
        return false;
    // Every place where chmlib could find a listing chunk, the directory's
    // own chunks and any that a damaged chunk number points to beyond it.
    const std::string_view chunks = directory.substr(*chunkHeaderLength);
    for (std::size_t at = 0; *chunkSize <= chunks.size() - at; at += *chunkSize) {
        const std::string_view chunk = chunks.substr(at, *chunkSize);
        if (chunk.starts_with("PMGL") && !listingIsSound(chunk, file, layout->contentStart)) return false;
    }
    return true;
}

}  // namespace tt::help
