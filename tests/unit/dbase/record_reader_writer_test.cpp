// The record writer and reader against the table's own calls by name:
// the same bytes written, the same texts and numbers read, the same
// errors at the same moment; and what only they do (bytes made once for
// many records, fields copied from another record, texts that outlive
// the record) against what the calls by name give.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbase/dbf_table_store.h"
#include "dbase/record_reader.h"
#include "dbase/record_writer.h"
#include "support/table_files.h"

namespace tt {
namespace {

using testing::errorText;
using testing::TempFolder;

const std::vector<FieldDef>& kFields = testing::kEveryKindOfField;

// Values for some fields, in their order.
struct Values {
    std::vector<std::string_view> fields;
    std::vector<std::string_view> values;
};

// What setting values into some fields did: the record as it was left,
// and the error, if there was one.
struct Written {
    std::string record;
    std::string error;
    bool operator==(const Written&) const = default;
};

// A writer of these fields, one to four.
RecordWriter writerOf(Table& table, const std::vector<std::string_view>& fields)
{
    switch (fields.size()) {
    case 1:
        return RecordWriter(table, {fields[0]});
    case 2:
        return RecordWriter(table, {fields[0], fields[1]});
    case 3:
        return RecordWriter(table, {fields[0], fields[1], fields[2]});
    default:
        return RecordWriter(table, {fields[0], fields[1], fields[2], fields[3]});
    }
}

class RecordAccess : public ::testing::Test {
protected:
    TempFolder folder;
    DbfTableStore store{folder.path()};

    // A new record of `table` given the values, by `set`; what it left.
    static Written append(Table& table, const std::function<void()>& set)
    {
        table.append();
        Written written;
        try {
            set();
        } catch (const Error& error) {
            written.error = error.what();
        }
        written.record = table.recordImage();
        table.post();
        return written;
    }
    static void setByName(Table& table, const Values& c)
    {
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            table.setString(c.fields[i], c.values[i]);
    }

    // TABLA with a record of every kind of value, and one never set.
    void buildSample()
    {
        auto built = store.buildTable("TABLA", kFields);
        Table& table = built->table();
        const Values records[] = {
            {{"NOMBRE", "ACTIVO", "HORAS", "NOTA"}, {"Jos\xE9", "T", "42", "7.25"}},
            {{"NOMBRE", "ACTIVO", "HORAS", "NOTA"}, {"ABCDEFGHIJKLMN", "F", "-3", "-0.5"}},
            {{"NOMBRE", "HORAS", "NOTA"}, {"AB   ", "0", "3"}},
            {{}, {}},
        };
        for (const Values& record : records) {
            table.append();
            setByName(table, record);
            table.post();
        }
        built->commit();
    }
};

// setStrings writes what setString of each field in turn writes, and
// fails where and as that fails, the fields before it written.
TEST_F(RecordAccess, TheWriterWritesWhatSettingByNameWrites)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    const Values cases[] = {
        {{"NOMBRE", "ACTIVO", "HORAS", "NOTA"}, {"Ana", "T", "12", "7.25"}},  // one after another in the record
        {{"NOTA", "NOMBRE", "ACTIVO", "HORAS"}, {"2.5", "Ana Mar\xED" "a L\xF3pez", "F", "7"}},  // cut to its width
        {{"nombre", "Horas"}, {"  x  ", " 17 "}},  // names in any letter case
        {{"NOMBRE", "NOMBRE"}, {"primero", ""}},
        {{"HORAS", "NOMBRE"}, {"", ""}},
        {{"NOMBRE", "HORAS", "NOTA"}, {"Luis", "siete", "1"}},  // no number: NOMBRE written, NOTA not
        {{"NOMBRE", "ACTIVO"}, {"Eva", "quiz\xE1s"}},           // no logical
        {{"HORAS"}, {"123456789012"}},                            // too wide
    };
    for (const Values& c : cases) {
        SCOPED_TRACE(c.values.empty() ? "" : std::string(c.values[0]));
        const Written byName = append(table, [&] { setByName(table, c); });
        RecordWriter writer = writerOf(table, c.fields);
        EXPECT_EQ(append(table, [&] { writer.setStrings(c.values); }), byName);
        EXPECT_EQ(append(table, [&] {
                      for (std::size_t i = 0; i < c.values.size(); ++i)
                          writer.setString(i, c.values[i]);
                  }),
                  byName);
    }
    RecordWriter writer(table, {"ACTIVO", "NOTA", "HORAS"});
    EXPECT_EQ(append(table, [&] {
                  writer.setBoolean(0, true);
                  writer.setFloat(1, -1234.5678);
                  writer.setFloat(2, 1e15);  // too wide
              }),
              append(table, [&] {
                  table.setBoolean("ACTIVO", true);
                  table.setFloat("NOTA", -1234.5678);
                  table.setFloat("HORAS", 1e15);
              }));
    EXPECT_EQ(append(table, [&] { writer.setBoolean(1, true); }),
              append(table, [&] { table.setBoolean("NOTA", true); }));
}

// A field the table lacks is told when the writer or reader is made, as
// the call by name tells it; the record's state, when a value is set or
// read, as the call by name for the first field tells it.
TEST_F(RecordAccess, ErrorsAreThoseOfTheCallsByName)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    EXPECT_EQ(errorText([&] { RecordWriter(table, {"NOMBRE", "NOPE"}); }),
              errorText([&] { table.setString("NOPE", "x"); }));
    EXPECT_EQ(errorText([&] { RecordReader(table, {"NOMBRE", "NOPE"}); }),
              errorText([&] { table.getString("NOPE"); }));

    RecordWriter writer(table, {"NOMBRE", "HORAS"});
    const RecordReader reader(table, {"NOMBRE", "HORAS"});
    std::string_view texts[2];
    const std::string_view values[] = {"x", "1"};
    const std::string notEditing = errorText([&] { table.setString("NOMBRE", "x"); });
    EXPECT_EQ(errorText([&] { writer.setStrings(values); }), notEditing);
    EXPECT_EQ(errorText([&] { writer.setFieldBytes("x         1"); }), notEditing);
    EXPECT_EQ(errorText([&] { writer.copyFields(0); }), notEditing);
    EXPECT_EQ(errorText([&] { writer.setFloat(1, 1); }), errorText([&] { table.setFloat("HORAS", 1); }));
    const std::string noRecord = errorText([&] { table.getString("NOMBRE"); });
    EXPECT_EQ(errorText([&] { reader.getTexts(texts); }), noRecord);
    EXPECT_EQ(errorText([&] { reader.getText(0); }), noRecord);
    EXPECT_EQ(errorText([&] { reader.getInteger(1); }), errorText([&] { table.getInteger("HORAS"); }));
    table.append();
    EXPECT_NE(errorText([&] { writer.setStrings({"x"}); }).find("1 valores para 2 campos"), std::string::npos);
    table.post();
    built->commit();

    auto readOnly = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    readOnly->first();
    RecordWriter refused(*readOnly, {"NOMBRE", "HORAS"});
    const std::string notWritable = errorText([&] { readOnly->setString("NOMBRE", "x"); });
    EXPECT_EQ(errorText([&] { refused.setStrings(values); }), notWritable);
    EXPECT_EQ(errorText([&] { refused.copyFields(0); }), notWritable);
    const RecordReader closed(*readOnly, {"NOMBRE"});
    readOnly->close();
    EXPECT_EQ(errorText([&] { closed.getText(0); }), errorText([&] { readOnly->getString("NOMBRE"); }));
}

// Bytes made once for a set of values and given to many records give
// them what setStrings gives; a wrong value is told as setStrings tells
// it, and bytes of another length before anything is written.
TEST_F(RecordAccess, FieldBytesMadeOnceWriteWhatSetStringsWrites)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    const Values cases[] = {
        {{"NOMBRE", "ACTIVO", "HORAS", "NOTA"}, {"Ana", "T", "12", "7.25"}},  // one after another in the record
        {{"NOTA", "NOMBRE", "ACTIVO", "HORAS"}, {"2.5", "Ana Mar\xED" "a L\xF3pez", "F", "7"}},
        {{"HORAS", "NOMBRE"}, {"", ""}},
        {{"NOMBRE", "NOMBRE"}, {"primero", "segundo"}},
    };
    for (const Values& c : cases) {
        RecordWriter writer = writerOf(table, c.fields);
        const Written expected = append(table, [&] { writer.setStrings(c.values); });
        const std::string bytes = writer.fieldBytes(c.values);
        for (int record = 0; record < 2; ++record)
            EXPECT_EQ(append(table, [&] { writer.setFieldBytes(bytes); }), expected) << c.values[0];
    }

    RecordWriter writer(table, {"NOMBRE", "HORAS"});
    const std::string_view noNumber[] = {"Luis", "siete"};
    EXPECT_EQ(errorText([&] { writer.fieldBytes(noNumber); }),
              append(table, [&] { writer.setStrings(noNumber); }).error);
    const std::string_view good[] = {"Luis", "7"};
    const std::string bytes = writer.fieldBytes(good);
    const Written blank = append(table, [] {});
    for (const std::string& wrong : {bytes + " ", bytes.substr(1)}) {
        const Written written = append(table, [&] { writer.setFieldBytes(wrong); });
        EXPECT_NE(written.error.find("La tabla TABLA"), std::string::npos);
        EXPECT_EQ(written.record, blank.record) << "nothing written before the length is checked";
    }
}

TEST_F(RecordAccess, CopiedFieldsHoldTheBytesOfTheRecordCopied)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    table.append();
    table.setString("NOMBRE", "Ana");
    table.setFloat("HORAS", 12);
    table.setFloat("NOTA", 7.25);
    table.setBoolean("ACTIVO", true);
    table.post();
    const std::string first(table.recordImage());

    // Appended: the fields copied, the rest as a new record leaves them.
    RecordWriter copied(table, {"HORAS", "NOTA"}), apart(table, {"NOTA", "ACTIVO"});
    table.append();
    table.setString("NOMBRE", "Luis");
    copied.copyFields(0);
    table.post();
    EXPECT_EQ(table.getFloat("HORAS"), 12);
    EXPECT_EQ(table.getFloat("NOTA"), 7.25);
    EXPECT_EQ(table.getString("NOMBRE"), "Luis");
    EXPECT_EQ(table.getString("ACTIVO"), "");
    EXPECT_EQ(std::string(table.recordImage()).substr(10), first.substr(10).replace(0, 1, " "));
    // Fields apart in the record, in another order.
    table.append();
    apart.copyFields(0);
    table.post();
    EXPECT_EQ(table.getString("ACTIVO"), "True");
    EXPECT_EQ(table.getFloat("NOTA"), 7.25);
    EXPECT_EQ(table.getString("HORAS"), "");

    // Edited, from a later record; and from itself, which changes nothing.
    RecordWriter name(table, {"NOMBRE"});
    table.moveTo(0);
    table.edit();
    name.copyFields(1);
    copied.copyFields(0);
    table.post();
    EXPECT_EQ(table.getString("NOMBRE"), "Luis");
    EXPECT_EQ(std::string(table.recordImage()).substr(10), first.substr(10));

    table.moveTo(1);
    table.edit();
    EXPECT_NE(errorText([&] { copied.copyFields(3); }).find("no tiene el registro n\xFAmero 4"), std::string::npos);
    table.post();
}

// Every field read through a reader gives what reading it by name gives,
// in place or not: text, logicals, whole and fractional numbers, blanks.
TEST_F(RecordAccess, TheReaderReadsWhatReadingByNameReads)
{
    buildSample();
    for (const Access access : {Access::ReadOnly, Access::ReadWrite}) {
        auto table = store.open("TABLA", access, Sharing::Exclusive);
        const RecordReader reader(*table, {"nota", "NOMBRE", "ACTIVO", "HORAS"});
        const char* const names[] = {"NOTA", "NOMBRE", "ACTIVO", "HORAS"};
        std::size_t records = 0;
        for (table->first(); !table->atEnd(); table->next(), ++records) {
            std::string_view texts[std::size(names)];
            reader.getTexts(texts);
            for (std::size_t i = 0; i < std::size(names); ++i) {
                EXPECT_EQ(texts[i], table->getString(names[i])) << names[i] << ", record " << records;
                EXPECT_EQ(reader.getText(i), table->getString(names[i])) << names[i] << ", record " << records;
            }
            EXPECT_EQ(reader.getFloat(0), table->getFloat("NOTA"));
            EXPECT_EQ(reader.getInteger(3), table->getInteger("HORAS"));
            EXPECT_EQ(errorText([&] { reader.getInteger(2); }), errorText([&] { table->getInteger("ACTIVO"); }));
        }
        EXPECT_EQ(records, 4u);
        table->close();
    }
}

// getTexts tells when its views outlive the record: only read in place
// from a table opened for reading, whose records never move; such views
// still hold their values after the walk has gone on.
TEST_F(RecordAccess, TextsReadInPlaceFromATableOpenedForReadingStay)
{
    buildSample();
    auto readOnly = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    const RecordReader inPlace(*readOnly, {"NOMBRE", "HORAS"});  // text, and a whole number
    const RecordReader kept(*readOnly, {"NOMBRE", "ACTIVO"});    // a logical is made, in the reader's keeping
    std::string_view texts[2];
    EXPECT_TRUE(inPlace.getTexts(texts));
    const std::string_view first = texts[0];
    EXPECT_FALSE(kept.getTexts(texts));
    readOnly->next();
    readOnly->next();
    EXPECT_TRUE(inPlace.getTexts(texts));
    EXPECT_EQ(texts[0], "AB");
    EXPECT_EQ(first, "Jos\xE9");
    readOnly->close();

    auto readWrite = store.open("TABLA", Access::ReadWrite, Sharing::Exclusive);
    readWrite->first();
    EXPECT_FALSE(RecordReader(*readWrite, {"NOMBRE", "HORAS"}).getTexts(texts));  // an append may move the records
}

}  // namespace
}  // namespace tt
