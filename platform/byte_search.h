#pragma once
// The fastest search for one byte value that the system offers, and the
// search eight bytes at a time that stands in for a C library that looks
// at one byte at a time.
#include <cstddef>
#include <string_view>

namespace tt {

// Where the first `wanted` byte lies in `bytes`; bytes.size() when none.
std::size_t findByte(std::string_view bytes, char wanted);

// The same, eight bytes at a time.
std::size_t findByteByWords(std::string_view bytes, char wanted);

}  // namespace tt
