// The dBase reader on any bytes: the input is a table file, opened through
// the table store, walked record by record with every field read as a
// string, an integer and a float, by name and through the record reader,
// searched, and then appended to and read back. A damaged file must end in tt::Error; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "dbase/dbf_layout.h"
#include "dbase/dbf_table_store.h"
#include "dbase/record_reader.h"
#include "text/error.h"

namespace {

using namespace tt;
using tt::fuzz::check;

constexpr const char* kTable = "FUZZ";

// Each reading of a field on its own: one that does not convert is a
// message, not a reason to stop the walk.
void readEveryWay(const Table& table, const std::string& field)
{
    try {
        (void)table.getString(field);
    } catch (const Error&) {
    }
    try {
        (void)table.getInteger(field);
    } catch (const Error&) {
    }
    try {
        (void)table.getFloat(field);
    } catch (const Error&) {
    }
}

// The record reader gives what reading by name gives, field by field and
// all the fields at once, errors included.
void readThroughReader(const Table& table, const RecordReader& reader, const std::vector<DbfField>& fields)
{
    std::optional<std::string> firstError;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string byName, byReader;
        try {
            byName = table.getString(fields[i].name);
        } catch (const Error& error) {
            byName = std::string("error: ") + error.what();
            if (!firstError)
                firstError = error.what();
        }
        try {
            byReader = reader.getText(i);
        } catch (const Error& error) {
            byReader = std::string("error: ") + error.what();
        }
        check(byName == byReader, "el lector de registros no lee lo que se lee por el nombre del campo");
    }
    std::vector<std::string_view> texts(fields.size());
    try {
        reader.getTexts(texts);
    } catch (const Error& error) {
        check(firstError == error.what(), "el lector de registros falla donde no falla la lectura por nombre");
        return;
    }
    check(!firstError, "el lector de registros no falla donde falla la lectura por nombre");
    for (std::size_t i = 0; i < fields.size(); ++i)
        check(texts[i] == table.getString(fields[i].name), "el lector de registros no lee todos los campos a la vez");
}

// The first value that a walk reads from a field, when it reads one.
struct Sample {
    std::string field;
    std::string value;
    bool found = false;
};

Sample walk(Table& table, const std::vector<DbfField>& fields)
{
    Sample sample;
    std::size_t seen = 0;
    std::vector<std::string> names;
    for (const DbfField& field : fields)
        names.push_back(field.name);
    const RecordReader reader(table, names);
    for (table.first(); !table.atEnd(); table.next()) {
        ++seen;
        readThroughReader(table, reader, fields);
        for (const DbfField& field : fields) {
            readEveryWay(table, field.name);
            if (!sample.found) {
                try {
                    sample.value = table.getString(field.name);
                    sample.field = field.name;
                    sample.found = true;
                } catch (const Error&) {
                }
            }
        }
    }
    check(seen == table.recordCount(), "el recorrido no visita tantos registros como cuenta la tabla");
    return sample;
}

void readOnly(DbfTableStore& store, const std::vector<DbfField>& fields)
{
    const auto table = store.open(kTable, Access::ReadOnly, Sharing::Shared);
    const Sample sample = walk(*table, fields);
    if (sample.found) {
        check(table->locate(sample.field, sample.value), "locate no encuentra un valor que el recorrido leyó");
        check(table->getString(sample.field) == sample.value, "locate se detiene en un registro con otro valor");
    }
    check(!table->locate(fields.front().name, std::string(300, 'x')), "locate encuentra un valor más ancho que el campo");
    table->close();
}

// Appends a record, sets its first field from a string and reads the
// table again: one record more, whatever the file held before.
void appendOne(DbfTableStore& store, const std::vector<DbfField>& fields)
{
    std::size_t before = 0;
    {
        const auto table = store.open(kTable, Access::ReadWrite, Sharing::Exclusive);
        before = table->recordCount();
        table->append();
        try {
            table->setString(fields.front().name, "1");
        } catch (const Error&) {
        }
        table->post();
        table->close();
    }
    const auto again = store.open(kTable, Access::ReadOnly, Sharing::Shared);
    check(again->recordCount() == before + 1, "la tabla no tiene un registro más tras añadirlo");
    (void)walk(*again, fields);
    again->close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const tt::fuzz::ScratchFolder scratch("dbf");
    const auto folder = scratch.freshFolder("tablas");
    const std::string_view bytes = tt::fuzz::bytesOf(data, size);
    tt::fuzz::writeFile(folder / (std::string(kTable) + ".DBF"), bytes);

    // The fields as the header gives them; a header the reader refuses
    // must be refused by the store too.
    std::vector<DbfField> fields;
    bool headerAccepted = true;
    try {
        fields = parseDbfHeader(bytes, kTable).fields;
    } catch (const Error&) {
        headerAccepted = false;
    }
    DbfTableStore store(folder.string());
    try {
        readOnly(store, fields);
        check(headerAccepted, "el almacén abre una tabla cuya cabecera se rechaza");
    } catch (const Error&) {
        return 0;
    }
    try {
        appendOne(store, fields);
    } catch (const Error&) {
    }
    return 0;
}
