#include "run/run_report.h"
#include "run/messages.h"

#include <algorithm>

namespace tt {

std::string ReportLine::marked() const
{
    return (warning ? messages::kWarningMark : messages::kNoteMark) + text;
}

void CodeSample::add(std::string_view code)
{
    ++count_;
    if (std::find(first_.begin(), first_.end(), code) != first_.end())
        return;
    if (first_.size() < kShown)
        first_.emplace_back(code);
    else
        more_ = true;
}

// The later sample's shown codes, added here, give what its whole run
// would give to what is shown: its other codes came after those five, and
// each differs from them, so here they only count and, once at least one
// is there, mean more codes than those shown.
void CodeSample::append(const CodeSample& later)
{
    const std::size_t before = count_;
    for (const std::string& code : later.first_)
        add(code);
    count_ = before + later.count_;
    more_ = more_ || later.more_;
}

std::string CodeSample::firstFew() const
{
    std::string shown;
    for (const std::string& code : first_) {
        if (!shown.empty())
            shown += ", ";
        shown += code.empty() ? std::string(messages::kEmptyCode) : code;
    }
    if (more_)
        shown += messages::kMoreCodes;
    return shown;
}

void RunReport::addCodes(bool warning, const CodeSample& codes, const CodesLine& shown)
{
    if (codes.count() == 0)
        return;
    std::string line(shown.subject);
    line += ": ";
    line += countOf(codes.count(), shown.singular, shown.plural);
    line += ' ';
    line += shown.text;
    std::string detail(shown.label);
    detail += ": ";
    detail += codes.firstFew();
    add({warning, std::move(line), std::move(detail)});
}

void reportTextSource(RunReport& report, std::string_view fileName, const TextSource& source)
{
    if (source.encoding == TextEncoding::Cp1252)
        return;
    std::string text = messages::savedIn(fileName, encodingName(source.encoding));
    std::string detail;
    if (source.unmappable > 0)
        detail = countOf(source.unmappable, messages::kCharacter, messages::kCharacters) +
                 messages::kReadAsQuestionMarks;
    report.add({source.unmappable > 0, std::move(text), std::move(detail)});
}

std::string countOf(std::size_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

}  // namespace tt
