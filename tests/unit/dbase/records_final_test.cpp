// Records told final while the table is still being built: a large
// table's staged file is written ahead, and holds exactly what writing it
// whole would; final records and the number of records no longer change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dbase/check_only_table_store.h"
#include "dbase/dbf_table_store.h"
#include "support/table_files.h"

namespace tt {
namespace {

using testing::errorText;
using testing::readBytes;
using testing::TempFolder;

const std::vector<FieldDef> kFields = {{"ABREV", FieldKind::String, 10}, {"HORAS", FieldKind::Float}};

// Over three megabytes of records: written ahead in several blocks.
constexpr std::size_t kManyRecords = 100000;

// Builds PROFT as a builder of two passes does: every record added, then
// each edited and, as `tell` says, told final; then committed.
void build(TableStore& store, std::size_t records,
           const std::function<void(NewTable&, std::size_t done)>& tell)
{
    auto built = store.buildTable("PROFT", kFields);
    Table& table = built->table();
    table.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        table.append();
        table.setString("ABREV", "P" + std::to_string(i));
        table.post();
    }
    std::size_t done = 0;
    for (table.first(); !table.atEnd(); table.next()) {
        table.edit();
        table.setFloat("HORAS", static_cast<double>(done % 40) / 4);
        table.post();
        tell(*built, ++done);
    }
    built->commit();
}

// The file without its date of last change, which a build on another day
// writes differently.
std::string withoutDate(std::string bytes)
{
    return bytes.replace(1, 3, 3, '\0');
}

TEST(RecordsFinal, AStagedFileHoldsTheSameBytesHoweverItsRecordsWereToldFinal)
{
    TempFolder plainFolder;
    DbfTableStore plainStore(plainFolder.path());
    build(plainStore, kManyRecords, [](NewTable&, std::size_t) {});
    const std::string plain = withoutDate(readBytes(plainFolder.file("PROFT.DBF")));

    const struct {
        const char* what;
        std::function<void(NewTable&, std::size_t)> tell;
    } cases[] = {
        {"every record", [](NewTable& t, std::size_t done) { t.recordsFinal(done); }},
        {"every 1024 records", [](NewTable& t, std::size_t done) { if (done % 1024 == 0) t.recordsFinal(done); }},
        {"once, all of them", [](NewTable& t, std::size_t done) { if (done == kManyRecords) t.recordsFinal(done); }},
        {"half, then fewer again, then all",
         [](NewTable& t, std::size_t done) {
             if (done == kManyRecords / 2)
                 t.recordsFinal(done);
             else if (done == kManyRecords / 2 + 10)
                 t.recordsFinal(10);
             else if (done == kManyRecords)
                 t.recordsFinal(done);
         }},
        {"all but the last block", [](NewTable& t, std::size_t done) { if (done == kManyRecords - 5) t.recordsFinal(done); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        DbfTableStore store(folder.path());
        build(store, kManyRecords, c.tell);
        EXPECT_EQ(folder.names(), (std::set<std::string>{"PROFT.DBF"}));
        EXPECT_TRUE(withoutDate(readBytes(folder.file("PROFT.DBF"))) == plain);
        EXPECT_EQ(store.open("PROFT", Access::ReadOnly, Sharing::Shared)->recordCount(), kManyRecords);
    }
}

TEST(RecordsFinal, ABuildLetGoAfterWritingAheadLeavesTheOldTable)
{
    TempFolder folder;
    DbfTableStore store(folder.path());
    build(store, 3, [](NewTable&, std::size_t) {});
    const std::string old = readBytes(folder.file("PROFT.DBF"));
    {
        auto built = store.buildTable("PROFT", kFields);
        for (std::size_t i = 0; i < kManyRecords; ++i) {
            built->table().append();
            built->table().setString("ABREV", "NUEVO");
            built->table().post();
        }
        built->recordsFinal(kManyRecords);  // written ahead, never staged
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"PROFT.DBF"}));
    EXPECT_TRUE(readBytes(folder.file("PROFT.DBF")) == old);
}

TEST(RecordsFinal, FinalRecordsAndTheirNumberNoLongerChange)
{
    TempFolder folder;
    DbfTableStore writing(folder.path());
    CheckOnlyTableStore checking(writing);
    const struct {
        const char* what;
        std::function<void(NewTable&)> change;  // after records 1 and 2 of 3 are told final
        bool refused;
    } cases[] = {
        {"a record added", [](NewTable& t) { t.table().append(); }, true},
        {"room for more", [](NewTable& t) { t.table().reserve(10); }, true},
        {"a final record edited", [](NewTable& t) { t.table().moveTo(1); t.table().edit(); }, true},
        {"more records final than there are", [](NewTable& t) { t.recordsFinal(4); }, true},
        {"the record being edited told final",
         [](NewTable& t) { t.table().moveTo(2); t.table().edit(); t.recordsFinal(3); }, true},
        {"the last record edited", [](NewTable& t) { t.table().moveTo(2); t.table().edit(); t.table().setString("ABREV", "X"); }, false},
        {"fewer told final again", [](NewTable& t) { t.recordsFinal(1); }, false},
        {"the last told final once edited",
         [](NewTable& t) { t.table().moveTo(2); t.table().edit(); t.table().post(); t.recordsFinal(3); }, false},
    };
    for (TableStore* store : {static_cast<TableStore*>(&writing), static_cast<TableStore*>(&checking)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            auto built = store->buildTable("PROFT", kFields);
            for (const char* code : {"P1", "P2", "P3"}) {
                built->table().append();
                built->table().setString("ABREV", code);
                built->table().post();
            }
            built->recordsFinal(2);
            if (c.refused) {
                const std::string text = errorText([&] { c.change(*built); });
                EXPECT_NE(text.find("La tabla PROFT"), std::string::npos) << text;
            } else {
                c.change(*built);
            }
        }
    }
}

}  // namespace
}  // namespace tt
