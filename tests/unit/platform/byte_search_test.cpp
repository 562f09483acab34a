#include "platform/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace tt {
namespace {

// Both searches, the system's and the one by words, find the first byte
// wherever it lies in a word or a block of sixteen or thirty-two and
// whatever its neighbours: bytes one above or below it, bytes with the high
// bit set, the byte itself again later.
TEST(ByteSearch, FindsTheFirstByteWhereverItLies)
{
    const char wanted[] = {'\n', '\r', '\0', '\x1A', '\x80', '\xFF', 'A'};
    for (char c : wanted) {
        const std::string fillers[] = {std::string(1, static_cast<char>(c + 1)), std::string(1, static_cast<char>(c - 1)),
                                       "\x7F", "\x80", "x"};
        for (const std::string& filler : fillers) {
            if (filler[0] == c)
                continue;
            for (std::size_t size = 0; size <= 40; ++size) {
                std::string bytes;
                for (std::size_t i = 0; i < size; ++i)
                    bytes += filler;
                EXPECT_EQ(findByteByWords(bytes, c), size) << size;
                EXPECT_EQ(findByte(bytes, c), size) << size;
                for (std::size_t at = 0; at < size; ++at) {
                    std::string with = bytes;
                    with[at] = c;
                    if (at + 3 < size)
                        with[at + 3] = c;  // a later one does not count
                    EXPECT_EQ(findByteByWords(with, c), at) << size << " " << at << " " << int(c);
                    EXPECT_EQ(findByte(with, c), at) << size << " " << at << " " << int(c);
                    // Seen from an offset that is not a multiple of eight.
                    if (at > 0) {
                        EXPECT_EQ(findByteByWords(std::string_view(with).substr(1), c), at - 1);
                        EXPECT_EQ(findByte(std::string_view(with).substr(1), c), at - 1);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tt
