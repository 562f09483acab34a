// ASIGNOMT, subjects and activities in one code space: an activity's code
// is stored with a leading "*" and ESTAREA tells the two kinds apart.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "platform/paths.h"
#include "gepa/gepa_line.h"
#include "gepa/line_reading.h"
#include "lookup/code_list.h"

namespace tt {

namespace {
const std::vector<FieldDef> kAsignaturasFields = {
    {"COD", FieldKind::String, 10},
    {"CODLARGO", FieldKind::String, 10},
    {"NOMBRE", FieldKind::String, 80},
    {"ESTAREA", FieldKind::Logical},
    {"CODTAREA", FieldKind::String, 10},
};

void addSubjects(Table& asignomt, CodeList& codes, const TextLines& lines, CodeSample& repeated)
{
    asignomt.reserve(lines.size());
    for (std::string_view line : lines) {
        if (!isDataLine(line, "GEPA_ASIGNAT.TXT"))
            continue;
        const std::string_view code = trimmedFieldView(line, 2, 4);
        if (!codes.addIfAbsent(code)) {
            repeated.add(code);
            continue;  // the first line with a code wins
        }
        asignomt.append();
        asignomt.setString("COD", code);
        asignomt.setString("CODLARGO", trimmedFieldView(line, 6, 20));
        asignomt.setString("NOMBRE", trimmedFieldView(line, 26, 150));
        asignomt.setBoolean("ESTAREA", false);
        asignomt.post();
    }
}

void addActivities(Table& asignomt, CodeList& codes, const TextLines& lines, CodeSample& repeated)
{
    asignomt.reserve(lines.size());
    std::string key;
    for (std::string_view line : lines) {
        if (!isDataLine(line, "GEPA_ACTIVIDADES.TXT"))
            continue;
        key.assign(1, '*');
        key += trimmedFieldView(line, 2, 4);
        if (!codes.addIfAbsent(key)) {
            repeated.add(key);
            continue;
        }
        asignomt.append();
        asignomt.setString("COD", key);
        // Kept on purpose: the long code is the start of the name; the two
        // ranges overlap, each cut and trimmed by itself.
        asignomt.setString("CODLARGO", trimmedFieldView(line, 6, 10));
        asignomt.setString("NOMBRE", trimmedFieldView(line, 6, 60));
        asignomt.setBoolean("ESTAREA", true);
        asignomt.setString("CODTAREA", trimmedFieldView(line, 66, 3));
        asignomt.post();
    }
}
}  // namespace

void ConvertirAsignaturas(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, "gepa_asignat.txt",
                                        "No existe archivo de asignaturas (GEPA_ASIGNAT.TXT)");
    if (!path)
        return;
    const auto subjectLines = readInput(ctx, *path, "GEPA_ASIGNAT.TXT", readTextFileLines);

    auto built = startTable(ctx, "ASIGNOMT", kAsignaturasFields);
    CodeList codes;  // shared by both files: one code space
    CodeSample repeated;
    addSubjects(built->table(), codes, subjectLines, repeated);
    reportRepeatedCodes(ctx, "ASIGNOMT", "GEPA_ASIGNAT.TXT", repeated);
    // The activities file is optional: without it the table holds the subjects only.
    if (const auto activities = findFile(ctx.ruta, kActividadesFile)) {
        CodeSample repeatedActivities;
        addActivities(built->table(), codes,
                      readInput(ctx, *activities, "GEPA_ACTIVIDADES.TXT", readTextFileLines), repeatedActivities);
        reportRepeatedCodes(ctx, "ASIGNOMT", "GEPA_ACTIVIDADES.TXT", repeatedActivities);
    }
    commitTable(ctx, *built);
}

}  // namespace tt
