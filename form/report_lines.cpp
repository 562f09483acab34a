#include "form/report_lines.h"

#include <algorithm>

namespace tt::form {

namespace {

// How many bytes of `word` fit `width`, at least one.
std::size_t fittingPrefix(std::string_view word, int width, const TextWidth& widthOf)
{
    std::size_t fits = 1;
    while (fits < word.size() && widthOf(word.substr(0, fits + 1)) <= width)
        ++fits;
    return fits;
}

void endLine(std::vector<std::string>& lines, std::string& line)
{
    // The blanks before a break go with it.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
    line.clear();
}

}  // namespace

std::vector<std::string> wrappedLines(std::string_view text, int width, const TextWidth& widthOf)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t wordEnd = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, wordEnd - at);
        at = wordEnd + 1;
        if (word.empty() && !line.empty()) {
            line += ' ';  // blanks inside a line stay as they were
            continue;
        }
        const std::string joined = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (widthOf(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            endLine(lines, line);
        // A word wider than a whole line is cut where each line is full.
        while (widthOf(word) > width) {
            const std::size_t fits = fittingPrefix(word, width, widthOf);
            lines.emplace_back(word.substr(0, fits));
            word.remove_prefix(fits);
        }
        line = std::string(word);
    }
    if (!line.empty() || lines.empty())
        endLine(lines, line);
    return lines;
}

std::vector<ReportListLine> reportListLines(const std::vector<ReportEntry>& entries, int width, int detailIndent,
                                            const TextWidth& widthOf)
{
    std::vector<ReportListLine> lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ReportEntry& entry = entries[i];
        bool first = true;
        for (std::string& text : wrappedLines(entry.text, width, widthOf)) {
            lines.push_back({i, entry.kind, first, false, std::move(text)});
            first = false;
        }
        if (entry.detail.empty())
            continue;
        for (std::string& text : wrappedLines(entry.detail, width - detailIndent, widthOf))
            lines.push_back({i, entry.kind, false, true, std::move(text)});
    }
    return lines;
}

std::string wholeText(const ReportEntry& entry)
{
    return entry.detail.empty() ? entry.text : entry.text + "\n\n" + entry.detail;
}

}  // namespace tt::form
