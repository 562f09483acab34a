#pragma once
// The report of a run as its list shows it, for every face: each entry
// wrapped into lines of the list's width, so that every entry can be read
// whole in the list itself, and scrolled through line by line (a list item
// taller than the small list could never be seen whole). Texts are the
// entries' Windows-1252 bytes; the face measures them in its font.
#include "form/form_view.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tt::form {

// Measures a text in the list's font, in the face's pixels.
using TextWidth = std::function<int(std::string_view)>;

// `text` broken into lines no wider than `width`: at blanks, which the
// break swallows; a word wider than a line is cut where the line is full
// (at least one character a line). An empty text is one empty line.
std::vector<std::string> wrappedLines(std::string_view text, int width, const TextWidth& widthOf);

// One line of the report list.
struct ReportListLine {
    std::size_t entry = 0;  // the entry it shows a part of
    ReportEntry::Kind kind = ReportEntry::Kind::Table;
    bool first = false;     // the entry's first line, which carries its mark (icon)
    bool detail = false;    // a line of the entry's detail, drawn `detailIndent` further in
    std::string text;

    bool operator==(const ReportListLine&) const = default;
};

// The lines of the list for `entries`: each entry's text wrapped at
// `width`, then its detail wrapped at `width - detailIndent`.
std::vector<ReportListLine> reportListLines(const std::vector<ReportEntry>& entries, int width, int detailIndent,
                                            const TextWidth& widthOf);

// An entry whole, as a box shows it: its text, and its detail as a second
// paragraph.
std::string wholeText(const ReportEntry& entry);

}  // namespace tt::form
