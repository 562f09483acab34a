// The lookups of the ASIGT builder: the first group and the first line of
// every key, the hours of a line, the lines of the records' keys found on
// the second core (or by the builder alone), and the hours' bytes given
// again to records of the same hours.
#include "exportar/asigt_lookups.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "support/second_core_modes.h"
#include "support/table_files.h"

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tt {
namespace {

TEST(GroupIndex, TheBytesOfTheFirstGroupOfEveryExactCode)
{
    const std::string longBytes(300, 'x');  // its length needs both bytes of the length
    GroupIndex groups;
    EXPECT_TRUE(groups.add("1A", "MESO  1  A"));
    EXPECT_FALSE(groups.add("1A", "TBACH 2  B"));  // a later group of a code is not kept
    EXPECT_TRUE(groups.add("1a", "TBACH 2  a"));   // letter case tells codes apart
    EXPECT_TRUE(groups.add("", ""));
    EXPECT_TRUE(groups.add("LONG", longBytes));
    EXPECT_TRUE(groups.add("A LONGER CODE THAN SIXTEEN BYTES", "NNIV  3  S"));

    const struct {
        const char* code;
        std::optional<std::string> bytes;
    } cases[] = {
        {"1A", "MESO  1  A"},
        {"1a", "TBACH 2  a"},
        {"", ""},
        {"LONG", longBytes},
        {"A LONGER CODE THAN SIXTEEN BYTES", "NNIV  3  S"},
        {"1B", std::nullopt},
        {"1A ", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = groups.find(c.code);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.bytes) << "code «" << c.code << "»";
    }
    EXPECT_EQ(groups.size(), 5u);
}

TEST(GroupIndex, ManyGroupsEachKeepTheirOwnBytes)
{
    GroupIndex groups;
    groups.reserve(10);  // a hint only: it grows beyond it
    for (int i = 0; i < 5000; ++i)
        groups.add("G" + std::to_string(i), "MN" + std::to_string(i % 7) + "|" + std::to_string(i));
    for (int i = 0; i < 5000; i += 499) {
        groups.prefetch("G" + std::to_string(i));
        const auto found = groups.find("G" + std::to_string(i));
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(*found, "MN" + std::to_string(i % 7) + "|" + std::to_string(i));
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

// A record's line set out of order, or none; a record never set has none.
TEST(RecordCourseLines, TheLineOfEveryRecordOrNone)
{
    RecordCourseLines lines(6);
    lines.set(4, CourseLine{0xFFFFFFFE});  // the largest entry an index holds
    lines.set(0, CourseLine{3});
    lines.set(2, std::nullopt);
    lines.set(3, CourseLine{0});
    lines.resize(5);
    const std::optional<std::size_t> expected[] = {3, std::nullopt, std::nullopt, 0, 0xFFFFFFFE, std::nullopt};
    for (std::size_t record = 0; record < std::size(expected); ++record) {
        const auto line = lines.of(record);
        EXPECT_EQ(line ? std::optional<std::size_t>(line->entry) : std::nullopt, expected[record]) << record;
    }
    EXPECT_EQ(lines.size(), 5u);
}

// The key of record r for the tests below: subjects of their own, of a
// line that CURSOS.TXT lacks, or of three records that share them.
CourseKey keyOfRecord(std::size_t record, std::vector<std::string>& subjects)
{
    subjects.push_back("S" + std::to_string(record % 5 == 0 ? record / 3 * 3 : record));
    return CourseKey{subjects.back(), record % 4 == 1 ? "BACH" : "ESO", "1"};
}

// The subject-course lines for keyOfRecord: a line for every record
// number that is even, with hours of its own, and before all of them a
// line that is not data.
std::string courseFileFor(std::size_t records)
{
    std::string bytes = "0CABECERA\n";
    for (std::size_t record = 0; record < records; record += 2)
        bytes += "1S" + std::to_string(record) + ",ESO,1," + std::to_string(record % 97 + 1) + "\n";
    return bytes;
}

std::vector<std::optional<double>> hoursOfRecords(const CourseHoursFound& found)
{
    std::vector<std::optional<double>> hours;
    for (std::size_t record = 0; record < found.lines.size(); ++record) {
        const auto line = found.lines.of(record);
        hours.push_back(line ? std::optional<double>(found.courses.lineHours(*line)) : std::nullopt);
    }
    return hours;
}

// Keys copied out of the records as fields of fixed widths, padded with
// blanks, and read back from such copies.
constexpr std::size_t kKeyWidths[] = {20, 5, 3};
constexpr std::size_t kKeyBytes = 28;
void addKey(CourseLinesOfRecords& lookups, const CourseKey& key)
{
    lookups.add([&](char* to) {
        std::string copy;
        for (std::size_t i = 0; const std::string_view part : {key.casig, key.nivel, key.curso})
            copy += std::string(part) + std::string(kKeyWidths[i++] - part.size(), ' ');
        copy.copy(to, kKeyBytes);
    });
}
CourseKey keyOfCopy(std::string_view copied, Core)
{
    std::array<std::string_view, 3> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = copied.substr(0, copied.substr(0, kKeyWidths[i]).find_last_not_of(' ') + 1);
        copied.remove_prefix(kKeyWidths[i]);
    }
    return {parts[0], parts[1], parts[2]};
}

class CourseLinesOfRecordsTest : public testing::WithAndWithoutSecondCore {};
TT_WITH_AND_WITHOUT_SECOND_CORE(CourseLinesOfRecordsTest);

// Every record gets the line that one walk looking each key up in turn
// finds, whatever the number of records: fewer than a walk asks for ahead,
// blocks whole and cut, and many blocks for both sides.
TEST_P(CourseLinesOfRecordsTest, EveryRecordGetsTheLineOfItsKey)
{
    constexpr std::size_t block = kRecordKeysPerBlock;
    for (const std::size_t records : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{9}, block - 1,
                                      block, block + 1, 2 * block + 1, 20 * block + 17, std::size_t{25000}}) {
        const std::string file = courseFileFor(records);
        CourseLinesOfRecords lookups([&file] { return splitListLines(file); }, kTestLines, kKeyBytes, keyOfCopy, records + 3);
        CourseHours alone(splitListLines(file), kTestLines);
        std::vector<std::optional<double>> expected;
        std::vector<std::string> subjects;
        subjects.reserve(records);  // the keys' views stay valid
        for (std::size_t record = 0; record < records; ++record) {
            const CourseKey key = keyOfRecord(record, subjects);
            addKey(lookups, key);
            const auto line = alone.find(key);
            expected.push_back(line ? std::optional<double>(alone.lineHours(*line)) : std::nullopt);
        }
        const CourseHoursFound found = lookups.take();
        EXPECT_EQ(hoursOfRecords(found), expected) << records << " records";
        EXPECT_EQ(found.lines.size(), records);
    }
}

// The file read and indexed on the second core, and there the line of
// every key: read from disk as any encoding it was saved in.
TEST_P(CourseLinesOfRecordsTest, ReadsTheFileOnDiskAndFindsTheLineOfEveryRecord)
{
    testing::TempFolder folder;
    const std::string path =
        folder.write("cursos.txt", "\xEF\xBB\xBF" "1MAT,ESO,1,2\r\n1F\xC3\x8DS,ESO,1,3\r\n1MAT,ESO,1,4\r\n");  // UTF-8
    CourseLinesOfRecords lookups([path] { return readListLines(path); }, kTestLines, kKeyBytes, keyOfCopy, 4);
    for (const CourseKey& key : {CourseKey{"F\xCDS", "ESO", "1"}, CourseKey{"MAT", "ESO", "2"},
                                 CourseKey{"MAT", "ESO", "1"}, CourseKey{"F\xCDS", "ESO", "1"}})
        addKey(lookups, key);
    const CourseHoursFound found = lookups.take();
    // Read as Windows-1252; the first line of a key.
    EXPECT_EQ(hoursOfRecords(found), (std::vector<std::optional<double>>{3, std::nullopt, 2, 3}));
    EXPECT_EQ(found.courses.source().encoding, TextEncoding::Utf8);
}

// A file that cannot be read tells it at take(), as reading it there
// would have, whatever keys were given; one that a builder never takes
// because it failed before leaves without harm.
TEST_P(CourseLinesOfRecordsTest, AFileThatFailsTellsItAtTakeAndAnUntakenOneStops)
{
    testing::TempFolder folder;
    std::vector<std::string> subjects;
    subjects.reserve(3000);
    {
        CourseLinesOfRecords missing([&folder] { return readListLines(folder.withSeparator() + "no-such-file.txt"); },
                                     kTestLines, kKeyBytes, keyOfCopy, 3000);
        for (std::size_t record = 0; record < 3000; ++record)
            addKey(missing, keyOfRecord(record, subjects));
        const std::string error = testing::errorText([&] { missing.take(); });
        EXPECT_NE(error.find("no-such-file.txt"), std::string::npos) << error;
    }
    const std::string file = courseFileFor(3000);
    subjects.clear();
    CourseLinesOfRecords untaken([&file] { return splitListLines(file); }, kTestLines, kKeyBytes, keyOfCopy, 3000);
    for (std::size_t record = 0; record < 3000; ++record)
        addKey(untaken, keyOfRecord(record, subjects));
}

// Hours given again take the bytes of the last record given the same,
// among the last few different hours; the hours of records without them
// are hours of their own.
TEST(HoursWritten, AgainTheRecordOfTheSameHoursElseWritten)
{
    HoursWritten written;
    std::vector<std::string> done;
    const auto give = [&](std::optional<double> hours, std::size_t record) {
        written.give(
            hours, record, [&](std::size_t earlier) { done.push_back("copy " + std::to_string(earlier)); },
            [&] { done.push_back("write"); });
    };
    give(2.5, 0);
    give(2.5, 1);
    give(std::nullopt, 2);
    give(1, 3);
    give(std::nullopt, 4);
    give(2.5, 5);
    EXPECT_EQ(done, (std::vector<std::string>{"write", "copy 0", "write", "write", "copy 2", "copy 0"}));
    // More different hours than are kept: the oldest are written again.
    done.clear();
    for (int hours = 10; hours < 40; ++hours)
        give(hours, 100 + static_cast<std::size_t>(hours));
    give(39, 200);
    give(2.5, 201);
    EXPECT_EQ(done.size(), 32u);
    EXPECT_EQ(done[30], "copy 139");
    EXPECT_EQ(done[31], "write");
}

}  // namespace
}  // namespace tt
