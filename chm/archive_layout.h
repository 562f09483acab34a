#pragma once
// Where the parts of a compiled help file lie, from its "ITSF" header, so
// that a truncated file can be told before chmlib reads past its end (chmlib
// then hands back blocks it never filled).
#include <cstdint>
#include <optional>
#include <string_view>

namespace tt::help {

struct ArchiveLayout {
    std::uint64_t directoryStart;  // where the directory of objects begins
    std::uint64_t directoryEnd;    // and where it ends
    std::uint64_t contentStart;  // where the uncompressed section begins
};

// The header is 0x60 bytes in version 3 and 0x58 in version 2, whose
// content follows the directory. No value for a header that is not one.
std::optional<ArchiveLayout> readArchiveLayout(std::string_view header);

// True when an object of the uncompressed section, at `start` with
// `length` bytes, lies wholly inside a file of `fileSize` bytes.
bool objectFits(const ArchiveLayout& layout, std::uint64_t start, std::uint64_t length,
                std::uint64_t fileSize);

}  // namespace tt::help

namespace tt::help {

// True when the listing chunks of the directory (its bytes from its start)
// form a chain that ends: it starts at a chunk of the directory, every link
// leads to another chunk of it, no chunk comes twice, and the last link is
// the end mark. chmlib follows the chain without such a test, so a chain
// that points back into itself would keep it walking for ever.
bool listingChainEnds(std::string_view directory);

// True when every descent through the index chunks ("PMGI") from the
// directory's root chunk ends at a listing chunk: every link leads to a
// chunk of the directory and no chunk leads back to one above it. chmlib
// descends the tree to find any object, on opening the file already.
bool indexTreeEnds(std::string_view directory);

}  // namespace tt::help
