#include "gepa/horario_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "gepa/gepa_files.h"

namespace tt {

namespace {
// A field is filled with 95 blanks at most, however wide.
constexpr std::size_t kMostBlanks = 95;

// The width of a field of a line of the file `File`.
template <class File>
constexpr int widthOf(typename File::Field field)
{
    return static_cast<int>(gepaField<File>(field).width);
}

std::string headOrTail(char kind, std::string_view schoolCode, const std::tm& time)
{
    std::string line(1, kind);
    RellenarCampo(line, GepaHorario::kFile.upperName, widthOf<GepaHeaderLine>(GepaHeaderLine::FileName));
    RellenarCampo(line, schoolCode, widthOf<GepaHeaderLine>(GepaHeaderLine::SchoolCode));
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

// The width of a field of a detail line.
constexpr std::size_t detailWidth(GepaHorario::Field field)
{
    return gepaField<GepaHorario>(field).width;
}

std::size_t horarioDetailLength(const HorarioEntry& entry)
{
    const auto filled = [](std::string_view value, GepaHorario::Field field) {
        return std::max(value.size(), detailWidth(field));
    };
    return 1 + filled(entry.tramo, GepaHorario::Tramo) + filled(entry.day, GepaHorario::Day) +
           filled(entry.teacher, GepaHorario::Teacher) + filled(entry.groupShortCode, GepaHorario::Group) +
           filled(entry.taskCode, GepaHorario::Task) + filled(entry.subject, GepaHorario::Subject) +
           filled(entry.roomShortCode, GepaHorario::Room);
}

char* writeHorarioDetail(char* out, const HorarioEntry& entry)
{
    *out++ = '1';
    out = putFilled<detailWidth(GepaHorario::Tramo)>(out, entry.tramo);
    out = putFilled<detailWidth(GepaHorario::Day)>(out, entry.day);
    out = putFilled<detailWidth(GepaHorario::Teacher)>(out, entry.teacher);
    out = putFilled<detailWidth(GepaHorario::Group)>(out, entry.groupShortCode);
    out = putFilled<detailWidth(GepaHorario::Task)>(out, entry.taskCode);
    out = putFilled<detailWidth(GepaHorario::Subject)>(out, entry.subject);
    return putFilled<detailWidth(GepaHorario::Room)>(out, entry.roomShortCode);
}

}  // namespace tt
