#pragma once
// The Windows-1252 code page: decoding for comparisons and for display.
#include <optional>
#include <string>
#include <string_view>

namespace tt {

// Decodes Windows-1252 bytes to UTF-16. The five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same value, as Windows does.
std::u16string decodeCp1252(std::string_view bytes);

// The same decoding into a buffer the caller keeps, so that repeated
// decoding needs no new memory; `out` is replaced.
void decodeCp1252Into(std::string_view bytes, std::u16string& out);

// UTF-16 (the system's text on Windows) to Windows-1252; a character the
// code page lacks becomes "?".
std::string encodeCp1252(std::u16string_view utf16);

// Windows-1252 bytes to UTF-8, for the terminal and for the window toolkit.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; a character the code page lacks becomes "?".
std::string utf8ToCp1252(std::string_view utf8);

// Reads one UTF-8 character at `pos` (before the end) and moves past it.
// A malformed sequence (overlong, a surrogate, beyond U+10FFFF, cut short)
// yields nothing and moves past its longest valid beginning, at least one
// byte, so that the next character is read afresh.
std::optional<char32_t> readUtf8Character(std::string_view utf8, std::size_t& pos);

// The Windows-1252 byte of a code point, or nothing when the code page
// lacks it.
std::optional<char> cp1252ByteOf(char32_t codePoint);

}  // namespace tt
