// GRUPOST, the groups (class units): one record per data line, with a
// description composed of the line's parts.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "dbase/record_writer.h"
#include "gepa/gepa_files.h"
#include "gepa/line_reading.h"
#include "exportar/messages.h"

namespace tt {

namespace {
// Field layout of GRUPOST. Every field is set from the line below.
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
    const auto path = findRequiredInput(ctx, GepaGrupo::kFile, messages::kNoGroupsFile);
    // With the groups file missing, the old GRUPOST is kept and the later builders still run.
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, GepaGrupo::kFile, readTextFileLines);

    auto built = startTable(ctx, "GRUPOST", kGruposFields);
    Table& grupost = built->table();
    RecordWriter fields(grupost, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "UNIDAD", "DESCRIP", "ABREVCORTA"});
    grupost.reserve(lines.size());
    for (std::string_view text : lines) {
        // Kept on purpose: the name rule compares with GEPA_GRUPOS.TXT (gepa_files.h).
        const CutLine<GepaGrupo> line(text);
        if (!line.isData())
            continue;
        const std::string_view unidad = line[GepaGrupo::Unit];
        const std::string_view turno = line[GepaGrupo::Shift];
        std::string_view nivel = line[GepaGrupo::Level];
        const std::string_view curso = line[GepaGrupo::Course];
        // GRUPO is the unit's last character: unit "1ESOA" gives "A". Without the empty check,
        // substr(size() - 1) on an empty unit would get an out-of-range start and throw
        // std::out_of_range.
        const std::string_view grupo = unidad.empty() ? std::string_view() : unidad.substr(unidad.size() - 1);
        // An empty level becomes "NIV" both in NIVEL and in the description.
        if (nivel.empty())
            nivel = "NIV";
        // Built from the parts in order. Description "Primero", shift "M", level "ESO", course "1"
        // and group "A" give "(Primero) M ESO 1 A".
        std::string descrip = "(";
        for (std::string_view part : {line[GepaGrupo::Description], std::string_view(") "), turno,
                                      std::string_view(" "), nivel, std::string_view(" "), curso,
                                      std::string_view(" "), grupo})
            descrip += part;

        // TURNO kept on purpose: one letter here, the whole shift in DESCRIP.
        grupost.append();
        // The unit fills both ABREV and UNIDAD. The views point into `lines` and `descrip`, which
        // outlive this call.
        fields.setStrings({unidad, turno, nivel, curso, grupo, unidad, descrip, line[GepaGrupo::ShortCode]});
        grupost.post();
    }
    commitTable(ctx, *built);
}

}  // namespace tt
