// GRUPOST, the groups (class units): one record per data line, with a
// description composed of the line's parts.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "gepa/gepa_line.h"
#include "gepa/line_reading.h"

#include <array>

namespace tt {

namespace {
const std::vector<FieldDef> kGruposFields = {
    {"ABREV", FieldKind::String, 10},
    {"TURNO", FieldKind::String, 1},
    {"NIVEL", FieldKind::String, 5},
    {"CURSO", FieldKind::String, 3},
    {"GRUPO", FieldKind::String, 2},
    {"UNIDAD", FieldKind::String, 10},
    {"DESCRIP", FieldKind::String, 80},
    {"ABREVCORTA", FieldKind::String, 4},
};
}  // namespace

void ConvertirGrupos(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, kGruposFile,
                                        "No existe archivo de grupos (GEPA_GRUPO.TXT)");
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, "GEPA_GRUPO.TXT", readTextFileLines);

    auto built = startTable(ctx, "GRUPOST", kGruposFields);
    Table& grupost = built->table();
    const std::array fields = {grupost.field("ABREV"),  grupost.field("TURNO"),   grupost.field("NIVEL"),
                               grupost.field("CURSO"),  grupost.field("GRUPO"),   grupost.field("UNIDAD"),
                               grupost.field("DESCRIP"), grupost.field("ABREVCORTA")};
    grupost.reserve(lines.size());
    for (std::string_view line : lines) {
        // GEPA heads this file with the name GEPA_GRUPOS.TXT, with a final S;
        // kept on purpose: a line naming GEPA_GRUPO.TXT is data.
        if (!isDataLine(line, "GEPA_GRUPOS.TXT"))
            continue;
        const std::string_view unidad = trimmedFieldView(line, 2, 10);
        const std::string_view turno = trimmedFieldView(line, 35, 3);
        std::string_view nivel = trimmedFieldView(line, 16, 3);
        const std::string_view curso = trimmedFieldView(line, 22, 3);
        const std::string_view grupo = unidad.empty() ? std::string_view() : unidad.substr(unidad.size() - 1);
        if (nivel.empty())
            nivel = "NIV";
        std::string descrip = "(";
        for (std::string_view part : {trimmedFieldView(line, 25, 10), std::string_view(") "), turno,
                                      std::string_view(" "), nivel, std::string_view(" "), curso,
                                      std::string_view(" "), grupo})
            descrip += part;

        // TURNO kept on purpose: one letter here, the whole shift in DESCRIP.
        const std::array<std::string_view, fields.size()> values = {
            unidad, turno, nivel, curso, grupo, unidad, descrip, trimmedFieldView(line, 12, 4)};
        grupost.append();
        grupost.setStrings(fields, values);
        grupost.post();
    }
    commitTable(ctx, *built);
}

}  // namespace tt
