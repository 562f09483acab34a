// PROFT, the teachers: one record per teacher code, the first line with a
// code wins.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "dbase/record_writer.h"
#include "gepa/gepa_files.h"
#include "gepa/line_reading.h"
#include "lookup/code_list.h"
#include "exportar/messages.h"

namespace tt {

namespace {
const std::vector<FieldDef> kProfesoresFields = {
    {"ABREV", FieldKind::String, 10},
    {"NOMBRE", FieldKind::String, 80},
    {"DEPART", FieldKind::String, 40},
    {"DNI", FieldKind::Integer},
};

// The teacher code of a data line.
std::optional<std::string_view> teacherCodeOf(std::string_view line, std::string& /*scratch*/)
{
    const CutLine<GepaProf> teacher(line);
    if (!teacher.isData())
        return std::nullopt;
    return teacher[GepaProf::Code];
}
}  // namespace

std::vector<InputReadAhead::File> profesoresInputs(const std::string& folder)
{
    std::vector<InputReadAhead::File> files;
    if (auto path = findInput(folder, GepaProf::kFile))
        files.push_back({std::move(*path), readTextFileLines, teacherCodeOf});
    return files;
}

void ConvertirProfesores(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, GepaProf::kFile, messages::kNoTeachersFile);
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, GepaProf::kFile, readTextFileLines);
    const CodeKeys keys = ctx.readAhead.takeCodeKeys(*path, lines, teacherCodeOf);

    auto built = startTable(ctx, "PROFT", kProfesoresFields);
    Table& proft = built->table();
    CodeList codes;
    CodeSample repeated;
    RecordWriter fields(proft, {"ABREV", "NOMBRE", "DEPART"});
    proft.reserve(lines.size());
    codes.reserve(lines.size());
    std::string scratch;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CutLine<GepaProf> line(lines[i]);
        const auto teacher = teacherCodeOf(line.text(), scratch);
        if (!teacher)
            continue;
        const std::string_view code = *teacher;
        if (!codes.addIfAbsent(code, keys.of(i))) {
            repeated.add(code);
            continue;  // the first line with a code wins
        }
        proft.append();
        fields.setStrings({code, line[GepaProf::Name], line[GepaProf::Department]});
        proft.post();
    }
    reportRepeatedCodes(ctx, "PROFT", GepaProf::kFile, repeated);
    commitTable(ctx, *built);
}

}  // namespace tt
