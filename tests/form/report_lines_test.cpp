// The report list's lines: entries wrapped at the list's width, measured
// here one unit a byte, so that the breaks can be read off the texts.
#include "form/report_lines.h"

#include <gtest/gtest.h>

namespace tt::form {
namespace {

int bytes(std::string_view text) { return static_cast<int>(text.size()); }

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* text;
    int width;
    Lines lines;
};

TEST(ReportLines, WrappedAtBlanksAndCutWhereAWordIsWiderThanALine)
{
    const WrapCase cases[] = {
        {"", 10, {""}},
        {"corto", 10, {"corto"}},
        {"justo diez", 10, {"justo diez"}},
        {"uno dos tres cuatro", 9, {"uno dos", "tres", "cuatro"}},
        // The blanks of a break go with it; those inside a line stay.
        {"uno   dos tres", 9, {"uno   dos", "tres"}},
        {"uno dos    tres", 7, {"uno dos", "tres"}},
        // A path wider than the line, cut where each line is full.
        {"en C:\\VTEMP\\copias-transTalenoGepa hoy", 10, {"en", "C:\\VTEMP\\c", "opias-tran", "sTalenoGep", "a hoy"}},
        // Never less than one character a line.
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(wrappedLines(c.text, c.width, bytes), c.lines) << c.text;
}

TEST(ReportLines, EachEntryWholeItsDetailFurtherIn)
{
    using Kind = ReportEntry::Kind;
    const std::vector<ReportEntry> entries{
        {Kind::Warning, "Aviso: Quedan pocos", "siguen cero de seis"},
        {Kind::Table, "PROFT: 6 registros", ""},
    };
    const std::vector<ReportListLine> expected{
        {0, Kind::Warning, true, false, "Aviso:"},
        {0, Kind::Warning, false, false, "Quedan"},
        {0, Kind::Warning, false, false, "pocos"},
        {0, Kind::Warning, false, true, "siguen"},
        {0, Kind::Warning, false, true, "cero de"},
        {0, Kind::Warning, false, true, "seis"},
        {1, Kind::Table, true, false, "PROFT: 6"},
        {1, Kind::Table, false, false, "registros"},
    };
    EXPECT_EQ(reportListLines(entries, 10, 3, bytes), expected);
}

TEST(ReportLines, AnEntryWholeHasItsDetailAsASecondParagraph)
{
    EXPECT_EQ(wholeText({ReportEntry::Kind::Note, "Nota: x", "detalle"}), "Nota: x\n\ndetalle");
    EXPECT_EQ(wholeText({ReportEntry::Kind::Table, "PROFT: 6 registros", ""}), "PROFT: 6 registros");
}

}  // namespace
}  // namespace tt::form
