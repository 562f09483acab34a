// The lookups of the ASIGT builder: the first group and the first line of
// every key, the hours of a line as far as records have used them, the
// walks that look ahead and the reading on a second thread, which shares
// the records' lookups with the builder's thread.
#include "exportar/asigt_lookups.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tt {
namespace {

std::string joined(const GroupData& group)
{
    return std::string(group.turno) + "|" + std::string(group.nivel) + "|" + std::string(group.curso) + "|" +
           std::string(group.grupo) + "|" + std::string(group.fields);
}

TEST(GroupIndex, TheFirstGroupOfEveryExactCodeWithItsTextsByName)
{
    const std::string longText(300, 'x');  // its length needs both bytes of the length
    GroupIndex groups;
    EXPECT_TRUE(groups.add("1A", {"M", "ESO", "1", "A", "MESO  1  A"}));
    EXPECT_FALSE(groups.add("1A", {"T", "BACH", "2", "B", "TBACH 2  B"}));  // a later group of a code is not kept
    EXPECT_TRUE(groups.add("1a", {"T", "BACH", "2", "a", "TBACH 2  a"}));   // letter case tells codes apart
    EXPECT_TRUE(groups.add("", {"", "", "", "", ""}));
    EXPECT_TRUE(groups.add("LONG", {longText, "", longText, "Z", longText}));
    EXPECT_TRUE(groups.add("A LONGER CODE THAN SIXTEEN BYTES", {"N", "NIV", "3", "S", "NNIV  3  S"}));

    const struct {
        const char* code;
        std::string data;  // "" when there is no group
    } cases[] = {
        {"1A", "M|ESO|1|A|MESO  1  A"},
        {"1a", "T|BACH|2|a|TBACH 2  a"},
        {"", "||||"},
        {"LONG", longText + "||" + longText + "|Z|" + longText},
        {"A LONGER CODE THAN SIXTEEN BYTES", "N|NIV|3|S|NNIV  3  S"},
        {"1B", ""},
        {"1A ", ""},
    };
    for (const auto& c : cases) {
        const auto found = groups.find(c.code);
        EXPECT_EQ(found ? joined(*found) : "", c.data) << "code «" << c.code << "»";
        EXPECT_EQ(found.has_value(), !c.data.empty()) << "code «" << c.code << "»";
    }
    EXPECT_EQ(groups.size(), 5u);
}

TEST(GroupIndex, ManyGroupsEachKeepTheirOwnTexts)
{
    GroupIndex groups;
    groups.reserve(10);  // a hint only: it grows beyond it
    for (int i = 0; i < 5000; ++i)
        groups.add("G" + std::to_string(i), {"M", "N" + std::to_string(i % 7), std::to_string(i), "L", ""});
    for (int i = 0; i < 5000; i += 499) {
        groups.prefetch("G" + std::to_string(i));
        const auto found = groups.find("G" + std::to_string(i));
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(joined(*found), "M|N" + std::to_string(i % 7) + "|" + std::to_string(i) + "|L|");
    }
}

// A small line format of its own: "<kind><subject>,<level>,<course>,<hours>",
// where kind "1" is data.
const CourseLineReading kTestLines = {
    "CURSOS.TXT",
    [](std::string_view line) { return !line.empty() && line[0] == '1'; },
    [](std::string_view line) {
        std::vector<std::string_view> parts;
        for (std::size_t start = 1;;) {
            const std::size_t comma = line.find(',', start);
            parts.push_back(line.substr(start, comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        parts.resize(4);
        return CourseKey{parts[0], parts[1], parts[2]};
    },
    [](std::string_view line) {
        const std::string_view hours = line.substr(line.rfind(',') + 1);
        if (hours.empty() || hours.find_first_not_of("0123456789.") != std::string_view::npos)
            throw Error("'" + std::string(hours) + "' no es un n\xFAmero");
        return std::stod(std::string(hours));
    },
};

CourseHours courseHoursOf(const std::vector<std::string_view>& lines)
{
    std::string bytes;
    for (const std::string_view line : lines)
        (bytes += line) += "\n";
    return CourseHours(splitListLines(bytes), kTestLines);
}

TEST(CourseHours, TheFirstDataLineOfEveryKeyAndItsHours)
{
    CourseHours courses = courseHoursOf({
        "0MAT,ESO,1,9",   // not data: takes no key
        "1MAT,ESO,1,3",
        "1MAT,ESO,1,5",   // a later line of the same key is never read
        "1MAT,ESO,1,xx",  // nor is one whose hours are no number
        "1mat,ESO,1,4",   // letter case tells keys apart
        "1MA,TESO,1,6",   // the same letters cut elsewhere are another key
        "1,,,2.5",
        "1LENGUA_EXTRANJERA,BACHILLERATO,2,7",
    });
    const struct {
        CourseKey key;
        double hours;  // 0: no line
    } cases[] = {
        {{"MAT", "ESO", "1"}, 3},
        {{"mat", "ESO", "1"}, 4},
        {{"MA", "TESO", "1"}, 6},
        {{"", "", ""}, 2.5},
        {{"LENGUA_EXTRANJERA", "BACHILLERATO", "2"}, 7},
        {{"MAT", "ESO", "2"}, 0},
        {{"MAT", "ES", "O1"}, 0},
    };
    for (const auto& c : cases) {
        const auto line = courses.find(c.key);
        const std::string name = std::string(c.key.casig) + "/" + std::string(c.key.nivel) + "/" +
                                 std::string(c.key.curso);
        ASSERT_EQ(line.has_value(), c.hours != 0) << name;
        if (line) {
            EXPECT_EQ(courses.lineHours(*line), c.hours) << name;
        }
    }
    EXPECT_EQ(courses.size(), 5u);
}

TEST(CourseHours, HoursThatAreNoNumberStopOnlyTheRecordThatTakesThemNamingTheirLine)
{
    CourseHours courses = courseHoursOf({"0HEADER", "1MAT,ESO,1,2", "1FIS,ESO,1,2h", "1FIS,ESO,1,3"});
    const auto good = courses.find({"MAT", "ESO", "1"});
    const auto bad = courses.find({"FIS", "ESO", "1"});
    ASSERT_TRUE(good && bad);
    EXPECT_EQ(courses.lineHours(*good), 2);
    try {
        courses.lineHours(*bad);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "'2h' no es un n\xFAmero");
        EXPECT_EQ(error.detail(), "CURSOS.TXT, l\xEDnea 3: \xAB" "1FIS,ESO,1,2h\xBB");
    }
}

TEST(CourseHours, WhatTheFirstRecordStoredIsKeptForEachLine)
{
    CourseHours courses = courseHoursOf({"1MAT,ESO,1,0.5", "1FIS,ESO,1,2"});
    const auto mat = courses.find({"MAT", "ESO", "1"});
    const auto fis = courses.find({"FIS", "ESO", "1"});
    ASSERT_TRUE(mat && fis);
    EXPECT_EQ(courses.storedHours(*mat), std::nullopt);
    courses.noteStored(*mat, 1);
    EXPECT_EQ(courses.storedHours(*mat), 1.0);
    EXPECT_EQ(courses.lineHours(*mat), 0.5);  // the line still says what it said
    EXPECT_EQ(courses.storedHours(*fis), std::nullopt);
    EXPECT_EQ(courses.lineHours(*fis), 2);
}

TEST(RecordCourseLines, TheLineOfEveryRecordOrNoneOnceTheLinesWithoutRecordAreDropped)
{
    RecordCourseLines lines(7);
    lines.set(5, CourseLine{0xFFFFFFFD});  // the largest entry an index holds; set out of order
    lines.set(0, CourseLine{3});
    lines.set(2, std::nullopt);
    lines.set(3, CourseLine{0});
    // Lines 1, 4 and 6 make no record.
    lines.keepRecordsOnly();
    const std::optional<std::size_t> expected[] = {3, std::nullopt, 0, 0xFFFFFFFD, std::nullopt, std::nullopt};
    for (std::size_t record = 0; record < std::size(expected); ++record) {
        const auto line = lines.of(record);
        EXPECT_EQ(line ? std::optional<std::size_t>(line->entry) : std::nullopt, expected[record]) << record;
    }
    EXPECT_EQ(lines.size(), 4u);
}

// The keys of a records' file of `lines` lines: every seventh line makes
// no record; the others take the key of a course line of their own, of
// one that CURSOS.TXT lacks, or a key of three lines that share it. Each
// call is counted by line, with the threads that made them.
class CountedRecordKeys {
public:
    explicit CountedRecordKeys(std::size_t lines) : calls_(lines), subjects_(lines)
    {
        for (std::size_t at = 0; at < lines; ++at)
            subjects_[at] = "S" + std::to_string(at % 5 == 0 ? at / 3 * 3 : at);
    }
    static bool makesRecord(std::size_t at) { return at % 7 != 3; }
    // The key of the line; none when it makes no record.
    std::optional<CourseKey> keyOf(std::size_t at) const
    {
        if (!makesRecord(at))
            return std::nullopt;
        return CourseKey{subjects_[at], at % 4 == 1 ? "BACH" : "ESO", "1"};
    }
    // The keys as the reading takes them, each line's visit counted.
    RecordKeys keys()
    {
        return {calls_.size(), [this](std::size_t begin, std::size_t end, const RecordKeyVisit& visit) {
                    for (std::size_t at = begin; at < end; ++at) {
                        calls_[at].fetch_add(1);
                        onCall(at);
                        if (const auto key = keyOf(at))
                            visit(at, *key);
                    }
                }};
    }
    std::size_t calls(std::size_t at) const { return calls_[at].load(); }
    std::size_t lines() const { return calls_.size(); }

    // Called on each lookup, from either thread.
    std::function<void(std::size_t at)> onCall = [](std::size_t) {};

private:
    std::vector<std::atomic<std::size_t>> calls_;
    std::vector<std::string> subjects_;
};

// The subject-course lines for CountedRecordKeys: a line for every record
// whose line number is even, with hours of its own, and before all of them
// a line that is not data.
std::string courseFileFor(std::size_t lines)
{
    std::string bytes = "0CABECERA\n";
    for (std::size_t at = 0; at < lines; at += 2)
        bytes += "1S" + std::to_string(at) + ",ESO,1," + std::to_string(at % 97 + 1) + "\n";
    return bytes;
}

// Every record's line as one thread finds it walking the keys in order.
std::vector<std::optional<double>> hoursOneByOne(CourseHours& courses, const CountedRecordKeys& keys)
{
    std::vector<std::optional<double>> hours;
    for (std::size_t at = 0; at < keys.lines(); ++at) {
        if (const auto key = keys.keyOf(at)) {
            const auto line = courses.find(*key);
            hours.push_back(line ? std::optional<double>(courses.lineHours(*line)) : std::nullopt);
        }
    }
    return hours;
}

std::vector<std::optional<double>> hoursOfRecords(CourseHoursFound& found)
{
    std::vector<std::optional<double>> hours;
    for (std::size_t record = 0; record < found.lines.size(); ++record) {
        const auto line = found.lines.of(record);
        hours.push_back(line ? std::optional<double>(found.courses.lineHours(*line)) : std::nullopt);
    }
    return hours;
}

// Both threads look lines up, each line once, and every record gets the
// line one thread walking in order finds, whatever the records' file's size.
TEST(CourseHoursInBackground, EveryRecordGetsItsLineLookedUpOnceWhicheverSideFindsIt)
{
    constexpr std::size_t claim = kRecordLinesPerClaim;
    // Keys fewer than a walk asks for ahead, exactly as many (9 lines make 8
    // records) and more; claims whole and cut.
    for (const std::size_t lines : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{9},
                                    std::size_t{10}, claim - 1, claim, claim + 1, 2 * claim + 1, 20 * claim + 17,
                                    std::size_t{25000}}) {
        CountedRecordKeys keys(lines);
        const std::string file = courseFileFor(lines);
        CourseHoursInBackground reading([&file] { return splitListLines(file); }, kTestLines, keys.keys());
        CourseHoursFound found = reading.take();

        CourseHours alone(splitListLines(file), kTestLines);
        EXPECT_EQ(hoursOfRecords(found), hoursOneByOne(alone, keys)) << lines << " lines";
        std::size_t calledOnce = 0;
        for (std::size_t at = 0; at < lines; ++at)
            calledOnce += keys.calls(at) == 1;
        EXPECT_EQ(calledOnce, lines) << lines << " lines";
        EXPECT_LE(reading.linesFoundHere(), lines);
    }
}

// Each side, held at its first lookup until the other has made one, leaves
// the other the lines past its first claim: both take part, and they meet
// without a line lost or taken twice.
TEST(CourseHoursInBackground, TheTwoSidesMeetWhereTheyCross)
{
    const std::size_t lines = 3 * kRecordLinesPerClaim + 100;
    CountedRecordKeys keys(lines);
    const std::thread::id builder = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t builderLines = 0, secondThreadLines = 0;
    keys.onCall = [&](std::size_t) {
        std::unique_lock lock(mutex);
        const bool onBuilder = std::this_thread::get_id() == builder;
        ++(onBuilder ? builderLines : secondThreadLines);
        changed.notify_all();
        changed.wait(lock, [&] { return (onBuilder ? secondThreadLines : builderLines) > 0; });
    };
    const std::string file = courseFileFor(lines);
    CourseHoursInBackground reading([&file] { return splitListLines(file); }, kTestLines, keys.keys());
    CourseHoursFound found = reading.take();

    EXPECT_GT(builderLines, 0u);
    EXPECT_GT(secondThreadLines, 0u);
    EXPECT_EQ(reading.linesFoundHere(), builderLines);
    EXPECT_EQ(reading.linesFoundHere() + secondThreadLines, lines);
    EXPECT_EQ(keys.calls(0), 1u);
    EXPECT_EQ(keys.calls(lines - 1), 1u);
    CourseHours alone(splitListLines(file), kTestLines);
    EXPECT_EQ(hoursOfRecords(found), hoursOneByOne(alone, keys));
}

// When the second thread is done before the builder asks, the builder
// finds every line waiting and looks none up.
TEST(CourseHoursInBackground, AllFoundAheadWhenTheSecondThreadIsFirst)
{
    const std::size_t lines = 5000;
    CountedRecordKeys keys(lines);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t lookedUp = 0;
    keys.onCall = [&](std::size_t) {
        const std::lock_guard lock(mutex);
        ++lookedUp;
        changed.notify_all();
    };
    const std::string file = courseFileFor(lines);
    CourseHoursInBackground reading([&file] { return splitListLines(file); }, kTestLines, keys.keys());
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return lookedUp == lines; });
    }
    CourseHoursFound found = reading.take();
    EXPECT_EQ(reading.linesFoundHere(), 0u);
    EXPECT_EQ(found.lines.size(), lines - (lines + 3) / 7);
}

// The file read and indexed on the second thread, and there the line of
// every key: read from disk as any encoding it was saved in.
TEST(CourseHoursInBackground, ReadsTheFileOnDiskAndFindsTheLineOfEveryRecord)
{
    testing::TempFolder folder;
    const std::string path =
        folder.write("cursos.txt", "\xEF\xBB\xBF" "1MAT,ESO,1,2\r\n1F\xC3\x8DS,ESO,1,3\r\n1MAT,ESO,1,4\r\n");  // UTF-8
    const std::optional<CourseKey> keys[] = {
        CourseKey{"F\xCDS", "ESO", "1"}, std::nullopt, CourseKey{"MAT", "ESO", "2"}, CourseKey{"MAT", "ESO", "1"},
        CourseKey{"F\xCDS", "ESO", "1"}};
    CourseHoursInBackground reading([path] { return readListLines(path); }, kTestLines,
                                    {std::size(keys), [&keys](std::size_t begin, std::size_t end, const RecordKeyVisit& visit) {
                                         for (std::size_t at = begin; at < end; ++at) {
                                             if (keys[at])
                                                 visit(at, *keys[at]);
                                         }
                                     }});
    CourseHoursFound found = reading.take();
    const std::optional<double> hours[] = {3, std::nullopt, 2, 3};  // read as Windows-1252; the first line of a key
    ASSERT_EQ(found.lines.size(), std::size(hours));
    for (std::size_t record = 0; record < std::size(hours); ++record) {
        const auto line = found.lines.of(record);
        EXPECT_EQ(line ? std::optional<double>(found.courses.lineHours(*line)) : std::nullopt, hours[record])
            << record;
    }
    EXPECT_EQ(found.courses.source().encoding, TextEncoding::Utf8);
}

// A file that cannot be read tells it at take(), as reading it there
// would have, and no record's key is looked up; a builder that fails
// before take() leaves without waiting for lookups it no longer needs.
TEST(CourseHoursInBackground, AFileThatFailsTellsItAtTakeAndAnUntakenReadingStops)
{
    testing::TempFolder folder;
    CountedRecordKeys keys(3000);
    {
        CourseHoursInBackground missing([&folder] { return readListLines(folder.withSeparator() + "no-such-file.txt"); },
                                        kTestLines, keys.keys());
        try {
            missing.take();
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("no-such-file.txt"), std::string::npos) << error.what();
        }
    }
    for (std::size_t at = 0; at < keys.lines(); ++at)
        ASSERT_EQ(keys.calls(at), 0u) << at;

    const std::string file = courseFileFor(keys.lines());
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    keys.onCall = [&](std::size_t) {
        const std::lock_guard lock(mutex);
        started = true;
        changed.notify_all();
    };
    {
        CourseHoursInBackground untaken([&file] { return splitListLines(file); }, kTestLines, keys.keys());
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
    }
    for (std::size_t at = 0; at < keys.lines(); ++at)
        ASSERT_LE(keys.calls(at), 1u) << at;
}

}  // namespace
}  // namespace tt
