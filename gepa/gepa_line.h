#pragma once
// Column rules of the GEPA fixed-column lines.
#include <algorithm>
#include <string>
#include <string_view>

#include "text/bytes.h"

namespace tt {

// The n bytes from the 1-based position p, or fewer when the line ends
// before: the cut never fails. Position 0 is taken as 1: a field cannot
// start before the line. (Inline, with trimmedFieldView: the readers call
// them for every field of every line.)
inline std::string_view cutField(std::string_view line, std::size_t p, std::size_t n)
{
    const std::size_t start = p == 0 ? 0 : p - 1;
    if (start >= line.size())
        return {};
    return std::string_view(line.data() + start, std::min(n, line.size() - start));
}

// cutField, then bytes 0 to 32 removed from both ends.
std::string trimmedField(std::string_view line, std::size_t p, std::size_t n);
// The same, as a view into the line.
inline std::string_view trimmedFieldView(std::string_view line, std::size_t p, std::size_t n)
{
    return trimControl(cutField(line, p, n));
}

// A field of a GEPA line: where it starts (the 1-based column) and how many
// bytes it spans.
template <class Field>
struct GepaField {
    Field field;
    std::size_t column;
    std::size_t width;
};

// The header ("0") and trailer ("9") lines of every GEPA file.
struct GepaHeaderLine {
    enum Field { FileName, SchoolCode, Stamp };
    static constexpr GepaField<Field> kFields[] = {
        // field     column width
        {FileName,   2,     50},  // the file's upper-case name, filled with blanks
        {SchoolCode, 52,    8},   // in the subjects file, and in the timetable
        {Stamp,      60,    12},  // in the timetable: ddmmyyyyhhnn, when it was written
    };
};

enum class LineKind { Header, Trailer, Named, Data };

// A "0" in column 1.
inline bool isHeaderLine(std::string_view line)
{
    return !line.empty() && line[0] == '0';
}

// By column 1: "0" header, "9" trailer; otherwise a line whose columns
// 2-51, trimmed and upper-cased (ASCII only), equal the file's upper-case
// name is a name line; anything else, an empty line too, is data. Inline:
// the readers ask it of every line, some lines twice.
inline LineKind classifyLine(std::string_view line, std::string_view upperFileName)
{
    constexpr auto kName = GepaHeaderLine::kFields[GepaHeaderLine::FileName];
    if (isHeaderLine(line))
        return LineKind::Header;
    if (!line.empty() && line[0] == '9')
        return LineKind::Trailer;
    const std::string_view name = trimControl(cutField(line, kName.column, kName.width));
    if (name.size() != upperFileName.size())
        return LineKind::Data;
    const auto toUpperAscii = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (toUpperAscii(name[i]) != upperFileName[i])
            return LineKind::Data;
    }
    return LineKind::Named;
}

inline bool isDataLine(std::string_view line, std::string_view upperFileName)
{
    return classifyLine(line, upperFileName) == LineKind::Data;
}

}  // namespace tt
