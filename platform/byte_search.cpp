// The search eight bytes at a time, for systems whose C library searches
// one byte at a time.
#include "platform/byte_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tt {

std::size_t findByteByWords(std::string_view bytes, char wanted)
{
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighBits = 0x8080808080808080ull;
        const std::uint64_t pattern = kOnes * static_cast<unsigned char>(wanted);
        for (; at + 8 <= size; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + at, 8);
            word ^= pattern;  // the wanted bytes become 0
            // The high bit of the first byte that is 0 is set exactly: bytes
            // after it may be marked wrongly by the borrow, never those before.
            const std::uint64_t zeros = (word - kOnes) & ~word & kHighBits;
            if (zeros != 0)
                return at + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        }
    }
    for (; at < size; ++at)
        if (data[at] == wanted)
            return at;
    return size;
}

}  // namespace tt
