#pragma once
// The lookups of the ASIGT builder and what keeps them fast in a large
// school: indexes built once that find the first match as a walk from the
// start would, entries kept small and together, walks that ask for the
// entries they will need a few items ahead, and the subject-course file
// read on a second thread, which then finds there the line of the records
// from the keys the builder says they will hold, sharing those lookups
// with the builder's thread. What the table holds is decided in
// asignaturas_grupo.cpp; nothing here knows a column or a field.
#include "gepa/line_reading.h"
#include "lookup/first_index_map.h"
#include "lookup/look_ahead.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tt {

// A group's shift, level, course and letter, and the bytes that the four
// give the fields of a record that holds them (RecordWriter::fieldBytes).
struct GroupData {
    std::string_view turno, nivel, curso, grupo;
    std::string_view fields;
};

// The data of the first group added under every code (exact, letter case
// included). A group's texts lie together in one string and the
// index answers where they start: a lookup reaches one place of a few
// bytes, which in a large school still stays in the caches.
class GroupIndex {
public:
    void reserve(std::size_t groups);
    // Keeps the data unless the code has some already; answers whether it
    // kept it.
    bool add(std::string_view code, const GroupData& data);
    // The views stay valid while the index lives and nothing is added.
    std::optional<GroupData> find(std::string_view code) const
    {
        const auto found = first_.find(code);
        if (!found)
            return std::nullopt;
        std::size_t at = *found;
        GroupData data;
        data.turno = textAt(at);
        data.nivel = textAt(at);
        data.curso = textAt(at);
        data.grupo = textAt(at);
        data.fields = textAt(at);
        return data;
    }
    void prefetch(std::string_view code) const { first_.prefetch(code); }
    std::size_t size() const { return first_.size(); }

private:
    // The text at `at`, after which `at` points at the next one.
    std::string_view textAt(std::size_t& at) const
    {
        const std::size_t length = static_cast<unsigned char>(texts_[at]) |
                                   static_cast<std::size_t>(static_cast<unsigned char>(texts_[at + 1])) << 8;
        const std::string_view text(texts_.data() + at + 2, length);  // within texts_, as add put it there
        at += 2 + length;
        return text;
    }

    FirstIndexMap first_;
    std::string texts_;  // every group's texts, each after its length in two bytes
};

// A subject, level and course: the key of the hours.
struct CourseKey {
    std::string_view casig, nivel, curso;
};

// How the builder reads a line of the subject-course file.
struct CourseLineReading {
    std::string_view fileName;  // as the messages name the file
    bool (*isData)(std::string_view line);
    CourseKey (*keyOf)(std::string_view line);
    // Throws Error when the hours are no number.
    double (*hoursOf)(std::string_view line);
};

// The first line of a key, as CourseHours found it.
struct CourseLine {
    std::size_t entry;
};

// The first data line of every subject, level and course (exact, letter
// case included) and its hours, all read in one pass over the file, so
// that a record reaches only one small entry at random. Every record that
// takes the hours of one line stores the same value, so the value the
// first one stored is kept for the others.
class CourseHours {
public:
    CourseHours(TextLines lines, const CourseLineReading& reading);

    std::optional<CourseLine> find(const CourseKey& key) { return findKey(indexKey(key, key_)); }
    // A key as the index holds it, put together in a buffer of the
    // caller's (threads that share the index each bring their own), for a
    // walk that asks for its slot (prefetch) a few keys before it looks it
    // up (findKey).
    static std::string_view indexKey(const CourseKey& key, LookupKey& buffer) { return packed(buffer, key); }
    void prefetch(std::string_view indexKey) const { first_.prefetch(indexKey); }
    std::optional<CourseLine> findKey(std::string_view indexKey) const
    {
        const auto found = first_.find(indexKey);
        if (!found)
            return std::nullopt;
        return CourseLine{*found};
    }
    // The hours of the line; when they are no number, throws the Error of
    // reading them with the line as its detail.
    double lineHours(CourseLine line) const
    {
        const Hours& hours = hours_[line.entry];
        return hours.kind == Hours::Kind::FromLine ? hours.value : readAgain(line.entry);
    }
    // What the first record that took the line's hours stored, once noted.
    std::optional<double> storedHours(CourseLine line) const
    {
        const Hours& hours = hours_[line.entry];
        if (hours.kind != Hours::Kind::Stored)
            return std::nullopt;
        return hours.value;
    }
    void noteStored(CourseLine line, double hours) { hours_[line.entry] = {Hours::Kind::Stored, hours}; }

    // Asks for the hours of the line, for a walk that knows the line of a
    // record a few records ahead: they lie apart, one small entry at random.
    void prefetchHours(CourseLine line) const
    {
        __builtin_prefetch(&hours_[line.entry]);
        asm volatile("");  // kept from GCC 12.2, as FirstIndexMap::prefetchHash says
    }

    // How the file was saved, for the report.
    const TextSource& source() const { return lines_.source(); }
    std::size_t size() const { return first_.size(); }

private:
    // The one way a key becomes the index's key, for lookups and hashes alike.
    static std::string_view packed(LookupKey& buffer, const CourseKey& key)
    {
        return buffer.of({key.casig, key.nivel, key.curso});
    }
    std::string_view keyOf(std::string_view line) { return packed(key_, reading_.keyOf(line)); }
    double readAgain(std::size_t entry) const;

    TextLines lines_;
    CourseLineReading reading_;
    LookupKey key_;
    FirstIndexMap first_;
    std::vector<std::size_t> lineIndex_;  // of every entry, in the file
    struct Hours {
        enum class Kind : std::uint8_t { NoNumber, FromLine, Stored } kind;
        double value;  // none for NoNumber
    };
    std::vector<Hours> hours_;  // small, as it is reached at random
};

// The first line of every record's key, in record order. It is filled
// line by line of the file whose lines make the records, from either end,
// each line once; a line that makes no record keeps its mark and is
// dropped at the end (keepRecordsOnly), so that the walk of steps 3 and 4
// reads it record by record and asks for a record's hours a few records
// ahead.
class RecordCourseLines {
public:
    explicit RecordCourseLines(std::size_t lines = 0) : entries_(lines, kNoRecord) {}
    // The line of the key of the record that line `at` makes.
    void set(std::size_t at, std::optional<CourseLine> line)
    {
        entries_[at] = line ? static_cast<std::uint32_t>(line->entry) : kNone;
    }
    // Drops the lines that make no record: what stays is in record order.
    void keepRecordsOnly() { std::erase(entries_, kNoRecord); }
    // None past the last record too.
    std::optional<CourseLine> of(std::size_t record) const
    {
        if (record >= entries_.size() || entries_[record] >= kNoRecord)
            return std::nullopt;
        return CourseLine{entries_[record]};
    }
    std::size_t size() const { return entries_.size(); }

private:
    // Two marks above every entry: an index holds fewer entries than its
    // file has lines, and a file of four thousand million lines does not fit
    // in memory.
    static constexpr std::uint32_t kNoRecord = 0xFFFFFFFE;
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    std::vector<std::uint32_t> entries_;  // small, as the walk reads it for every record
};

// Called with a line that makes a record and the key of its hours.
using RecordKeyVisit = std::function<void(std::size_t line, const CourseKey& key)>;

// The lines that make the records and, for each, the key of its hours as
// the record will hold it. walk(begin, end, visit) visits in order the
// lines of [begin, end) that make a record; it is called from both threads
// at once, each line in one call: a range at a time, so that the call
// through std::function is made once a range.
struct RecordKeys {
    std::size_t lines = 0;
    std::function<void(std::size_t begin, std::size_t end, const RecordKeyVisit& visit)> walk;
};

// What the second thread hands over: the subject-course file indexed, and
// there the line of every record.
struct CourseHoursFound {
    CourseHours courses;
    RecordCourseLines lines;
};

// The lines of the records' file that one side of CourseHoursInBackground
// claims at a time. Each claim takes a lock once, some hundred nanoseconds,
// and the side that finds nothing left to claim waits for the other's last
// claim: a few hundred lookups, tens of microseconds, unless the system
// has taken the other's core meanwhile, which a smaller claim makes rarer.
inline constexpr std::size_t kRecordLinesPerClaim = 256;

// The subject-course file, taken from readLines and indexed on a second
// thread, which then finds there the line of the records' keys from the
// last line of the records' file back. The builder's thread, once it has
// made the records, finds them from the first line on (take): the two meet
// where they cross, and neither waits for the other longer than the few
// lookups the other is making. readLines, the keys and what they read must
// outlive the object.
class CourseHoursInBackground {
public:
    CourseHoursInBackground(std::function<TextLines()> readLines, const CourseLineReading& reading, RecordKeys keys);
    // Stops the second thread's lookups and waits for it, as a builder
    // that failed before take() leaves it.
    ~CourseHoursInBackground();
    CourseHoursInBackground(const CourseHoursInBackground&) = delete;
    CourseHoursInBackground& operator=(const CourseHoursInBackground&) = delete;

    // Waits for the file indexed, throwing what went wrong reading or
    // indexing it; finds the lines the second thread has not taken, waits
    // for those it has and hands all over. Once only.
    CourseHoursFound take();

    // How many lines the side that take() runs on looked up; for tests.
    std::size_t linesFoundHere() const { return foundHere_; }

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
    std::thread second_;
    std::size_t foundHere_ = 0;
};

}  // namespace tt
