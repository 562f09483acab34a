// The tramo of a SOLUC entry: the code of the first DIASHORAST record
// of its day and hour, the same however often and in whatever order the
// entries ask for it.
#include "importar/tramos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbase/dbf_table_store.h"
#include "tests/support/temp_folder.h"

namespace tt {
namespace {

struct TramoRecord {
    std::string dia, hora, code;
};

std::unique_ptr<Table> diashorast(DbfTableStore& store, const std::vector<TramoRecord>& records)
{
    auto built = store.buildTable("DIASHORAST", {{"DIA", FieldKind::String, 5},
                                                 {"HORA", FieldKind::String, 5},
                                                 {"CODDIHO", FieldKind::String, 10}});
    for (const TramoRecord& record : records) {
        built->table().append();
        built->table().setString("DIA", record.dia);
        built->table().setString("HORA", record.hora);
        built->table().setString("CODDIHO", record.code);
        built->table().post();
    }
    built->commit();
    return store.open("DIASHORAST", Access::ReadOnly, Sharing::Shared);
}

TEST(Tramos, TheFirstRecordOfEachDayAndHourAskedAgainAndAgain)
{
    testing::TempFolder folder;
    DbfTableStore store(folder.path());
    std::vector<TramoRecord> records = {
        {"1", "01", "L1"},   {"1", "10", "L10"},   {"11", "0", "X1"},  {"1", "01", "OTRO"},  // the first one counts
        {"L", "1", "LETRA"}, {"1234", "1", "LARGO"}, {"1", "1234", "HORA"},
    };
    // More pairs than the codes remembered at once, so that some share a place.
    for (int day = 2; day <= 7; ++day)
        for (int hour = 1; hour <= 14; ++hour)
            records.push_back(
                {std::to_string(day), std::to_string(hour), std::to_string(day) + "-" + std::to_string(hour)});
    const auto table = diashorast(store, records);
    const Tramos tramos(*table, false);
    // Two threads' remembered codes over the one table, asked in turns and
    // in opposite orders: each keeps its own.
    RememberedTramos forward(tramos), backward(tramos);
    struct Asked {
        std::string day, hour, code;
    };
    std::vector<Asked> asked = {
        {"1", "01", "L1"},   {"1", "10", "L10"},    {"11", "0", "X1"},    {"1", "1", ""},  {"110", "", ""},
        {"L", "1", "LETRA"}, {"1234", "1", "LARGO"}, {"1", "1234", "HORA"}, {"", "", ""},   {"8", "1", ""},
    };
    for (int day = 2; day <= 7; ++day)
        for (int hour = 1; hour <= 14; ++hour)
            asked.push_back({std::to_string(day), std::to_string(hour), std::to_string(day) + "-" + std::to_string(hour)});
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const Asked& a = asked[i];
            EXPECT_EQ(forward.tramo(a.day, a.hour), a.code) << a.day << "/" << a.hour << " round " << round;
            const Asked& b = asked[asked.size() - 1 - i];
            EXPECT_EQ(backward.tramo(b.day, b.hour), b.code) << b.day << "/" << b.hour << " round " << round;
        }
    }
}

}  // namespace
}  // namespace tt
