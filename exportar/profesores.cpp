// PROFT, the teachers: one record per teacher code, the first line with a
// code wins.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "gepa/gepa_line.h"
#include "gepa/line_reading.h"
#include "lookup/code_list.h"

namespace tt {

namespace {
const std::vector<FieldDef> kProfesoresFields = {
    {"ABREV", FieldKind::String, 10},
    {"NOMBRE", FieldKind::String, 80},
    {"DEPART", FieldKind::String, 40},
    {"DNI", FieldKind::Integer},
};
}  // namespace

void ConvertirProfesores(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, kProfesoresFile,
                                        "No existe archivo de profesores (GEPA_PROF.TXT)");
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, "GEPA_PROF.TXT", readTextFileLines);

    auto built = startTable(ctx, "PROFT", kProfesoresFields);
    Table& proft = built->table();
    CodeList codes;
    CodeSample repeated;
    const FieldHandle abrev = proft.field("ABREV"), nombre = proft.field("NOMBRE"), depart = proft.field("DEPART");
    proft.reserve(lines.size());
    for (std::string_view line : lines) {
        if (!isDataLine(line, "GEPA_PROF.TXT"))
            continue;
        const std::string_view code = trimmedFieldView(line, 2, 4);
        if (!codes.addIfAbsent(code)) {
            repeated.add(code);
            continue;  // the first line with a code wins
        }
        proft.append();
        proft.setString(abrev, code);
        proft.setString(nombre, trimmedFieldView(line, 6, 90));
        proft.setString(depart, trimmedFieldView(line, 96, 50));
        proft.post();
    }
    reportRepeatedCodes(ctx, "PROFT", "GEPA_PROF.TXT", repeated);
    commitTable(ctx, *built);
}

}  // namespace tt
