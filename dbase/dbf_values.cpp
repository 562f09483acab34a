#include "dbase/dbf_values.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "dbase/byte_order.h"
#include "dbase/calendar.h"
#include "text/bytes.h"
#include "text/error.h"
#include "dbase/messages.h"

namespace tt {

namespace {

[[noreturn]] void throwFieldError(const FieldPlace& place, const std::string& fault)
{
    throw Error(messages::fieldFault(place.field.name, place.table, fault));
}

[[noreturn]] void throwUnknownType(const FieldPlace& place)
{
    throwFieldError(place, messages::unknownFieldType(place.field.type));
}

bool isPadding(char c)
{
    return c == ' ' || c == '\0';
}

std::string_view trimRight(std::string_view text)
{
    return withoutPadding(text);
}

std::string_view trimBoth(std::string_view text)
{
    text = trimRight(text);
    while (!text.empty() && isPadding(text.front()))
        text.remove_prefix(1);
    return text;
}

bool isMemoType(const FieldPlace& place)
{
    const char type = place.field.type;
    return type == 'M' || type == 'G' || type == 'P' || (type == 'B' && place.family != DbfFamily::VisualFoxPro);
}

// The bytes of a binary field, after checking the width its type needs.
const char* binaryBytes(const FieldPlace& place, std::string_view bytes, std::size_t width)
{
    if (bytes.size() != width)
        throwFieldError(place, messages::widthNotOfType(bytes.size(), place.field.type));
    return bytes.data();
}

// A number as the field holds it.
struct Number {
    enum class Kind { Blank, Whole, Real, Invalid } kind = Kind::Blank;
    std::int64_t whole = 0;
    double real = 0;

    static Number ofWhole(std::int64_t value) { return {Kind::Whole, value, 0}; }
    static Number ofReal(double value) { return {Kind::Real, 0, value}; }
};

bool isWholeSyntax(std::string_view text)
{
    std::size_t pos = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (pos == text.size())
        return false;
    for (; pos < text.size(); ++pos)
        if (text[pos] < '0' || text[pos] > '9')
            return false;
    return true;
}

// Numbers written as text, in the C locale, as dBase writes them.
Number parseNumberText(std::string_view text)
{
    text = trimBoth(text);
    if (text.empty())
        return {};
    std::string_view digits = text;
    if (digits.size() > 1 && digits[0] == '+')
        digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    if (isWholeSyntax(text)) {
        std::int64_t whole = 0;
        const auto [stop, status] = std::from_chars(digits.data(), end, whole);
        if (status == std::errc() && stop == end)
            return Number::ofWhole(whole);
    }
    double real = 0;
    const auto [stop, status] = std::from_chars(digits.data(), end, real);
    if (status != std::errc() || stop != end || !std::isfinite(real))
        return {Number::Kind::Invalid, 0, 0};
    return Number::ofReal(real);
}

std::int32_t signFlippedLong(const char* p)
{
    return static_cast<std::int32_t>(readBig32(p) ^ 0x80000000u);
}

// dBase 7 keeps doubles big-endian so that their bytes sort like their
// values: positives with the sign bit set, negatives with all bits inverted.
double orderedDouble(const char* p)
{
    std::uint64_t bits = readBig64(p);
    bits = (bits & 0x8000000000000000ull) ? (bits ^ 0x8000000000000000ull) : ~bits;
    return std::bit_cast<double>(bits);
}

std::int32_t binaryInteger(const FieldPlace& place, std::string_view bytes)
{
    const char* p = binaryBytes(place, bytes, 4);
    if (place.field.type == '+' || place.family == DbfFamily::Level7)
        return signFlippedLong(p);
    return static_cast<std::int32_t>(readLittle32(p));
}

Number currency(const FieldPlace& place, std::string_view bytes)
{
    const auto units = static_cast<std::int64_t>(readLittle64(binaryBytes(place, bytes, 8)));
    if (units % 10000 == 0)
        return Number::ofWhole(units / 10000);
    return Number::ofReal(static_cast<double>(units) / 10000.0);
}

Number decodeNumber(const FieldPlace& place, std::string_view bytes)
{
    switch (place.field.type) {
    case 'N':
    case 'F':
    case 'C':
        return parseNumberText(bytes);
    case 'I':
    case '+':
        return Number::ofWhole(binaryInteger(place, bytes));
    case 'O':
        return Number::ofReal(orderedDouble(binaryBytes(place, bytes, 8)));
    case 'B':
        if (place.family == DbfFamily::VisualFoxPro)
            return Number::ofReal(std::bit_cast<double>(readLittle64(binaryBytes(place, bytes, 8))));
        break;
    case 'Y':
        return currency(place, bytes);
    case 'L':
    case 'D':
    case 'T':
    case '@':
    case 'M':
    case 'G':
    case 'P':
        break;
    default:
        throwUnknownType(place);
    }
    throwFieldError(place, messages::notNumericType(place.field.type));
}

Number checkedNumber(const FieldPlace& place, std::string_view bytes)
{
    const Number number = decodeNumber(place, bytes);
    if (number.kind == Number::Kind::Invalid)
        throwFieldError(place, messages::holdsNoNumber(trimBoth(bytes)));
    return number;
}

std::string shortestText(double value)
{
    if (value == 0 && std::signbit(value))
        value = 0;  // no "-0"
    // Plain digits, as the field shows them, unless that would be very long.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e17);
    char buffer[64];
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string currencyText(const FieldPlace& place, std::string_view bytes)
{
    const auto units = static_cast<std::int64_t>(readLittle64(binaryBytes(place, bytes, 8)));
    const bool negative = units < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string text = concat(negative ? "-" : "", std::to_string(magnitude / 10000));
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

std::string numberText(const FieldPlace& place, std::string_view bytes)
{
    const Number number = decodeNumber(place, bytes);
    switch (number.kind) {
    case Number::Kind::Blank:
        return "";
    case Number::Kind::Whole:
        return std::to_string(number.whole);
    case Number::Kind::Real:
        return shortestText(number.real);
    case Number::Kind::Invalid:
        break;
    }
    return std::string(trimBoth(bytes));  // shown as it is
}

std::string logicalText(std::string_view bytes)
{
    switch (bytes.empty() ? ' ' : bytes[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return "True";
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return "False";
    default:
        return "";
    }
}

std::string dateText(std::string_view bytes)
{
    const std::string_view text = trimBoth(bytes);
    if (text.empty() || text.find_first_not_of('0') == std::string_view::npos)
        return "";
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(6, 2)) + "/" + std::string(text.substr(4, 2)) + "/" + std::string(text.substr(0, 4));
}

// dBase 7 writes the two longs of a timestamp as plain big-endian numbers
// or with the sign bit flipped like its Long fields; valid values are
// positive and below 2^31, so the top bit tells which.
std::uint32_t timestampPart(const char* p)
{
    return readBig32(p) & 0x7FFFFFFFu;
}

std::string textOf(const FieldPlace& place, std::string_view bytes)
{
    switch (place.field.type) {
    case 'C':
        return std::string(trimRight(bytes));
    case 'N':
    case 'F':
    case 'I':
    case '+':
    case 'O':
    case 'Y':
        return place.field.type == 'Y' ? currencyText(place, bytes) : numberText(place, bytes);
    case 'L':
        return logicalText(bytes);
    case 'D':
        return dateText(bytes);
    case 'T': {
        const char* p = binaryBytes(place, bytes, 8);
        return dateTimeText(readLittle32(p), readLittle32(p + 4));
    }
    case '@': {
        const char* p = binaryBytes(place, bytes, 8);
        return dateTimeText(timestampPart(p), timestampPart(p + 4));
    }
    case 'B':
        if (place.family == DbfFamily::VisualFoxPro)
            return numberText(place, bytes);
        return "";
    default:
        if (isMemoType(place))
            return "";
        throwUnknownType(place);
    }
}

void checkWritable(const FieldPlace& place)
{
    const char type = place.field.type;
    if (type != 'C' && type != 'N' && type != 'F' && type != 'L')
        throwFieldError(place, messages::cannotWriteType(type));
}

void putRightAligned(const FieldPlace& place, char* bytes, std::string_view text)
{
    const std::size_t width = place.field.width;
    if (text.size() > width)
        throwFieldError(place, messages::noRoomFor(text));
    fillBlanks(bytes, width - text.size());
    copyBytes(bytes + (width - text.size()), text.data(), text.size());
}

// Whole numbers, halves, quarters, down to sixteenths have exact decimal
// fractions of four digits at most, which the general formatter writes
// at many times the cost: these are written here, the same digits. Answers the length, or 0 for any other value.
std::size_t fixedSixteenths(double value, int decimals, char* buffer)
{
    const double sixteenths = std::fabs(value) * 16;  // exact: a power of two
    constexpr double kExactLimit = 9007199254740992.0;  // 2^53
    if (!(sixteenths < kExactLimit) || sixteenths != std::floor(sixteenths) || decimals < 0 || decimals > 100)
        return 0;
    const auto count = static_cast<std::uint64_t>(sixteenths);
    const unsigned fraction = static_cast<unsigned>(count % 16) * 625;  // in ten-thousandths
    if (fraction != 0 && decimals < 4)
        return 0;
    char* at = buffer;
    if (value < 0)
        *at++ = '-';
    at = std::to_chars(at, at + 24, count / 16).ptr;
    if (decimals > 0) {
        *at++ = '.';
        const char digits[4] = {static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
                                static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10)};
        for (int digit = 0; digit < decimals; ++digit)
            *at++ = digit < 4 ? digits[digit] : '0';
    }
    return static_cast<std::size_t>(at - buffer);
}

// The shortest exponent form that fits the width, "1.2345E+25".
bool fitExponent(double value, std::size_t width, std::string& text)
{
    for (int precision = static_cast<int>(width); precision >= 0; --precision) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                          precision);
        if (result.ec != std::errc() || static_cast<std::size_t>(result.ptr - buffer) > width)
            continue;
        text.assign(buffer, result.ptr);
        for (char& c : text)
            if (c == 'e')
                c = 'E';
        return true;
    }
    return false;
}

}  // namespace

std::string readText(const FieldPlace& place, std::string_view bytes)
{
    if (const auto text = textInPlace(place, bytes))
        return std::string(*text);
    return textOf(place, bytes);
}

std::int32_t readInteger(const FieldPlace& place, std::string_view bytes)
{
    if (place.field.type == 'N' || place.field.type == 'F') {
        const auto digits = plainWholeDigits(bytes);
        if (digits && digits->size() < 10) {  // below 10^9, within range
            std::int32_t value = 0;
            for (char c : *digits)
                value = value * 10 + (c - '0');
            return value;
        }
    }
    const Number number = checkedNumber(place, bytes);
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (number.kind == Number::Kind::Blank)
        return 0;
    if (number.kind == Number::Kind::Real && number.real != std::trunc(number.real))
        throwFieldError(place, messages::holdsNoInteger(shortestText(number.real)));
    const double value = number.kind == Number::Kind::Whole ? static_cast<double>(number.whole) : number.real;
    if (!(value >= low && value <= high))
        throwFieldError(place, messages::holdsTooLargeInteger(numberText(place, bytes)));
    return static_cast<std::int32_t>(number.kind == Number::Kind::Whole ? number.whole : static_cast<std::int64_t>(value));
}

double readFloat(const FieldPlace& place, std::string_view bytes)
{
    const Number number = checkedNumber(place, bytes);
    if (number.kind == Number::Kind::Whole)
        return static_cast<double>(number.whole);
    return number.real;
}

bool textEquals(const FieldPlace& place, std::string_view bytes, std::string_view value)
{
    if (place.field.type == 'C')
        return trimRight(bytes) == value;
    return textOf(place, bytes) == value;
}

void writeConvertedText(const FieldPlace& place, char* bytes, std::string_view value)
{
    const std::size_t width = place.field.width;
    const char type = place.field.type;
    checkWritable(place);
    if (type == 'L') {
        const std::string_view text = trimBoth(value);
        if (text.empty())
            bytes[0] = ' ';
        else if (std::string_view("TtYySs").find(text[0]) != std::string_view::npos)
            bytes[0] = 'T';
        else if (std::string_view("FfNn").find(text[0]) != std::string_view::npos)
            bytes[0] = 'F';
        else
            throwFieldError(place, messages::refusesLogical(value));
        return;
    }
    const Number number = parseNumberText(value);
    switch (number.kind) {
    case Number::Kind::Blank:
        std::memset(bytes, ' ', width);
        return;
    case Number::Kind::Whole:
        if (place.field.decimals == 0)
            return putRightAligned(place, bytes, std::to_string(number.whole));
        return writeFloat(place, bytes, static_cast<double>(number.whole));
    case Number::Kind::Real:
        return writeFloat(place, bytes, number.real);
    case Number::Kind::Invalid:
        break;
    }
    throwFieldError(place, messages::refusesNonNumber(value));
}

void writeBoolean(const FieldPlace& place, char* bytes, bool value)
{
    if (place.field.type != 'L')
        throwFieldError(place, messages::kNotLogical);
    bytes[0] = value ? 'T' : 'F';
}

void writeFloat(const FieldPlace& place, char* bytes, double value)
{
    checkWritable(place);
    if (place.field.type != 'N' && place.field.type != 'F')
        throwFieldError(place, messages::kNotNumeric);
    if (!std::isfinite(value))
        throwFieldError(place, messages::kNotFinite);
    if (value == 0 && std::signbit(value))
        value = 0;  // no "-0.0000"
    char buffer[400];
    const std::size_t width = place.field.width;
    if (const std::size_t length = fixedSixteenths(value, place.field.decimals, buffer); length > 0 && length <= width)
        return putRightAligned(place, bytes, std::string_view(buffer, length));
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                     place.field.decimals);
    if (fixed.ec == std::errc() && static_cast<std::size_t>(fixed.ptr - buffer) <= width)
        return putRightAligned(place, bytes, std::string_view(buffer, fixed.ptr - buffer));
    std::string exponent;
    if (place.field.decimals == 0 || !fitExponent(value, width, exponent))
        throwFieldError(place, messages::noRoomFor(shortestText(value)));
    putRightAligned(place, bytes, exponent);
}

}  // namespace tt
