#include "exportar/asigt_lookups.h"

#include "gepa/line_detail.h"
#include "text/error.h"
#include "exportar/messages.h"

namespace tt {

namespace {
// Far longer than a record's fields can be: dBase records are 65535 bytes
// at most. Longer bytes are kept cut to this length.
constexpr std::size_t kLongestBytes = 0xFFFF;
}  // namespace

void GroupIndex::reserve(std::size_t groups)
{
    first_.reserve(groups);
}

bool GroupIndex::add(std::string_view code, std::string_view fieldBytes)
{
    if (!first_.insert(code, bytes_.size()))
        return false;
    fieldBytes = fieldBytes.substr(0, kLongestBytes);
    bytes_ += static_cast<char>(fieldBytes.size() & 0xFF);
    bytes_ += static_cast<char>(fieldBytes.size() >> 8);
    bytes_ += fieldBytes;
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
                hours_.push_back({true, reading_.hoursOf(line)});
            } catch (const Error&) {
                // Told only when a record takes these hours.
                hours_.push_back({false, 0});
            }
        });
}

double CourseHours::readAgain(std::size_t entry) const
{
    const std::size_t index = lineIndex_[entry];
    const std::string_view line = lines_[index];
    return readingLine(reading_.fileName, index, line, [&] { return reading_.hoursOf(line); });
}

CourseLinesOfRecords::CourseLinesOfRecords(std::function<TextLines()> readLines, const CourseLineReading& reading,
                                           std::size_t keyBytes, CourseKeyOf keyOf, std::size_t recordsAtMost)
    : readLines_(std::move(readLines)), reading_(reading), keyBytes_(keyBytes), keyOf_(std::move(keyOf)),
      lines_(recordsAtMost)
{
    indexed_ = core_.handOver([this](Core) { courses_.emplace(readLines_(), reading_); });
}

char* CourseLinesOfRecords::nextKey()
{
    if (records_ == lines_.size())
        throw Error(messages::kTooManyRecordsForHours);
    if (blocks_.empty() || blocks_.back().count == kRecordKeysPerBlock) {
        if (!blocks_.empty())
            handOverBlock();
        Block& block = blocks_.emplace_back();
        block.first = records_;
        block.keys = std::make_unique_for_overwrite<char[]>(kRecordKeysPerBlock * keyBytes_);
    }
    Block& block = blocks_.back();
    ++records_;
    return block.keys.get() + block.count++ * keyBytes_;
}

void CourseLinesOfRecords::handOverBlock()
{
    lookups_.push_back(core_.handOver([this, &block = blocks_.back()](Core side) { lookUp(block, side); }));
}

// The keys are read and put as the index holds them first; then each
// lookup, which meets memory that is not in the caches, asks for its slot
// kLookAhead keys before it looks it up. The index is not changed while
// both sides read it.
void CourseLinesOfRecords::lookUp(Block& block, Core side)
{
    if (!courses_)
        return;  // the file could not be indexed: take() tells why
    const CourseHours& index = *courses_;
    IndexKeys& keys = sides_[side == Core::Caller ? 0 : 1];
    keys.bytes.clear();
    keys.ends.clear();
    for (std::size_t i = 0; i < block.count; ++i) {
        const std::string_view copied(block.keys.get() + i * keyBytes_, keyBytes_);
        keys.bytes += CourseHours::indexKey(keyOf_(copied, side), keys.key);
        keys.ends.push_back(static_cast<std::uint32_t>(keys.bytes.size()));
    }
    block.keys.reset();  // read: the copies are not needed any more
    walkLookingAhead(
        block.count, [&](std::size_t ahead) { index.prefetch(keys[ahead]); },
        [&](std::size_t i) { lines_.set(block.first + i, index.findKey(keys[i])); });
}

CourseHoursFound CourseLinesOfRecords::take()
{
    if (lookups_.size() < blocks_.size())
        handOverBlock();  // the last one, which no later block handed over
    core_.take(indexed_);
    for (const std::size_t lookup : lookups_)
        core_.takeHelping(lookup);
    lines_.resize(records_);
    return {std::move(*courses_), std::move(lines_)};
}

}  // namespace tt
