#include "exportar/asigt_lookups.h"

#include "gepa/line_detail.h"
#include "text/error.h"

namespace tt {

namespace {
// Far longer than a field of a group can be: dBase fields are 255 bytes
// at most. A longer text is kept cut to this length.
constexpr std::size_t kLongestText = 0xFFFF;

void appendWithLength(std::string& texts, std::string_view text)
{
    text = text.substr(0, kLongestText);
    texts += static_cast<char>(text.size() & 0xFF);
    texts += static_cast<char>(text.size() >> 8);
    texts += text;
}
}  // namespace

void GroupIndex::reserve(std::size_t groups)
{
    first_.reserve(groups);
}

bool GroupIndex::add(std::string_view code, const GroupData& data)
{
    if (!first_.insert(code, texts_.size()))
        return false;
    for (const std::string_view text : {data.turno, data.nivel, data.curso, data.grupo})
        appendWithLength(texts_, text);
    return true;
}

CourseHours::CourseHours(TextLines lines, const CourseLineReading& reading)
    : lines_(std::move(lines)), reading_(reading)
{
    first_.reserve(lines_.size());
    walkLookingAhead(
        lines_.size(), [this](std::size_t ahead) { first_.prefetch(keyOf(lines_[ahead])); },
        [this](std::size_t i) {
            const std::string_view line = lines_[i];
            if (!reading_.isData(line) || !first_.insert(keyOf(line), hours_.size()))
                return;
            lineIndex_.push_back(i);
            try {
                hours_.push_back({Hours::Kind::FromLine, reading_.hoursOf(line)});
            } catch (const Error&) {
                // Told only when a record takes these hours.
                hours_.push_back({Hours::Kind::NoNumber, 0});
            }
        });
}

double CourseHours::readAgain(std::size_t entry) const
{
    const std::size_t index = lineIndex_[entry];
    const std::string_view line = lines_[index];
    return readingLine(reading_.fileName, index, line, [&] { return reading_.hoursOf(line); });
}

std::future<CourseHoursFound> readCourseHoursInBackground(std::function<TextLines()> readLines,
                                                          const CourseLineReading& reading, RecordKeys recordKeys)
{
    return std::async(std::launch::async | std::launch::deferred,
                      [readLines = std::move(readLines), reading, recordKeys = std::move(recordKeys)] {
                          CourseHoursFound found{CourseHours(readLines(), reading), {}};
                          // The keys come in no order: each lookup meets memory that is
                          // not in the caches. Asking for it a few keys ahead here gained
                          // nothing measurable while costing a second hash of every key.
                          recordKeys([&found](const CourseKey& key) { found.lines.add(found.courses.find(key)); });
                          return found;
                      });
}

}  // namespace tt
