// The table a build replaces, as the build sees it through the lock it
// holds: read whole, and told the same as the new one a block at a time,
// by the store that writes and by the one that only checks.
#include "dbase/check_only_table_store.h"
#include "dbase/dbf_table_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/table_files.h"

namespace tt {
namespace {

const std::vector<FieldDef> kFields = {{"ABREV", FieldKind::String, 10}, {"HORAS", FieldKind::Float}};

void fill(Table& table, const std::vector<std::string>& codes)
{
    for (const std::string& code : codes) {
        table.append();
        table.setString(table.hasField("ABREV") ? "ABREV" : "CODIGO", code);  // the code, whatever its name
        table.setFloat("HORAS", 2.5);
        table.post();
    }
}

class ReplacedTableTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    DbfTableStore store{folder.path()};
    CheckOnlyTableStore checking{store};

    void writeOld(const std::vector<FieldDef>& fields, const std::vector<std::string>& codes)
    {
        auto built = store.buildTable("PROFT", fields);
        fill(built->table(), codes);
        built->commit();
    }
};

TEST_F(ReplacedTableTest, NoneWithoutAnOldTable)
{
    for (TableStore* through : {static_cast<TableStore*>(&store), static_cast<TableStore*>(&checking)}) {
        auto built = through->buildTable("PROFT", kFields);
        fill(built->table(), {"P1"});
        EXPECT_EQ(built->replacedTable(), nullptr);
        EXPECT_FALSE(built->replacesSameTable());
    }
}

TEST_F(ReplacedTableTest, TheSameRecordsAreToldApartFromAnyDifference)
{
    const std::vector<std::string> codes = {"P1", "P2", "P3"};
    const std::vector<FieldDef> renamed = {{"CODIGO", FieldKind::String, 10}, {"HORAS", FieldKind::Float}};
    struct Case {
        const char* what;
        std::vector<FieldDef> oldFields;
        std::vector<std::string> oldCodes;
        bool same;
    };
    const Case cases[] = {
        {"the same", kFields, codes, true},
        {"one value", kFields, {"P1", "P2", "P4"}, false},
        {"one record more", kFields, {"P1", "P2", "P3", "P4"}, false},
        {"one record less", kFields, {"P1", "P2"}, false},
        {"another field name, the same bytes", renamed, codes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeOld(c.oldFields, c.oldCodes);
        for (TableStore* through : {static_cast<TableStore*>(&store), static_cast<TableStore*>(&checking)}) {
            auto built = through->buildTable("PROFT", kFields);
            fill(built->table(), codes);
            EXPECT_EQ(built->replacesSameTable(), c.same);
            const auto old = built->replacedTable();
            ASSERT_NE(old, nullptr);
            EXPECT_EQ(old->recordCount(), c.oldCodes.size());
            EXPECT_EQ(old->recordLayout() == built->table().recordLayout(), c.oldFields[0].name == "ABREV");
        }
    }
}

// Codes enough for records of over a megabyte: a table that large is
// compared where the system keeps the file, a smaller one read a block at
// a time.
std::vector<std::string> manyCodes()
{
    std::vector<std::string> codes;
    for (int i = 0; i < 60000; ++i)
        codes.push_back("P" + std::to_string(i));
    return codes;
}

TEST_F(ReplacedTableTest, OnlyTheDateOfChangeIsLeftOutOfTheSameFile)
{
    const std::size_t firstRecord = 32 + 32 * kFields.size() + 1;  // after the header and its end mark
    const auto patched = [](std::size_t at, char to) {
        return [at, to](std::string bytes) { return bytes.replace(at, 1, 1, to); };
    };
    struct Case {
        const char* what;
        std::function<std::string(std::string)> change;
        bool same;
    };
    const Case cases[] = {
        {"another day, month and year", [](std::string bytes) { return bytes.replace(1, 3, "\x01\x02\x03"); }, true},
        {"the version byte", patched(0, '\x83'), false},
        {"a byte after the date in the header", patched(29, '\x57'), false},
        {"a byte of the first record", patched(firstRecord + 1, 'X'), false},
        {"a byte of the last record", [](std::string bytes) { return bytes.replace(bytes.size() - 2, 1, "X"); }, false},
        {"without its end mark", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }, false},
        {"another end mark", [](std::string bytes) { return bytes.replace(bytes.size() - 1, 1, " "); }, false},
        {"a byte after its end mark", [](std::string bytes) { return bytes + "\x1A"; }, false},
    };
    for (const auto& [size, codes] : {std::pair{"small", std::vector<std::string>{"P1", "P2", "P3"}},
                                      std::pair{"over a megabyte", manyCodes()}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(size) + ": " + c.what);
            writeOld(kFields, codes);
            const std::string path = folder.file("PROFT.DBF");
            testing::writeBytes(path, c.change(testing::readBytes(path)));
            for (TableStore* through : {static_cast<TableStore*>(&store), static_cast<TableStore*>(&checking)}) {
                auto built = through->buildTable("PROFT", kFields);
                fill(built->table(), codes);
                EXPECT_EQ(built->replacesSameTable(), c.same);
            }
        }
    }
}

TEST_F(ReplacedTableTest, ALargeTableIsToldTheSameWhileItIsWritten)
{
    // Compared on another thread as it is staged.
    const std::vector<std::string> codes = manyCodes();
    std::vector<std::string> lastChanged = codes;
    lastChanged.back() = "X";
    for (const auto& [old, same] : {std::pair{codes, true}, std::pair{lastChanged, false}}) {
        writeOld(kFields, old);
        auto built = store.buildTable("PROFT", kFields);
        fill(built->table(), codes);
        EXPECT_EQ(built->replacesSameTable(), same);
        built->commit();
        EXPECT_EQ(store.open("PROFT", Access::ReadOnly, Sharing::Shared)->recordCount(), codes.size());
    }
}

TEST_F(ReplacedTableTest, AnOldFileThatIsNoTable)
{
    testing::writeBytes(folder.file("PROFT.DBF"), "old table PROFT");
    auto built = store.buildTable("PROFT", kFields);
    fill(built->table(), {"P1"});
    EXPECT_FALSE(built->replacesSameTable());
    EXPECT_NE(testing::errorText([&] { built->replacedTable(); }).find("PROFT"), std::string::npos);
    built->commit();
    EXPECT_EQ(built->replacedTable(), nullptr) << "once committed, it replaces nothing";
}

TEST_F(ReplacedTableTest, PlacesOfARecordAreVisitedAgain)
{
    writeOld(kFields, {"P1", "P2", "P3"});
    const auto table = store.open("PROFT", Access::ReadOnly, Sharing::Shared);
    table->next();
    const std::size_t second = table->position();
    const std::string image(table->recordImage());
    table->next();
    EXPECT_EQ(table->getString("ABREV"), "P3");
    table->moveTo(second);
    EXPECT_EQ(table->getString("ABREV"), "P2");
    EXPECT_EQ(table->recordImage(), image);
    EXPECT_EQ(image.substr(0, 10), "P2        ") << "the values, without the deletion flag";
    EXPECT_NE(testing::errorText([&] { table->moveTo(3); }).find("PROFT"), std::string::npos);
}

}  // namespace
}  // namespace tt
