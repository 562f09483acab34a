#pragma once
// The value of one field inside a record: decoding the encodings of the
// field types dBase and FoxPro write, and encoding what we write (text,
// numbers as text, logicals). Errors name the field and the table.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "dbase/dbf_layout.h"

namespace tt {

// Where a field's bytes are and how to read them.
struct FieldPlace {
    const DbfField& field;
    DbfFamily family;
    const std::string& table;
};

// Text fields without trailing blanks; numbers as plain text ("3",
// "2.5"); logicals "True"/"False"; dates "dd/mm/yyyy"; date-times
// "dd/mm/yyyy hh:mm:ss"; blank values and memo fields "".
std::string readText(const FieldPlace& place, std::string_view bytes);
// The bytes without the blanks and NULs that pad them on the right. The
// padding is looked at eight bytes at a time: a field is mostly wider
// than its value.
inline std::string_view withoutPadding(std::string_view bytes)
{
    std::size_t size = bytes.size();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full, kHighBits = 0x8080808080808080ull;
        while (size >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + size - 8, 8);
            word &= ~(kHighBits >> 2);  // a blank (0x20) or a NUL becomes 0, any other byte not
            const std::uint64_t kept = (((word & kLowBits) + kLowBits) | word) & kHighBits;  // bytes not 0
            if (kept != 0)
                return bytes.substr(0, size - 8 + static_cast<std::size_t>(63 - std::countl_zero(kept)) / 8 + 1);
            size -= 8;
        }
    }
    while (size > 0 && (bytes[size - 1] == ' ' || bytes[size - 1] == '\0'))
        --size;
    return bytes.substr(0, size);
}

// What a text field `width` bytes wide reads after the value is written
// to it: the value cut to the width, without the blanks and NULs it then
// ends with.
inline std::string_view storedText(std::string_view value, std::size_t width)
{
    return withoutPadding(value.substr(0, width));
}

// The digits of a whole number written as dBase writes it, padded with
// blanks and NULs: no sign, no leading zero, few enough digits for any
// integer type to hold them. Its text is those digits as they stand.
inline std::optional<std::string_view> plainWholeDigits(std::string_view bytes)
{
    bytes = withoutPadding(bytes);
    while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\0'))
        bytes.remove_prefix(1);
    if (bytes.empty() || bytes.size() > 18 || (bytes[0] == '0' && bytes.size() > 1))
        return std::nullopt;
    for (char c : bytes)
        if (c < '0' || c > '9')
            return std::nullopt;
    return bytes;
}

// The same text as readText when it stands in the bytes as they are (text
// fields, plain whole numbers): a view into them.
inline std::optional<std::string_view> textInPlace(const FieldPlace& place, std::string_view bytes)
{
    if (place.field.type == 'C')
        return withoutPadding(bytes);
    if (place.field.type == 'N' || place.field.type == 'F')
        return plainWholeDigits(bytes);
    return std::nullopt;
}
// Blank numbers read 0; a value with a fraction or out of range throws.
std::int32_t readInteger(const FieldPlace& place, std::string_view bytes);
double readFloat(const FieldPlace& place, std::string_view bytes);

// Whether the field holds text that compares byte for byte with value,
// as readText would give it.
bool textEquals(const FieldPlace& place, std::string_view bytes, std::string_view value);

// Copies n bytes, n at most 16, without calling memcpy, whose call and
// dispatch cost more than the copy for the few bytes of a code: a word
// from each end, overlapping when n is below twice the word.
inline void copyFewBytes(char* to, const char* from, std::size_t n)
{
    if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// n bytes of text, or of blanks sixteen at a time: the few bytes of most
// fields without a call, and those of up to 32 (a number's 20, a session
// pattern's) as sixteen from each end.
inline void copyBytes(char* to, const char* from, std::size_t n)
{
    if (n <= 16) {
        copyFewBytes(to, from, n);
    } else if (n <= 32) {
        char head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + n - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + n - 16, tail, 16);
    } else {
        std::memcpy(to, from, n);
    }
}
inline void fillBlanks(char* to, std::size_t n)
{
    static constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (; n > 16; n -= 16, to += 16)
        copyFewBytes(to, kBlanks, 16);
    copyFewBytes(to, kBlanks, n);
}

// A text field's bytes: the value, cut to the width, then blanks.
inline void writePaddedText(char* bytes, std::size_t width, std::string_view value)
{
    if (value.size() >= width)
        return copyBytes(bytes, value.data(), width);
    copyBytes(bytes, value.data(), value.size());
    fillBlanks(bytes + value.size(), width - value.size());
}

// The bytes span the field's width. Text into a text field is written
// inline, as builders write several a record; into the other types it
// is converted first (writeConvertedText, for any type but text).
void writeConvertedText(const FieldPlace& place, char* bytes, std::string_view value);
inline void writeText(const FieldPlace& place, char* bytes, std::string_view value)
{
    if (place.field.type == 'C')
        return writePaddedText(bytes, place.field.width, value);
    writeConvertedText(place, bytes, value);
}
void writeBoolean(const FieldPlace& place, char* bytes, bool value);
void writeFloat(const FieldPlace& place, char* bytes, double value);

}  // namespace tt
