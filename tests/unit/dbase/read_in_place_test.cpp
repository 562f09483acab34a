// A large table opened for reading is used where the file lies rather than
// copied: it must read exactly as the same file read into memory does,
// however the file was written or damaged, keep its texts valid while it
// is open, and leave the file free once it is closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dbase/dbf_table_store.h"
#include "dbase/record_reader.h"
#include "platform/disk_file.h"
#include "support/table_files.h"

namespace tt {
namespace {

using testing::errorText;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Above the size from which a table opened for reading is used in place.
constexpr std::size_t kRecords = 40000;

std::string nameOf(std::size_t record)
{
    return "NOMBRE " + std::to_string(record);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class TablesReadInPlace : public ::testing::Test {
protected:
    TempFolder folder;
    DbfTableStore store{folder.path()};
    std::string path = folder.file("GRANDE.DBF");

    void SetUp() override
    {
        auto built = store.buildTable("GRANDE", {{"NOMBRE", FieldKind::String, 24}, {"HORAS", FieldKind::Integer}});
        for (std::size_t record = 0; record < kRecords; ++record) {
            built->table().append();
            built->table().setString("NOMBRE", nameOf(record));
            built->table().setFloat("HORAS", static_cast<double>(record % 40));
            built->table().post();
        }
        built->commit();
        ASSERT_GT(readBytes(path).size(), std::size_t{1} << 20);
    }

    // Every record's image, the count and where the last name is found.
    std::vector<std::string> read(Access access)
    {
        auto table = store.open("GRANDE", access, Sharing::Exclusive);
        std::vector<std::string> seen{std::to_string(table->recordCount())};
        for (table->first(); !table->atEnd(); table->next())
            seen.emplace_back(table->recordImage());
        seen.push_back(table->locate("NOMBRE", nameOf(kRecords - 1)) ? std::to_string(table->position()) : "-");
        return seen;
    }
};

TEST_F(TablesReadInPlace, ReadsAsTheSameFileReadIntoMemory)
{
    const std::string written = readBytes(path);
    const auto word = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(written[at]) |
                                        static_cast<unsigned char>(written[at + 1]) << 8);
    };
    const std::size_t header = word(8), recordLength = word(10);
    const struct {
        const char* what;
        std::function<void(std::string&)> change;
        std::size_t records;
    } cases[] = {
        {"as written", [](std::string&) {}, kRecords},
        {"a deleted record", [&](std::string& b) { b[header + recordLength * 7] = '*'; }, kRecords - 1},
        {"count far too large", [](std::string& b) { put32(b, 4, 0xFFFFFFFF); }, kRecords},
        {"count smaller than the records", [](std::string& b) { put32(b, 4, kRecords - 3); }, kRecords - 3},
        {"last record cut", [&](std::string& b) { b.resize(b.size() - 1 - recordLength / 2); }, kRecords - 1},
        {"bytes after the end byte", [](std::string& b) { b += std::string(5000, 'x'); }, kRecords},
    };
    for (const auto& c : cases) {
        std::string bytes = written;
        c.change(bytes);
        writeBytes(path, bytes);
        const std::vector<std::string> inPlace = read(Access::ReadOnly);
        EXPECT_EQ(inPlace.front(), std::to_string(c.records)) << c.what;
        EXPECT_EQ(inPlace, read(Access::ReadWrite)) << c.what;
        EXPECT_EQ(readBytes(path), bytes) << c.what << ": reading changed the file";
    }
}

TEST_F(TablesReadInPlace, TextsStayWhileOpenAndTheFileIsFreeOnceClosed)
{
    auto table = store.open("GRANDE", Access::ReadOnly, Sharing::Exclusive);
    EXPECT_NE(errorText([&] { store.open("GRANDE", Access::ReadOnly, Sharing::Shared); }).find("en uso"),
              std::string::npos);

    const RecordReader fields(*table, {"NOMBRE", "HORAS"});
    std::vector<std::string_view> names;
    std::string_view texts[2];
    for (table->first(); !table->atEnd(); table->next()) {
        ASSERT_TRUE(fields.getTexts(texts));
        names.push_back(texts[0]);
    }
    ASSERT_EQ(names.size(), kRecords);
    for (std::size_t record = 0; record < kRecords; record += 997)
        EXPECT_EQ(names[record], nameOf(record));
    EXPECT_EQ(names.back(), nameOf(kRecords - 1));

    table->close();
    EXPECT_NE(errorText([&] { table->first(); }).find("GRANDE"), std::string::npos);
    // Never counted while open, the records are no longer there to count.
    EXPECT_NE(errorText([&] { table->recordCount(); }).find("cerrada"), std::string::npos);
    // Neither the lock nor the mapping holds the file any longer: it can be
    // opened for exclusive use, replaced and deleted.
    store.open("GRANDE", Access::ReadWrite, Sharing::Exclusive)->close();
    writeBytes(folder.file("OTRA.DBF"), readBytes(path));
    std::string failure;
    EXPECT_TRUE(replaceFile(folder.file("OTRA.DBF"), path, failure)) << failure;
    EXPECT_TRUE(removeFile(path));
}

}  // namespace
}  // namespace tt
