// Tables written by our store and read back by it: every field kind,
// editing, walking and locating.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "dbase/dbf_table_store.h"
#include "dbase/dbf_values.h"
#include "support/table_files.h"
#include "text/bytes.h"

namespace tt {
namespace {

using testing::errorText;
using testing::TempFolder;

const std::vector<FieldDef> kFields = {
    {"NOMBRE", FieldKind::String, 10},
    {"ACTIVO", FieldKind::Logical},
    {"HORAS", FieldKind::Integer},
    {"NOTA", FieldKind::Float},
};

class TablesWriteRead : public ::testing::Test {
protected:
    TempFolder folder;
    DbfTableStore store{folder.path()};

    // Builds TABLA with one record per name (NOMBRE only).
    void buildNames(const std::vector<std::string>& names)
    {
        auto built = store.buildTable("TABLA", kFields);
        for (const std::string& name : names) {
            built->table().append();
            built->table().setString("NOMBRE", name);
            built->table().post();
        }
        built->commit();
    }

    // The fields of kFields in a table of them, and one it does not have.
    struct Handles {
        explicit Handles(const Table& table)
            : nombre(table.field("NOMBRE")), activo(table.field("ACTIVO")), horas(table.field("HORAS")),
              nota(table.field("NOTA"))
        {
        }
        FieldHandle nombre, activo, horas, nota, wrong{kFields.size()};
    };
    // Values for some fields, in their order.
    struct Values {
        std::vector<FieldHandle> fields;
        std::vector<std::string_view> values;
    };

    std::vector<std::string> walkNames(Table& table)
    {
        std::vector<std::string> names;
        for (table.first(); !table.atEnd(); table.next())
            names.push_back(table.getString("NOMBRE"));
        return names;
    }
};

TEST_F(TablesWriteRead, EveryKindComesBackAsSet)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& out = built->table();
    out.append();
    out.setString("NOMBRE", "Jos\xE9");
    out.setBoolean("ACTIVO", true);
    out.setString("HORAS", "42");
    out.setFloat("NOTA", 7.25);
    out.post();
    out.append();
    out.setString("NOMBRE", "ABCDEFGHIJKLMN");  // cut to 10
    out.setBoolean("ACTIVO", false);
    out.setFloat("HORAS", -3);
    out.setFloat("NOTA", -0.5);
    out.post();
    out.append();
    out.setString("NOMBRE", "AB   ");  // trailing blanks go
    out.post();
    out.append();  // never set
    out.post();
    built->commit();

    auto in = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    ASSERT_EQ(in->recordCount(), 4u);
    in->first();
    EXPECT_EQ(in->getString("NOMBRE"), "Jos\xE9");
    EXPECT_EQ(in->getString("ACTIVO"), "True");
    EXPECT_EQ(in->getInteger("HORAS"), 42);
    EXPECT_EQ(in->getFloat("NOTA"), 7.25);
    EXPECT_EQ(in->getString("NOTA"), "7.25");
    in->next();
    EXPECT_EQ(in->getString("NOMBRE"), "ABCDEFGHIJ");
    EXPECT_EQ(in->getString("ACTIVO"), "False");
    EXPECT_EQ(in->getInteger("HORAS"), -3);
    EXPECT_EQ(in->getString("HORAS"), "-3");
    EXPECT_EQ(in->getFloat("NOTA"), -0.5);
    in->next();
    EXPECT_EQ(in->getString("NOMBRE"), "AB");
    in->next();
    EXPECT_EQ(in->getString("NOMBRE"), "");
    EXPECT_EQ(in->getString("ACTIVO"), "");
    EXPECT_EQ(in->getString("HORAS"), "");
    EXPECT_EQ(in->getInteger("HORAS"), 0);
    EXPECT_EQ(in->getFloat("NOTA"), 0.0);
    EXPECT_EQ(in->getInteger("NOTA"), 0);
    in->next();
    EXPECT_TRUE(in->atEnd());
}

TEST_F(TablesWriteRead, ValuesReadBackWhileEditing)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    table.append();
    table.setFloat("NOTA", 2.5);
    EXPECT_EQ(table.getFloat("NOTA"), 2.5);
    EXPECT_EQ(table.getString("NOTA"), "2.5");
    table.setFloat("NOTA", -1234.5678);
    EXPECT_EQ(table.getFloat("NOTA"), -1234.5678);
    table.setString("HORAS", "  17 ");
    EXPECT_EQ(table.getInteger("HORAS"), 17);
    table.setString("HORAS", "");
    EXPECT_EQ(table.getString("HORAS"), "");
    table.setBoolean("ACTIVO", true);
    EXPECT_EQ(table.getString("ACTIVO"), "True");
    table.setString("ACTIVO", "F");
    EXPECT_EQ(table.getString("ACTIVO"), "False");
    table.setString("NOMBRE", "x");
    EXPECT_EQ(table.getString("nombre"), "x");  // names match in any letter case
    EXPECT_EQ(table.recordCount(), 1u);
}

TEST_F(TablesWriteRead, NumbersAreNormalizedText)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    table.append();
    const struct {
        double value;
        const char* text;
    } cases[] = {{3.0, "3"}, {2.5, "2.5"}, {0.0001, "0.0001"}, {-0.0, "0"}, {1e-9, "0"}, {123456.75, "123456.75"}};
    for (const auto& c : cases) {
        table.setFloat("NOTA", c.value);
        EXPECT_EQ(table.getString("NOTA"), c.text) << c.value;
    }
    table.setFloat("NOTA", 3.0);
    EXPECT_EQ(table.getInteger("NOTA"), 3);
    table.setFloat("NOTA", 2.5);
    const std::string fault = errorText([&] { table.getInteger("NOTA"); });
    EXPECT_NE(fault.find("NOTA"), std::string::npos) << fault;
    EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
}

// The bytes of every float in the file are those of the C library's
// fixed format with the field's decimals, right-aligned: for the values
// written directly (whole numbers down to sixteenths) and all others.
TEST_F(TablesWriteRead, FloatBytesAreTheFixedFormat)
{
    const double values[] = {0,      1,       -1,     2.5,     -0.5,    0.0625, -0.9375, 13,   15.5,
                             7.25,   999999,  0.1,    2.3,     1.0 / 3, 2.00001, 0.00005, 1e-9, 123456.75,
                             -2.125, 1e14,    99999999999999.5, 562949953421311.9375, 562949953421312.0};
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    for (double value : values) {
        table.append();
        table.setFloat("NOTA", value);
        if (value == std::trunc(value) && std::fabs(value) < 1e10)
            table.setFloat("HORAS", value);
        table.post();
    }
    built->commit();

    const std::string file = testing::readBytes(folder.file("TABLA.DBF"));
    const std::size_t headerLength = 32 + 32 * kFields.size() + 1;
    const std::size_t recordLength = 1 + 10 + 1 + 11 + 20;
    auto rightAligned = [](double value, int decimals, std::size_t width) {
        char text[400];
        const auto end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value, std::chars_format::fixed,
                                       decimals).ptr;
        return std::string(width - static_cast<std::size_t>(end - text), ' ') + std::string(text, end);
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::size_t record = headerLength + i * recordLength;
        EXPECT_EQ(file.substr(record + 23, 20), rightAligned(values[i], 4, 20)) << values[i];
        if (values[i] == std::trunc(values[i]) && std::fabs(values[i]) < 1e10) {
            EXPECT_EQ(file.substr(record + 12, 11), rightAligned(values[i], 0, 11)) << values[i];
        }
    }
}

// A field looked up once gives what its name gives.
TEST_F(TablesWriteRead, FieldHandlesReadAndWriteLikeNames)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    const FieldHandle nombre = table.field("nombre"), activo = table.field("ACTIVO"), horas = table.field("Horas"),
                      nota = table.field("NOTA");
    table.append();
    table.setString(nombre, "Ana   ");
    table.setBoolean(activo, true);
    table.setString(horas, "12");
    table.setFloat(nota, 2.5);
    EXPECT_EQ(table.getString("NOMBRE"), "Ana");
    EXPECT_EQ(table.getString(activo), "True");
    EXPECT_EQ(table.getInteger(horas), 12);
    EXPECT_EQ(table.getFloat(nota), 2.5);
    EXPECT_EQ(table.getString(nota), table.getString("NOTA"));
    // Views of what getString gives: text fields in place, others in the table's keeping.
    const std::string_view nombreText = table.getText(nombre), horasText = table.getText(horas),
                           notaText = table.getText(nota), activoText = table.getText(activo);
    EXPECT_EQ(nombreText, "Ana");
    EXPECT_EQ(horasText, "12");
    EXPECT_EQ(notaText, "2.5");
    EXPECT_EQ(activoText, "True");
    const FieldHandle all[] = {nota, nombre, activo, horas};
    std::string_view texts[std::size(all)];
    table.getTexts(all, texts);
    EXPECT_EQ(std::vector<std::string_view>(std::begin(texts), std::end(texts)),
              (std::vector<std::string_view>{"2.5", "Ana", "True", "12"}));
    const FieldHandle wrong[] = {nombre, FieldHandle(kFields.size())};
    EXPECT_NE(errorText([&] { table.getTexts(wrong, texts); }).find("TABLA"), std::string::npos);
    table.post();
    EXPECT_EQ(errorText([&] { table.field("NOPE"); }), "La tabla TABLA no tiene el campo NOPE");
    const std::string fault = errorText([&] { table.getString(FieldHandle(kFields.size())); });
    EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
    EXPECT_NE(errorText([&] { table.setString(nombre, "x"); }).find("NOMBRE"), std::string::npos);  // not editing
}

// Text without the blanks and NULs after it, however they mix and wherever
// the last byte of the text falls: bytes that look like padding in part
// (0xA0, 0x80, 0x40) are text.
// getTexts tells when its views outlive the record: only read in place
// from a table opened for reading, whose records never move; such views
// still hold their values after the walk has gone on.
TEST_F(TablesWriteRead, TextsReadInPlaceFromATableOpenedForReadingStay)
{
    {
        auto built = store.buildTable("TABLA", kFields);
        for (const char* name : {"Ana", "Luis"}) {
            built->table().append();
            built->table().setString("NOMBRE", name);
            built->table().setFloat("HORAS", 12);
            built->table().post();
        }
        built->commit();
    }
    auto readOnly = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    const FieldHandle nombre = readOnly->field("NOMBRE"), activo = readOnly->field("ACTIVO"),
                      horas = readOnly->field("HORAS");
    std::string_view texts[2];
    const FieldHandle inPlace[] = {nombre, horas};  // text, and a whole number
    EXPECT_TRUE(readOnly->getTexts(inPlace, texts));
    const std::string_view first = texts[0];
    const FieldHandle kept[] = {nombre, activo};  // a logical is made, in the table's keeping
    EXPECT_FALSE(readOnly->getTexts(kept, texts));
    readOnly->next();
    EXPECT_TRUE(readOnly->getTexts(inPlace, texts));
    EXPECT_EQ(texts[0], "Luis");
    EXPECT_EQ(first, "Ana");
    readOnly->close();

    auto readWrite = store.open("TABLA", Access::ReadWrite, Sharing::Exclusive);
    EXPECT_FALSE(readWrite->getTexts(inPlace, texts));  // an append may move the records
}

TEST(FieldValues, PaddingEndsAtTheLastByteOfText)
{
    const std::string pads[] = {"", " ", std::string(1, '\0'), std::string("  \0 \0\0  ", 8), std::string(17, ' ')};
    const std::string texts[] = {"", "A", "\xA0", "\x80", "@", "a b", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI",
                                 std::string("A\0B", 3), "ABCDEFGHIJKLMNOPQRSTUVW X"};
    for (const std::string& text : texts)
        for (const std::string& pad : pads)
            for (const std::string& before : {std::string(), std::string(5, 'z')}) {
                const std::string bytes = before + text + pad;
                EXPECT_EQ(withoutPadding(bytes), before + text) << ::testing::PrintToString(bytes);
            }
}

// A text field holds the value cut to its width and then blanks, whatever
// the two lengths, and nothing outside the field changes.
TEST(FieldValues, TextFillsItsFieldExactly)
{
    // Every way of copying: up to 16 bytes, up to 32, more.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop";
    for (std::size_t width = 1; width <= 40; ++width)
        for (std::size_t length = 0; length <= alphabet.size(); ++length) {
            std::string bytes = "<" + std::string(width, '\x01') + ">";
            writePaddedText(bytes.data() + 1, width, std::string_view(alphabet).substr(0, length));
            const std::size_t kept = std::min(length, width);
            EXPECT_EQ(bytes, "<" + alphabet.substr(0, kept) + std::string(width - kept, ' ') + ">")
                << "width " << width << ", length " << length;
        }
}

// storedText tells what a text field reads once the value is written to
// it, blanks and NULs where the cut falls included.
TEST(FieldValues, StoredTextIsWhatTheFieldReadsBack)
{
    const std::string values[] = {"", "ABC", "AB  ", std::string("AB\0 C", 5), "  A", "ABCDEFGHIJ  K", "A B"};
    for (const std::string& value : values)
        for (std::size_t width = 1; width <= 14; ++width) {
            std::string field(width, 'x');
            writePaddedText(field.data(), width, value);
            EXPECT_EQ(storedText(value, width), withoutPadding(field))
                << ::testing::PrintToString(value) << ", width " << width;
        }
}

// setStrings writes what setString of each field in turn writes, and
// fails where and as that fails, the fields before written.
TEST_F(TablesWriteRead, SeveralStringsAtOnceAsOneByOne)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    const auto [nombre, activo, horas, nota, wrong] = Handles(table);
    const Values cases[] = {
        {{nota, nombre, activo, horas}, {"2.5", "Ana Mar\xED" "a L\xF3pez", "T", "12"}},
        {{nombre, nombre}, {"primero", ""}},
        {{}, {}},
        {{nombre, horas, wrong, activo}, {"Eva", "7", "x", "F"}},  // a field it does not have
        {{nombre, horas}, {"Luis", "siete"}},                       // no number
    };
    for (const auto& c : cases) {
        std::string oneByOne, fault;
        for (const bool together : {false, true}) {
            table.append();
            std::string error;  // none, for the cases that write them all
            try {
                if (together)
                    table.setStrings(c.fields, c.values);
                else
                    for (std::size_t i = 0; i < c.fields.size(); ++i)
                        table.setString(c.fields[i], c.values[i]);
            } catch (const Error& e) {
                error = e.what();
            }
            const std::string record(table.recordImage());
            table.post();
            if (!together) {
                oneByOne = record;
                fault = error;
                continue;
            }
            EXPECT_EQ(record, oneByOne);
            EXPECT_EQ(error, fault);
        }
    }
    // Without a record being edited, and read-only: the errors of the first field.
    const FieldHandle both[] = {nombre, horas};
    const std::string_view values[] = {"x", "1"};
    EXPECT_EQ(errorText([&] { table.setStrings(both, values); }), errorText([&] { table.setString(nombre, "x"); }));
    built->commit();
    auto readOnly = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    readOnly->first();
    EXPECT_EQ(errorText([&] { readOnly->setStrings(both, values); }),
              errorText([&] { readOnly->setString(nombre, "x"); }));
}

// Bytes made once for a set of values and written into many records give
// them what setStrings gives; a wrong value is told as setStrings tells
// it, before anything is written.
TEST_F(TablesWriteRead, FieldBytesMadeOnceWriteWhatSetStringsWrites)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    const auto [nombre, activo, horas, nota, wrong] = Handles(table);
    const Values written[] = {
        {{nombre, activo, horas, nota}, {"Ana", "T", "12", "7.25"}},        // one after another in the record
        {{nota, nombre, activo, horas}, {"2.5", "Ana Mar\xED" "a L\xF3pez", "F", "7"}},  // cut to its width
        {{horas, nombre}, {"", ""}},
        {{nombre, nombre}, {"primero", "segundo"}},
        {{}, {}},
    };
    for (const auto& c : written) {
        table.append();
        table.setStrings(c.fields, c.values);
        const std::string expected(table.recordImage());
        table.post();
        const std::string bytes = table.fieldBytes(c.fields, c.values);
        for (int record = 0; record < 2; ++record) {
            table.append();
            table.setFieldBytes(c.fields, bytes);
            EXPECT_EQ(table.recordImage(), expected) << (c.values.empty() ? "" : c.values[0]);
            table.post();
        }
    }

    const FieldHandle both[] = {nombre, horas}, bad[] = {nombre, wrong};
    const std::string_view values[] = {"Luis", "siete"};  // no number
    table.append();
    EXPECT_EQ(errorText([&] { table.fieldBytes(both, values); }), errorText([&] { table.setStrings(both, values); }));
    table.post();
    const std::string_view good[] = {"Luis", "7"};
    const std::string bytes = table.fieldBytes(both, good);
    table.append();
    const std::string blank(table.recordImage());
    EXPECT_NE(errorText([&] { table.setFieldBytes(both, bytes + " "); }).find("La tabla TABLA"), std::string::npos);
    EXPECT_NE(errorText([&] { table.setFieldBytes(both, bytes.substr(1)); }).find("La tabla TABLA"), std::string::npos);
    EXPECT_EQ(table.recordImage(), blank) << "nothing written before the size is checked";
    EXPECT_EQ(errorText([&] { table.setFieldBytes(bad, bytes); }), errorText([&] { table.getString(wrong); }));
    table.post();
    // Without a record being edited, and read-only: the errors of setting the first field.
    EXPECT_EQ(errorText([&] { table.setFieldBytes(both, bytes); }), errorText([&] { table.setString(nombre, "x"); }));
    built->commit();
    auto readOnly = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    readOnly->first();
    EXPECT_EQ(errorText([&] { readOnly->setFieldBytes(both, bytes); }),
              errorText([&] { readOnly->setString(nombre, "x"); }));
}

TEST_F(TablesWriteRead, CopiedFieldsHoldTheBytesOfTheRecordCopied)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    const FieldHandle nombre = table.field("NOMBRE"), horas = table.field("HORAS"), nota = table.field("NOTA"),
                      activo = table.field("ACTIVO"), wrong(kFields.size());
    table.append();
    table.setString(nombre, "Ana");
    table.setFloat(horas, 12);
    table.setFloat(nota, 7.25);
    table.setBoolean(activo, true);
    table.post();
    const std::string first(table.recordImage());

    // Appended: the fields copied, the rest as a new record leaves them.
    const FieldHandle copied[] = {horas, nota};
    table.append();
    table.setString(nombre, "Luis");
    table.copyFields(0, copied);
    table.post();
    EXPECT_EQ(table.getFloat(horas), 12);
    EXPECT_EQ(table.getFloat(nota), 7.25);
    EXPECT_EQ(table.getString(nombre), "Luis");
    EXPECT_EQ(table.getString(activo), "");
    const std::string second(table.recordImage());
    EXPECT_EQ(second.substr(10), first.substr(10).replace(0, 1, " "));  // NOMBRE apart; ACTIVO not copied

    // Edited, from a later record; and from itself, which changes nothing.
    table.moveTo(0);
    table.edit();
    const FieldHandle name[] = {nombre};
    table.copyFields(1, name);
    table.copyFields(0, copied);
    table.post();
    EXPECT_EQ(table.getString(nombre), "Luis");
    EXPECT_EQ(std::string(table.recordImage()).substr(10), first.substr(10));

    // Errors: no such record, no such field, nothing being edited, read only.
    table.moveTo(1);
    table.edit();
    EXPECT_NE(errorText([&] { table.copyFields(2, copied); }).find("no tiene el registro n\xFAmero 3"),
              std::string::npos);
    const FieldHandle bad[] = {horas, wrong};
    EXPECT_EQ(errorText([&] { table.copyFields(0, bad); }), errorText([&] { table.getString(wrong); }));
    table.post();
    EXPECT_EQ(errorText([&] { table.copyFields(0, copied); }), errorText([&] { table.setFloat(horas, 1); }));
    built->commit();
    auto readOnly = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    readOnly->first();
    EXPECT_EQ(errorText([&] { readOnly->copyFields(1, copied); }), errorText([&] { readOnly->setFloat(horas, 1); }));
}

// Whole numbers as other programs may write them: padded with blanks or
// NULs, with leading zeros, signs, a decimal point, past the integers.
TEST_F(TablesWriteRead, NumbersReadTheSameHoweverTheyAreWritten)
{
    const struct {
        std::string bytes;  // of HORAS, 11 wide
        const char* text;
        std::optional<std::int32_t> integer;  // nullopt: an error
    } cases[] = {
        {"          3", "3", 3},
        {"          0", "0", 0},
        {"00000000003", "3", 3},
        {"         -0", "0", 0},
        {"         +5", "5", 5},
        {std::string("12") + std::string(9, '\0'), "12", 12},
        {std::string(3, '\0') + "      45", "45", 45},
        {"           ", "", 0},
        {"        1.0", "1", 1},
        {"  999999999", "999999999", 999999999},
        {"2147483647 ", "2147483647", 2147483647},
        {"2147483648 ", "2147483648", std::nullopt},
        {"  -12345678", "-12345678", -12345678},
        {"      1 2  ", "1 2", std::nullopt},
    };
    buildNames(std::vector<std::string>(std::size(cases), "x"));
    std::string file = testing::readBytes(folder.file("TABLA.DBF"));
    const std::size_t headerLength = 32 + 32 * kFields.size() + 1, recordLength = 1 + 10 + 1 + 11 + 20;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file.replace(headerLength + i * recordLength + 12, 11, cases[i].bytes);
    // NOTA, 20 wide: more digits than an integer holds, fewer than a long one.
    file.replace(headerLength + 23, 20, "1234567890123456789 ");
    file.replace(headerLength + recordLength + 23, 20, "  123456789012345678");
    testing::writeBytes(folder.file("TABLA.DBF"), file);

    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    const FieldHandle horas = table->field("HORAS");
    std::size_t i = 0;
    for (table->first(); !table->atEnd(); table->next(), ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(table->getText(horas), c.text) << i;
        EXPECT_EQ(table->getString("HORAS"), c.text) << i;
        if (c.integer)
            EXPECT_EQ(table->getInteger(horas), *c.integer) << i;
        else
            EXPECT_NE(errorText([&] { table->getInteger(horas); }).find("HORAS"), std::string::npos) << i;
    }
    EXPECT_EQ(i, std::size(cases));
    table->first();
    EXPECT_EQ(table->getText(table->field("NOTA")), "1234567890123456789");
    table->next();
    EXPECT_EQ(table->getText(table->field("NOTA")), "123456789012345678");
}

TEST_F(TablesWriteRead, WrongValuesAreErrorsNamingTheField)
{
    auto built = store.buildTable("TABLA", kFields);
    Table& table = built->table();
    table.append();
    const struct {
        const char* field;
        std::function<void()> action;
    } cases[] = {
        {"HORAS", [&] { table.setString("HORAS", "abc"); }},
        {"HORAS", [&] { table.setString("HORAS", "123456789012"); }},
        {"HORAS", [&] { table.setFloat("HORAS", 1e15); }},
        {"NOTA", [&] { table.setFloat("NOTA", std::nan("")); }},
        {"NOTA", [&] { table.setFloat("NOTA", std::numeric_limits<double>::infinity()); }},
        {"ACTIVO", [&] { table.setString("ACTIVO", "quiz\xE1s"); }},
        {"ACTIVO", [&] { table.setFloat("ACTIVO", 1); }},
        {"NOMBRE", [&] { table.setBoolean("NOMBRE", true); }},
        {"NOPE", [&] { table.setString("NOPE", "x"); }},
        {"NOPE", [&] { table.getString("NOPE"); }},
    };
    for (const auto& c : cases) {
        const std::string fault = errorText(c.action);
        EXPECT_NE(fault.find(c.field), std::string::npos) << fault;
        EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
    }
    EXPECT_EQ(errorText([&] { table.getString("NOPE"); }), "La tabla TABLA no tiene el campo NOPE");
}

TEST_F(TablesWriteRead, BadDefinitionsAreRefusedNamingTheField)
{
    const struct {
        FieldDef field;
        const char* named;
    } cases[] = {
        {{"CORTO", FieldKind::String, 0}, "CORTO"},
        {{"LARGO", FieldKind::String, 255}, "LARGO"},
        {{"NEGATIVO", FieldKind::String, -1}, "NEGATIVO"},
        {{"NOMBREMUYLARGO", FieldKind::Integer}, "NOMBREMUYLARGO"},
        {{"", FieldKind::Integer}, "''"},
        {{"CON ESPACIO", FieldKind::Integer}, "CON ESPACIO"},
    };
    for (const auto& c : cases) {
        const std::string fault = errorText([&] { store.buildTable("TABLA", {c.field}); });
        EXPECT_NE(fault.find(c.named), std::string::npos) << fault;
        EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
    }
    const std::string twice = errorText([&] {
        store.buildTable("TABLA", {{"A", FieldKind::Integer}, {"a", FieldKind::Logical}});
    });
    EXPECT_NE(twice.find("A"), std::string::npos) << twice;
    EXPECT_TRUE(folder.names().empty());  // no temporary file left behind
}

TEST_F(TablesWriteRead, EditPostAndCloseWriteTheFileBack)
{
    buildNames({"UNO", "DOS", "TRES"});
    {
        auto table = store.open("TABLA", Access::ReadWrite, Sharing::Exclusive);
        ASSERT_TRUE(table->locate("NOMBRE", "DOS"));
        table->edit();
        table->setString("NOMBRE", "DOS BIS");
        table->setString("HORAS", "12");
        table->post();
        table->append();
        table->setString("NOMBRE", "CUATRO");
        table->post();
        table->close();
    }
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    EXPECT_EQ(table->recordCount(), 4u);
    EXPECT_EQ(walkNames(*table), (std::vector<std::string>{"UNO", "DOS BIS", "TRES", "CUATRO"}));
    ASSERT_TRUE(table->locate("NOMBRE", "DOS BIS"));
    EXPECT_EQ(table->getInteger("HORAS"), 12);
}

TEST_F(TablesWriteRead, DestroyingAnOpenTablePersistsToo)
{
    buildNames({"UNO"});
    {
        auto table = store.open("TABLA", Access::ReadWrite, Sharing::Exclusive);
        table->append();
        table->setString("NOMBRE", "DOS");
        table->post();
    }
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    EXPECT_EQ(walkNames(*table), (std::vector<std::string>{"UNO", "DOS"}));
}

TEST_F(TablesWriteRead, UnchangedReadWriteTableLeavesTheFileAlone)
{
    buildNames({"UNO"});
    const std::string path = folder.file("TABLA.DBF");
    std::string bytes = testing::readBytes(path);
    bytes[1] = 1;  // a date we would not write
    testing::writeBytes(path, bytes);
    auto table = store.open("TABLA", Access::ReadWrite, Sharing::Exclusive);
    table->first();
    table->locate("NOMBRE", "UNO");
    table->close();
    EXPECT_EQ(testing::readBytes(path), bytes);
}

TEST_F(TablesWriteRead, ReadOnlyTablesRefuseChanges)
{
    buildNames({"UNO"});
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    table->first();
    const std::function<void()> changes[] = {
        [&] { table->append(); },
        [&] { table->edit(); },
        [&] { table->setString("NOMBRE", "x"); },
        [&] { table->setBoolean("ACTIVO", true); },
        [&] { table->setFloat("NOTA", 1); },
    };
    for (const auto& change : changes) {
        const std::string fault = errorText(change);
        EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
    }
    EXPECT_EQ(table->recordCount(), 1u);
}

TEST_F(TablesWriteRead, SettingNeedsAppendOrEdit)
{
    buildNames({"UNO"});
    auto table = store.open("TABLA", Access::ReadWrite, Sharing::Exclusive);
    table->first();
    const std::string fault = errorText([&] { table->setString("NOMBRE", "x"); });
    EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
    table->edit();
    table->setString("NOMBRE", "x");
    table->post();
    EXPECT_NE(errorText([&] { table->setString("NOMBRE", "y"); }), "");
    EXPECT_EQ(table->getString("NOMBRE"), "x");
}

TEST_F(TablesWriteRead, WalkVisitsRecordsInOrder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i)
        names.push_back(concat("N", std::to_string(i)));
    buildNames(names);
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    EXPECT_EQ(table->recordCount(), 50u);
    EXPECT_EQ(walkNames(*table), names);
    EXPECT_EQ(walkNames(*table), names);  // first() starts over
}

TEST_F(TablesWriteRead, EmptyTableIsAtEnd)
{
    store.createTable("VACIA", kFields);
    auto table = store.open("VACIA", Access::ReadOnly, Sharing::Shared);
    EXPECT_EQ(table->recordCount(), 0u);
    table->first();
    EXPECT_TRUE(table->atEnd());
    EXPECT_TRUE(table->hasField("NOTA"));
    EXPECT_FALSE(table->hasField("NOPE"));
    EXPECT_FALSE(table->locate("NOMBRE", ""));
    const std::string fault = errorText([&] { table->getString("NOMBRE"); });
    EXPECT_NE(fault.find("VACIA"), std::string::npos) << fault;
}

TEST_F(TablesWriteRead, LocateMatchesExactlyIncludingLetterCase)
{
    buildNames({"Ana", "ANA", "ana ", "Ana Mar\xED" "a"});
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    ASSERT_TRUE(table->locate("NOMBRE", "ANA"));
    table->next();
    EXPECT_EQ(table->getString("NOMBRE"), "ana");  // the third: the match was the second
    ASSERT_TRUE(table->locate("NOMBRE", "ana"));
    EXPECT_EQ(table->getString("NOMBRE"), "ana");
    ASSERT_TRUE(table->locate("NOMBRE", "Ana Mar\xED" "a"));
    EXPECT_FALSE(table->locate("NOMBRE", "An"));
    EXPECT_FALSE(table->locate("NOMBRE", "Ana "));
    EXPECT_FALSE(table->locate("NOMBRE", "ANA MAR\xCD" "A"));
    EXPECT_EQ(table->getString("NOMBRE"), "Ana Mar\xED" "a");  // a miss leaves the current record
    ASSERT_TRUE(table->locate("HORAS", ""));
    EXPECT_EQ(table->getString("NOMBRE"), "Ana");
}

TEST_F(TablesWriteRead, MissingTableIsNamed)
{
    const std::string fault = errorText([&] { store.open("SOLUC", Access::ReadOnly, Sharing::Shared); });
    EXPECT_NE(fault.find("No existe la tabla SOLUC"), std::string::npos) << fault;
    EXPECT_NE(fault.find(folder.path()), std::string::npos) << fault;
}

TEST_F(TablesWriteRead, FileNameInAnyLetterCaseOpens)
{
    buildNames({"UNO"});
    std::filesystem::rename(folder.file("TABLA.DBF"), folder.file("tabla.dbf"));
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    table->first();
    EXPECT_EQ(table->getString("NOMBRE"), "UNO");
}

TEST_F(TablesWriteRead, ClosedTableRefusesWork)
{
    buildNames({"UNO"});
    auto table = store.open("TABLA", Access::ReadOnly, Sharing::Shared);
    table->close();
    table->close();  // twice is harmless
    const std::string fault = errorText([&] { table->first(); });
    EXPECT_NE(fault.find("TABLA"), std::string::npos) << fault;
}

}  // namespace
}  // namespace tt
