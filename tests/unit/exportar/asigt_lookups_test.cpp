// The lookups of the ASIGT builder: the first group and the first line of
// every key, the hours of a line as far as records have used them, the
// walks that look ahead and the reading on a second thread.
#include "exportar/asigt_lookups.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tt {
namespace {

std::string joined(const GroupData& group)
{
    return std::string(group.turno) + "|" + std::string(group.nivel) + "|" + std::string(group.curso) + "|" +
           std::string(group.grupo);
}

TEST(GroupIndex, TheFirstGroupOfEveryExactCodeWithItsFourTextsByName)
{
    const std::string longText(300, 'x');  // its length needs both bytes of the length
    GroupIndex groups;
    EXPECT_TRUE(groups.add("1A", {"M", "ESO", "1", "A"}));
    EXPECT_FALSE(groups.add("1A", {"T", "BACH", "2", "B"}));  // a later group of a code is not kept
    EXPECT_TRUE(groups.add("1a", {"T", "BACH", "2", "a"}));   // letter case tells codes apart
    EXPECT_TRUE(groups.add("", {"", "", "", ""}));
    EXPECT_TRUE(groups.add("LONG", {longText, "", longText, "Z"}));
    EXPECT_TRUE(groups.add("A LONGER CODE THAN SIXTEEN BYTES", {"N", "NIV", "3", "S"}));

    const struct {
        const char* code;
        std::string data;  // "" when there is no group
    } cases[] = {
        {"1A", "M|ESO|1|A"},
        {"1a", "T|BACH|2|a"},
        {"", "|||"},
        {"LONG", longText + "||" + longText + "|Z"},
        {"A LONGER CODE THAN SIXTEEN BYTES", "N|NIV|3|S"},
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
        groups.add("G" + std::to_string(i), {"M", "N" + std::to_string(i % 7), std::to_string(i), "L"});
    for (int i = 0; i < 5000; i += 499) {
        groups.prefetch("G" + std::to_string(i));
        const auto found = groups.find("G" + std::to_string(i));
        ASSERT_TRUE(found) << i;
        EXPECT_EQ(joined(*found), "M|N" + std::to_string(i % 7) + "|" + std::to_string(i) + "|L");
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

TEST(RecordCourseLines, TheLineOfEveryRecordOrNone)
{
    RecordCourseLines lines;
    lines.add(CourseLine{3});
    lines.add(std::nullopt);
    lines.add(CourseLine{0});
    lines.add(CourseLine{0xFFFFFFFE});  // the largest entry an index holds
    const std::optional<std::size_t> expected[] = {3, std::nullopt, 0, 0xFFFFFFFE, std::nullopt, std::nullopt};
    for (std::size_t record = 0; record < std::size(expected); ++record) {
        const auto line = lines.of(record);
        EXPECT_EQ(line ? std::optional<std::size_t>(line->entry) : std::nullopt, expected[record]) << record;
    }
    EXPECT_EQ(lines.size(), 4u);
}

// The file read and indexed on the second thread, and there the line of
// every key that the walk gives, in its order.
TEST(ReadCourseHoursInBackground, ReadsTheFileOnDiskAndFindsTheLineOfEveryRecord)
{
    testing::TempFolder folder;
    const std::string path =
        folder.write("cursos.txt", "\xEF\xBB\xBF" "1MAT,ESO,1,2\r\n1F\xC3\x8DS,ESO,1,3\r\n1MAT,ESO,1,4\r\n");  // UTF-8
    const CourseKey keys[] = {{"F\xCDS", "ESO", "1"}, {"MAT", "ESO", "2"}, {"MAT", "ESO", "1"}, {"F\xCDS", "ESO", "1"}};
    const RecordKeys walk = [&keys](const std::function<void(const CourseKey&)>& visit) {
        for (const CourseKey& key : keys)
            visit(key);
    };
    CourseHoursFound found = readCourseHoursInBackground([path] { return readListLines(path); }, kTestLines, walk).get();
    ASSERT_EQ(found.lines.size(), std::size(keys));
    const std::optional<double> hours[] = {3, std::nullopt, 2, 3};  // read as Windows-1252; the first line of a key
    for (std::size_t record = 0; record < std::size(keys); ++record) {
        const auto line = found.lines.of(record);
        EXPECT_EQ(line ? std::optional<double>(found.courses.lineHours(*line)) : std::nullopt, hours[record])
            << record;
        EXPECT_EQ(line.has_value(), found.courses.find(keys[record]).has_value()) << record;
    }
    EXPECT_EQ(found.courses.source().encoding, TextEncoding::Utf8);

    auto missing = readCourseHoursInBackground(
        [&folder] { return readListLines(folder.ruta() + "no-such-file.txt"); }, kTestLines, walk);
    EXPECT_THROW(missing.get(), Error);
}

}  // namespace
}  // namespace tt
