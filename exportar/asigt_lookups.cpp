#include "exportar/asigt_lookups.h"

#include "gepa/line_detail.h"
#include "text/error.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>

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
    for (const std::string_view text : {data.turno, data.nivel, data.curso, data.grupo, data.fields})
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

namespace {
// The lines [begin, end) of the records' file.
struct LineRange {
    std::size_t begin, end;
};

// The last keys a side has asked for and not yet looked up, each in a
// buffer of its own.
struct KeysAhead {
    struct Pending {
        std::size_t at;
        std::string_view indexKey;
    };
    std::array<Pending, kLookAhead> pending{};
    std::array<LookupKey, kLookAhead> buffers;
};
}  // namespace

// What the two threads share. The lines not yet claimed are [front,
// back): the builder's thread claims from the front, the second thread
// from the back, each under the lock, so that every line is looked up
// once; each side writes only the lines it claimed.
struct CourseHoursInBackground::Shared {
    Shared(std::function<TextLines()> readLinesFn, const CourseLineReading& readingFn, RecordKeys keysFn)
        : readLines(std::move(readLinesFn)), reading(readingFn), keys(std::move(keysFn)), lines(keys.lines),
          back(keys.lines)
    {
    }

    // The second thread's work: the file indexed, then lookups from the back.
    void indexAndFindFromTheBack()
    {
        std::exception_ptr failed;
        try {
            CourseHours indexed(readLines(), reading);
            const std::lock_guard lock(mutex);
            courses.emplace(std::move(indexed));
        } catch (...) {
            failed = std::current_exception();
        }
        finishStage(failed, indexDone);
        if (failed)
            return;
        try {
            KeysAhead ahead;
            while (const auto range = claimFromTheBack())
                find(*range, ahead);
        } catch (...) {
            failed = std::current_exception();
        }
        finishStage(failed, backDone);
    }

    // Marks the stage done, and the failure if there is one, for the
    // builder's thread waiting on them.
    void finishStage(std::exception_ptr failed, bool& done)
    {
        {
            const std::lock_guard lock(mutex);
            if (failed && !failure)
                failure = std::move(failed);
            done = true;
        }
        changed.notify_all();
    }

    std::optional<LineRange> claimFromTheFront()
    {
        const std::lock_guard lock(mutex);
        if (front >= back)
            return std::nullopt;
        const LineRange range{front, std::min(back, front + kRecordLinesPerClaim)};
        front = range.end;
        return range;
    }
    std::optional<LineRange> claimFromTheBack()
    {
        const std::lock_guard lock(mutex);
        if (front >= back)
            return std::nullopt;
        const LineRange range{back - std::min(back - front, kRecordLinesPerClaim), back};
        back = range.begin;
        return range;
    }
    // Leaves nothing more to claim, for either side.
    void stopClaims()
    {
        const std::lock_guard lock(mutex);
        front = back;
    }

    // The lines of the records of the range. The keys come in no order:
    // each lookup meets memory that is not in the caches, so its slot is
    // asked for kLookAhead keys before it is looked up. That hashes every
    // key twice (some 7 M instructions more at the benchmark's scale 1),
    // yet the two sides end their lookups sooner: the builder's first walk
    // and the lookups together took ~13% less time in alternated runs. The
    // index is not changed while both sides read it.
    void find(LineRange range, KeysAhead& ahead)
    {
        const CourseHours& index = *courses;
        std::size_t visited = 0;
        const auto lookUp = [&](const KeysAhead::Pending& key) { lines.set(key.at, index.findKey(key.indexKey)); };
        keys.walk(range.begin, range.end, [&](std::size_t at, const CourseKey& key) {
            const std::size_t place = visited % kLookAhead;
            if (visited++ >= kLookAhead)
                lookUp(ahead.pending[place]);  // the key asked for kLookAhead keys ago
            ahead.pending[place] = {at, CourseHours::indexKey(key, ahead.buffers[place])};
            index.prefetch(ahead.pending[place].indexKey);
        });
        for (std::size_t done = visited > kLookAhead ? visited - kLookAhead : 0; done < visited; ++done)
            lookUp(ahead.pending[done % kLookAhead]);
    }

    // Waits until the stage is done; throws what failed on the second thread.
    void waitFor(const bool& done)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done; });
        if (failure)
            std::rethrow_exception(failure);
    }

    const std::function<TextLines()> readLines;
    const CourseLineReading reading;
    const RecordKeys keys;
    RecordCourseLines lines;  // each line written by the side that claimed it

    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex:
    std::optional<CourseHours> courses;  // set once indexed, then only read until take()
    std::exception_ptr failure;
    bool indexDone = false, backDone = false;
    std::size_t front = 0, back;
};

CourseHoursInBackground::CourseHoursInBackground(std::function<TextLines()> readLines,
                                                 const CourseLineReading& reading, RecordKeys keys)
    : shared_(std::make_unique<Shared>(std::move(readLines), reading, std::move(keys)))
{
    try {
        second_ = std::thread([shared = shared_.get()] { shared->indexAndFindFromTheBack(); });
    } catch (const std::system_error&) {
        // No second thread to be had: take() does its work.
    }
}

CourseHoursInBackground::~CourseHoursInBackground()
{
    if (!second_.joinable())
        return;
    shared_->stopClaims();
    second_.join();
}

CourseHoursFound CourseHoursInBackground::take()
{
    Shared& shared = *shared_;
    if (!second_.joinable())
        shared.indexAndFindFromTheBack();  // every line, from the back
    const auto joinSecond = [this] {
        if (second_.joinable())
            second_.join();
    };
    try {
        shared.waitFor(shared.indexDone);
        KeysAhead ahead;
        while (const auto range = shared.claimFromTheFront()) {
            shared.find(*range, ahead);
            foundHere_ += range->end - range->begin;
        }
        shared.waitFor(shared.backDone);
    } catch (...) {
        shared.stopClaims();
        joinSecond();
        throw;
    }
    joinSecond();
    shared.lines.keepRecordsOnly();
    return {std::move(*shared.courses), std::move(shared.lines)};
}

}  // namespace tt
