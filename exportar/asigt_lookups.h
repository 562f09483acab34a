#pragma once
// The lookups of the ASIGT builder and what keeps them fast in a large
// school: indexes built once that find the first match as a walk from the
// start would, entries kept small and together, walks that ask for the
// entries they will need a few items ahead, the subject-course file read
// and looked up on the second core, and the hours' bytes of a record
// copied from one written before from the same hours. What the table
// holds, and which key each record looks up, is decided in
// asignaturas_grupo.cpp; nothing here knows a column or a field.
#include "gepa/line_reading.h"
#include "lookup/first_index_map.h"
#include "lookup/look_ahead.h"
#include "platform/second_core.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

// The bytes that the first group added under every code (exact, letter
// case included) gives the fields of a record that holds it
// (RecordWriter::fieldBytes). The bytes lie together in one string and
// the index answers where they start: a lookup reaches one place of a few
// bytes, which in a large school still stays in the caches.
class GroupIndex {
public:
    void reserve(std::size_t groups);
    // Keeps the bytes unless the code has some already; answers whether it
    // kept them.
    bool add(std::string_view code, std::string_view fieldBytes);
    // The view stays valid while the index lives and nothing is added.
    std::optional<std::string_view> find(std::string_view code) const
    {
        const auto found = first_.find(code);
        if (!found)
            return std::nullopt;
        const std::size_t at = *found;
        const std::size_t length = static_cast<unsigned char>(bytes_[at]) |
                                   static_cast<std::size_t>(static_cast<unsigned char>(bytes_[at + 1])) << 8;
        return std::string_view(bytes_.data() + at + 2, length);  // within bytes_, as add put it there
    }
    void prefetch(std::string_view code) const { first_.prefetch(code); }
    std::size_t size() const { return first_.size(); }

private:
    FirstIndexMap first_;
    std::string bytes_;  // every group's bytes, each after its length in two bytes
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
// that a record reaches only one small entry at random.
class CourseHours {
public:
    CourseHours(TextLines lines, const CourseLineReading& reading);

    std::optional<CourseLine> find(const CourseKey& key) { return findKey(indexKey(key, key_)); }
    // A key as the index holds it, put together in a buffer of the
    // caller's, for a walk that asks for its slot (prefetch) a few keys
    // before it looks it up (findKey).
    static std::string_view indexKey(const CourseKey& key, LookupKey& buffer)
    {
        return buffer.of({key.casig, key.nivel, key.curso});
    }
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
        return hours.number ? hours.value : readAgain(line.entry);
    }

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
    std::string_view keyOf(std::string_view line) { return indexKey(reading_.keyOf(line), key_); }
    double readAgain(std::size_t entry) const;

    TextLines lines_;
    CourseLineReading reading_;
    LookupKey key_;
    FirstIndexMap first_;
    std::vector<std::size_t> lineIndex_;  // of every entry, in the file
    struct Hours {
        bool number;   // false when the hours are no number
        double value;  // none when they are not
    };
    std::vector<Hours> hours_;  // small, as it is reached at random
};

// The line of the key of every record, in record order.
class RecordCourseLines {
public:
    explicit RecordCourseLines(std::size_t records = 0) : entries_(records, kNone) {}
    void set(std::size_t record, std::optional<CourseLine> line)
    {
        entries_[record] = line ? static_cast<std::uint32_t>(line->entry) : kNone;
    }
    // None past the last record too.
    std::optional<CourseLine> of(std::size_t record) const
    {
        if (record >= entries_.size() || entries_[record] == kNone)
            return std::nullopt;
        return CourseLine{entries_[record]};
    }
    void resize(std::size_t records) { entries_.resize(records, kNone); }
    std::size_t size() const { return entries_.size(); }

private:
    // A mark above every entry: an index holds fewer entries than its file
    // has lines, and a file of four thousand million lines does not fit in
    // memory.
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    std::vector<std::uint32_t> entries_;  // small, as the walk reads it for every record
};

// What the lookups hand over: the subject-course file indexed, and there
// the line of every record.
struct CourseHoursFound {
    CourseHours courses;
    RecordCourseLines lines;
};

// The keys of this many records go to the second core at a time: handing a
// block over takes a lock once, a cost shared by all its lookups; the
// builder, once its records are made, looks up the blocks the second core
// has not begun, and waits at most for the one it is on.
inline constexpr std::size_t kRecordKeysPerBlock = 256;

// The key of a record from a copy of what it holds (bytes that the builder
// copies out of the record), read on the side given.
using CourseKeyOf = std::function<CourseKey(std::string_view copied, Core side)>;

// The line of every record's key, found on the second core: there the
// subject-course file, taken from readLines, is indexed first; then the
// keys of the records, which the builder copies out of them as it makes
// them, are read by keyOf and looked up, a block at a time. take() waits
// for the file indexed and the lines of every key, looking up meanwhile the
// newest blocks not begun; without a second thread, it does it all.
// readLines and what it reads must outlive the object.
class CourseLinesOfRecords {
public:
    // Every record's key is copied in keyBytes bytes.
    CourseLinesOfRecords(std::function<TextLines()> readLines, const CourseLineReading& reading,
                         std::size_t keyBytes, CourseKeyOf keyOf, std::size_t recordsAtMost);
    // Stops the lookups not begun and waits for the one under way, as a
    // builder that failed before take() leaves it.
    ~CourseLinesOfRecords() = default;
    CourseLinesOfRecords(const CourseLinesOfRecords&) = delete;
    CourseLinesOfRecords& operator=(const CourseLinesOfRecords&) = delete;

    // The next record, whose key `copy` copies to the keyBytes bytes at the
    // place it is given; at most recordsAtMost of them.
    template <class Copy>
    void add(const Copy& copy)
    {
        copy(nextKey());
    }
    // Throws what went wrong reading or indexing the file; once only.
    CourseHoursFound take();

private:
    // The copied keys of records [first, first + count), one after another.
    struct Block {
        std::size_t first = 0, count = 0;
        std::unique_ptr<char[]> keys;
    };
    // The keys of a block as the index holds them, put together by one side.
    struct IndexKeys {
        LookupKey key;
        std::string bytes;
        std::vector<std::uint32_t> ends;
        std::string_view operator[](std::size_t i) const
        {
            const std::size_t start = i == 0 ? 0 : ends[i - 1];
            return std::string_view(bytes).substr(start, ends[i] - start);
        }
    };
    // Where the next record's key goes.
    char* nextKey();
    void handOverBlock();
    void lookUp(Block& block, Core side);

    const std::function<TextLines()> readLines_;
    const CourseLineReading reading_;
    const std::size_t keyBytes_;
    const CourseKeyOf keyOf_;
    std::optional<CourseHours> courses_;  // set by the second core's first job
    RecordCourseLines lines_;             // each record's written by the job of its block
    std::size_t records_ = 0;
    std::deque<Block> blocks_;  // a deque: a block stays where it is as others are added
    std::array<IndexKeys, 2> sides_;  // by Core
    std::size_t indexed_ = 0;   // the job that indexes the file
    std::vector<std::size_t> lookups_;  // the job of every block handed over
    SecondCore core_;  // last: it stops before what its jobs use goes
};

// The bytes of the hours fields of the records written from the last few
// different hours: those bytes depend on nothing but the hours written, so
// a record given hours that one of those was given takes that record's
// bytes instead of having them made again. A school has few different
// hours.
class HoursWritten {
public:
    // Gives the record at `record`, being written, the fields' bytes of
    // `hours` (none: the hours a record without them takes): `copy` copies
    // those of an earlier record written from the same, else `write` makes
    // them.
    template <class Copy, class Write>
    void give(std::optional<double> hours, std::size_t record, const Copy& copy, const Write& write)
    {
        for (std::size_t i = 0; i < kept_; ++i)
            if (hours_[i] == hours)
                return copy(records_[i]);
        write();
        hours_[next_] = hours;
        records_[next_] = record;
        next_ = (next_ + 1) % kKept;
        kept_ = std::max(kept_, next_ == 0 ? kKept : next_);
    }

private:
    static constexpr std::size_t kKept = 16;
    std::array<std::optional<double>, kKept> hours_{};
    std::array<std::size_t, kKept> records_{};
    std::size_t kept_ = 0;  // how many places are filled
    std::size_t next_ = 0;  // the place the next hours take
};

}  // namespace tt
