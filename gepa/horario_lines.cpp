#include "gepa/horario_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tt {

namespace {
// A field is filled with 95 blanks at most, however wide.
constexpr std::size_t kMostBlanks = 95;
constexpr std::string_view kFileName = "GEPA_HORARIO.TXT";

std::string headOrTail(char kind, std::string_view schoolCode, const std::tm& time)
{
    std::string line(1, kind);
    RellenarCampo(line, kFileName, 50);
    RellenarCampo(line, schoolCode, 8);
    line += timestamp(time);
    return line;
}
}  // namespace

void RellenarCampo(std::string& line, std::string_view value, int width)
{
    line += value;
    const long blanks = static_cast<long>(width) - static_cast<long>(value.size());
    if (blanks > 0)
        line.append(std::min<std::size_t>(static_cast<std::size_t>(blanks), kMostBlanks), ' ');
}

std::string timestamp(const std::tm& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%04d%02d%02d", time.tm_mday, time.tm_mon + 1, time.tm_year + 1900,
                  time.tm_hour, time.tm_min);
    return text;
}

std::string horarioHeader(std::string_view schoolCode, const std::tm& time)
{
    return headOrTail('0', schoolCode, time);
}

std::string horarioTrailer(std::string_view schoolCode, const std::tm& time, std::size_t detailLines)
{
    return headOrTail('9', schoolCode, time) + std::to_string(detailLines);
}

namespace {

// Each field of a detail line as RellenarCampo fills it: its widths are
// far below the most blanks that adds. A value within its width (nearly
// every one) is moved a byte at a time after blanks of a known size,
// which costs less than a call to copy a few bytes.
template <std::size_t Width>
char* putFilled(char* out, std::string_view value)
{
    if (value.size() > Width) {
        std::memcpy(out, value.data(), value.size());
        return out + value.size();
    }
    std::memset(out, ' ', Width);
    for (std::size_t i = 0; i < value.size(); ++i)
        out[i] = value[i];
    return out + Width;
}

}  // namespace

std::size_t horarioDetailLength(const HorarioEntry& entry)
{
    const auto filled = [](std::string_view value, std::size_t width) { return std::max(value.size(), width); };
    return 1 + filled(entry.tramo, 4) + filled(entry.day, 1) + filled(entry.teacher, 4) +
           filled(entry.groupShortCode, 4) + filled(entry.taskCode, 4) + filled(entry.subject, 4) +
           filled(entry.roomShortCode, 4);
}

char* writeHorarioDetail(char* out, const HorarioEntry& entry)
{
    *out++ = '1';
    out = putFilled<4>(out, entry.tramo);
    out = putFilled<1>(out, entry.day);
    out = putFilled<4>(out, entry.teacher);
    out = putFilled<4>(out, entry.groupShortCode);
    out = putFilled<4>(out, entry.taskCode);
    out = putFilled<4>(out, entry.subject);
    return putFilled<4>(out, entry.roomShortCode);
}

}  // namespace tt
