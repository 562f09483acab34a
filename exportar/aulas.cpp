// AULAT, the rooms: one record per data line, no duplicate test.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "gepa/gepa_line.h"
#include "gepa/line_reading.h"

namespace tt {

namespace {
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
    const auto path = findRequiredInput(ctx, kAulasFile,
                                        "No existe archivo de aulas (GEPA_AULAS.TXT)");
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, "GEPA_AULAS.TXT", readTextFileLines);

    auto built = startTable(ctx, "AULAT", kAulasFields);
    Table& aulat = built->table();
    const FieldHandle abrev = aulat.field("ABREV"), nombre = aulat.field("NOMBRE"),
                      abrevcorta = aulat.field("ABREVCORTA");
    aulat.reserve(lines.size());
    for (std::string_view line : lines) {
        if (!isDataLine(line, "GEPA_AULAS.TXT"))
            continue;
        aulat.append();
        aulat.setString(abrev, trimmedFieldView(line, 2, 10));
        aulat.setString(nombre, trimmedFieldView(line, 86, 100));
        aulat.setString(abrevcorta, trimmedFieldView(line, 12, 4));
        aulat.post();
    }
    commitTable(ctx, *built);
}

}  // namespace tt
