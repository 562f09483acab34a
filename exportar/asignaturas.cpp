// ASIGNOMT, subjects and activities in one code space: an activity's code
// is stored with a leading "*" and ESTAREA tells the two kinds apart.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "dbase/record_writer.h"
#include "gepa/gepa_files.h"
#include "gepa/line_reading.h"
#include "lookup/code_list.h"
#include "exportar/messages.h"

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
    RecordWriter fields(asignomt, {"COD", "CODLARGO", "NOMBRE"}), estarea(asignomt, {"ESTAREA"});
    asignomt.reserve(lines.size());
    codes.reserve(lines.size());
    for (std::string_view text : lines) {
        const CutLine<GepaAsignat> line(text);
        if (!line.isData())
            continue;
        const std::string_view code = line[GepaAsignat::Code];
        if (!codes.addIfAbsent(code)) {
            repeated.add(code);
            continue;  // the first line with a code wins
        }
        asignomt.append();
        fields.setStrings({code, line[GepaAsignat::ShortName], line[GepaAsignat::Name]});
        estarea.setBoolean(0, false);
        asignomt.post();
    }
}

// An activity's code, from a data line of its file: "*" and the code there.
std::optional<std::string_view> activityCodeOf(std::string_view line, std::string& scratch)
{
    const CutLine<GepaActividades> activity(line);
    if (!activity.isData())
        return std::nullopt;
    scratch.assign(1, '*');
    scratch += activity[GepaActividades::Code];
    return scratch;
}

void addActivities(Table& asignomt, CodeList& codes, const TextLines& lines, const CodeKeys& keys,
                   CodeSample& repeated)
{
    RecordWriter fields(asignomt, {"COD", "CODLARGO", "NOMBRE", "CODTAREA"}), estarea(asignomt, {"ESTAREA"});
    asignomt.reserve(lines.size());
    codes.reserve(codes.size() + lines.size());
    std::string scratch;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CutLine<GepaActividades> line(lines[i]);
        const auto activity = activityCodeOf(line.text(), scratch);
        if (!activity)
            continue;
        const std::string_view code = *activity;
        if (!codes.addIfAbsent(code, keys.of(i))) {
            repeated.add(code);
            continue;
        }
        // Kept on purpose: the long code (CODLARGO) is the start of the
        // name; the two ranges overlap, each cut and trimmed by itself.
        asignomt.append();
        fields.setStrings(
            {code, line[GepaActividades::ShortName], line[GepaActividades::Name], line[GepaActividades::Task]});
        estarea.setBoolean(0, true);
        asignomt.post();
    }
}
}  // namespace

std::vector<InputReadAhead::File> actividadesInputs(const std::string& folder)
{
    std::vector<InputReadAhead::File> files;
    if (auto path = findInput(folder, GepaActividades::kFile))
        files.push_back({std::move(*path), readTextFileLines, activityCodeOf});
    return files;
}

void ConvertirAsignaturas(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, GepaAsignat::kFile, messages::kNoSubjectsFile);
    if (!path)
        return;
    const auto subjectLines = readInput(ctx, *path, GepaAsignat::kFile, readTextFileLines);

    auto built = startTable(ctx, "ASIGNOMT", kAsignaturasFields);
    CodeList codes;  // shared by both files: one code space
    CodeSample repeated;
    addSubjects(built->table(), codes, subjectLines, repeated);
    reportRepeatedCodes(ctx, "ASIGNOMT", GepaAsignat::kFile, repeated);
    // The activities file is optional: without it the table holds the subjects only.
    if (const auto activities = findInput(ctx.folder, GepaActividades::kFile)) {
        CodeSample repeatedActivities;
        const auto lines = readInput(ctx, *activities, GepaActividades::kFile, readTextFileLines);
        addActivities(built->table(), codes, lines, ctx.readAhead.takeCodeKeys(*activities, lines, activityCodeOf),
                      repeatedActivities);
        reportRepeatedCodes(ctx, "ASIGNOMT", GepaActividades::kFile, repeatedActivities);
    }
    commitTable(ctx, *built);
}

}  // namespace tt
