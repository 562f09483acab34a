#pragma once
// Texts written readably in the sources, in UTF-8, and kept as the
// Windows-1252 bytes that the program works with: "línea"_cp1252 is the
// array "l\xEDnea", made by the compiler. A character the code page lacks
// does not compile. The result is a string literal's array in all but its
// spelling: it joins std::string with +, and makes string views.
#include <cstddef>

namespace tt {

namespace cp1252_literal {

// The UTF-8 text of a literal, as a template argument.
template <std::size_t N>
struct Utf8Text {
    char bytes[N]{};
    // Not explicit: the literal becomes the template argument by itself.
    // cppcheck-suppress noExplicitConstructor
    consteval Utf8Text(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = text[i];
    }
};

// The Windows-1252 byte of a code point; a code point the code page lacks
// stops the compilation here.
consteval char byteOf(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // The code points of the bytes 0x80 to 0x9F; 0 where the byte is undefined.
    constexpr char32_t kHighBlock[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    for (std::size_t i = 0; i < 32; ++i)
        if (kHighBlock[i] == codePoint)
            return static_cast<char>(0x80 + i);
    throw "a character that Windows-1252 lacks";
}

// Reads the UTF-8 character at `at`, moving past it.
template <std::size_t N>
consteval char32_t nextCharacter(const Utf8Text<N>& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text.bytes[at++]);
    if (lead < 0x80)
        return lead;
    const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t codePoint = lead & (0x3F >> more);
    for (std::size_t i = 0; i < more; ++i)
        codePoint = codePoint << 6 | (static_cast<unsigned char>(text.bytes[at++]) & 0x3F);
    return codePoint;
}

// The number of characters of the text, its final NUL included.
template <std::size_t N>
consteval std::size_t lengthOf(const Utf8Text<N>& text)
{
    std::size_t length = 0;
    for (std::size_t at = 0; at < N; ++length)
        nextCharacter(text, at);
    return length;
}

template <std::size_t N>
struct Bytes {
    char bytes[N]{};
};

template <Utf8Text text>
consteval Bytes<lengthOf(text)> converted()
{
    Bytes<lengthOf(text)> out;
    std::size_t at = 0;
    for (char& byte : out.bytes)
        byte = byteOf(nextCharacter(text, at));
    return out;
}

template <Utf8Text text>
inline constexpr Bytes<lengthOf(text)> kConverted = converted<text>();

}  // namespace cp1252_literal

template <cp1252_literal::Utf8Text text>
constexpr auto operator""_cp1252() -> const char (&)[sizeof(cp1252_literal::kConverted<text>.bytes)]
{
    return cp1252_literal::kConverted<text>.bytes;
}

}  // namespace tt
