// AULAT, the rooms: one record per data line, no duplicate test.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "dbase/record_writer.h"
#include "gepa/gepa_files.h"
#include "gepa/line_reading.h"
#include "exportar/messages.h"

namespace tt {

namespace {
// Field layout of AULAT. Only ABREV, NOMBRE and ABREVCORTA are filled below, so EDIFICIO and
// MAXALUM are never set by this builder.
const std::vector<FieldDef> kAulasFields = {
    {"ABREV", FieldKind::String, 10},
    {"NOMBRE", FieldKind::String, 80},
    {"EDIFICIO", FieldKind::String, 1},
    {"MAXALUM", FieldKind::Integer},
    {"ABREVCORTA", FieldKind::String, 4},
};
}  // namespace

void ConvertirAulas(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, GepaAulas::kFile, messages::kNoRoomsFile);
    // The missing-file message and status -1 are already set by findRequiredInput. Returning
    // before startTable leaves the old AULAT untouched and its record count unasked.
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, GepaAulas::kFile, readTextFileLines);

    auto built = startTable(ctx, "AULAT", kAulasFields);
    Table& aulat = built->table();
    RecordWriter fields(aulat, {"ABREV", "NOMBRE", "ABREVCORTA"});
    aulat.reserve(lines.size());
    for (std::string_view text : lines) {
        const CutLine<GepaAulas> line(text);
        if (!line.isData())
            continue;
        aulat.append();
        fields.setStrings({line[GepaAulas::Code], line[GepaAulas::Name], line[GepaAulas::ShortCode]});
        aulat.post();
    }
    // The new AULAT is compared with the one it replaces before it takes that table's place.
    commitTable(ctx, *built);
}

}  // namespace tt
