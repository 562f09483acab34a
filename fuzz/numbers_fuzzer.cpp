// The number conversions on any text, checked against a separate reading
// of the same grammar: an optional sign and digits for integers in the
// 32-bit range; sign, digits with an optional point and fraction (a digit
// on some side of the point) and an optional exponent for decimals, whose
// value the C library's strtod gives in the "C" locale.
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/error.h"
#include "text/numbers.h"

namespace {

using tt::fuzz::check;

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// The whole text as an integer, or no value: sign, then digits only.
std::optional<std::int64_t> expectedInteger(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!digit(text[i]))
            return std::nullopt;
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 40);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

// Whether the text is a decimal as the grammar above writes it.
bool decimalSyntax(const std::string& text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t integerStart = i;
    while (i < text.size() && digit(text[i]))
        ++i;
    bool anyDigit = i > integerStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && digit(text[i]))
            ++i;
        anyDigit = anyDigit || i > fractionStart;
    }
    if (!anyDigit)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && digit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

// An error's text as what() gives it, a C string, whole: a byte 0 of the
// text shows as "<NUL>".
bool hasText(const tt::Error& error, const std::string& text)
{
    return std::string_view(error.what()) == tt::withVisibleNul(text);
}

bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkInteger(const std::string& text)
{
    const auto expected = expectedInteger(text);
    try {
        const std::int32_t value = tt::parseInteger(text);
        check(expected && *expected == value, "parseInteger acepta '" + text + "' con otro valor");
        check(tt::formatInteger(value) == std::to_string(value), "formatInteger no escribe " + std::to_string(value));
        check(tt::parseInteger(tt::formatInteger(value)) == value, "un entero escrito no se lee igual");
    } catch (const tt::Error& error) {
        check(!expected, "parseInteger rechaza '" + text + "'");
        check(hasText(error, "'" + text + "' no es un valor entero v\xE1lido"), "mensaje de entero no válido distinto");
    }
}

void checkDecimal(const std::string& text)
{
    const bool valid = decimalSyntax(text);
    double expected = 0;
    bool overflow = false, underflow = false;
    if (valid) {
        errno = 0;
        expected = std::strtod(text.c_str(), nullptr);
        overflow = errno == ERANGE && std::isinf(expected);
        underflow = errno == ERANGE && !overflow;
    }
    try {
        const double value = tt::parseFloat(text);
        check(valid && !overflow, "parseFloat acepta '" + text + "'");
        check(sameDouble(value, expected) || (underflow && value == 0 && std::fabs(expected) < DBL_MIN),
              "parseFloat lee '" + text + "' con otro valor");
    } catch (const tt::Error& error) {
        check(!valid || overflow, "parseFloat rechaza '" + text + "'");
        check(hasText(error, "'" + text + "' no es un valor punto flotante v\xE1lido"),
              "mensaje de decimal no válido distinto");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(tt::fuzz::bytesOf(data, size));
    checkInteger(text);
    checkDecimal(text);
    if (size == sizeof(std::int64_t)) {
        std::int64_t value = 0;
        std::memcpy(&value, data, sizeof value);
        check(tt::formatInteger(value) == std::to_string(value), "formatInteger no escribe " + std::to_string(value));
    }
    return 0;
}
