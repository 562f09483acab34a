#pragma once
// Byte-string helpers. Text is Windows-1252 bytes with 1-based column
// positions in the GEPA files; nothing here converts character sets.
#include <string>
#include <string_view>

namespace tt {

// Removes bytes 0 to 32 (blanks and control characters) from both ends.
// Inline: the readers of fixed columns call it for every field of every line.
inline std::string_view trimControl(std::string_view text)
{
    const auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return std::string_view(text.data() + begin, end - begin);
}

// Upper- or lower-cases the ASCII letters only; bytes above 127 stay as they are.
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

// The parts one after another: strings, views, literals or characters.
// Built by appending, which also keeps "literal" + std::string out of the
// code: GCC 12.2 warns falsely (-Wrestrict) on the insert that it inlines,
// its bug 105329.
template <class... Parts>
std::string concat(const Parts&... parts)
{
    std::string joined;
    (joined += ... += parts);
    return joined;
}

// Case-insensitive equality over ASCII letters only.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace tt
