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

enum class LineKind { Header, Trailer, Named, Data };

// By column 1: "0" header, "9" trailer; otherwise a line whose columns
// 2-51, trimmed and upper-cased (ASCII only), equal the file's upper-case
// name is a name line; anything else, an empty line too, is data. Inline:
// the readers ask it of every line, some lines twice.
inline LineKind classifyLine(std::string_view line, std::string_view upperFileName)
{
    constexpr std::size_t kNameColumn = 2, kNameWidth = 50;
    if (!line.empty() && line[0] == '0')
        return LineKind::Header;
    if (!line.empty() && line[0] == '9')
        return LineKind::Trailer;
    const std::string_view name = trimControl(cutField(line, kNameColumn, kNameWidth));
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
