// ASIGT, subjects paired with groups. Every record is built in four
// steps, each reading what the one before stored:
//   1. the assignment, from a line of the subject-group file;
//   2. its group's shift, level, course and letter, from the first GRUPOST
//      record whose ABREV equals its CGRUP;
//   3. its hours and session pattern, from the first subject-course line
//      of its CASIG, NIVEL and CURSO;
//   4. without such a line, 1 hour and the pattern "1".
// A step reads nothing of other records, so steps 1 and 2 are made line by
// line in one walk over the subject-group file, and steps 3 and 4 record
// by record in one walk over the table. The first matches are found
// through indexes built once, so that the builder grows linearly with its
// input; the subject-course file is indexed, and the key of every record
// looked up there, on the second core while steps 1 and 2 run, and the
// walk of steps 3 and 4 tells the table the records it is done with as it
// goes, which the store may write meanwhile (asigt_lookups.h).
#include "exportar/asigt_lookups.h"
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "exportar/session_pattern.h"
#include "dbase/record_reader.h"
#include "dbase/record_writer.h"
#include "gepa/gepa_files.h"
#include "text/bytes.h"
#include "text/numbers.h"
#include "exportar/messages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace tt {

namespace {
const std::vector<FieldDef> kAsignaturasGrupoFields = {
    {"CASIG", FieldKind::String, 10},
    {"CPROF", FieldKind::String, 10},
    {"CGRUP", FieldKind::String, 10},
    {"CAULA", FieldKind::String, 10},
    {"CTAREA", FieldKind::String, 10},
    {"TURNO", FieldKind::String, 1},
    {"NIVEL", FieldKind::String, 5},
    {"CURSO", FieldKind::String, 3},
    {"GRUPO", FieldKind::String, 2},
    {"HORAS", FieldKind::Float},
    {"SESIONES", FieldKind::String, 20},
};

// The hours of a line of the subject-course file, where blank is 1 and a
// comma is a decimal point.
double hoursOf(std::string_view line)
{
    std::string text{CutLine<GepaAsignatCurso>(line)[GepaAsignatCurso::Hours]};
    if (text.empty())
        text.assign(1, '1');
    std::replace(text.begin(), text.end(), ',', '.');
    return parseFloat(text);
}
const CourseLineReading kSubjectCourseLines = {
    GepaAsignatCurso::kFile.upperName,
    [](std::string_view line) { return CutLine<GepaAsignatCurso>(line).isData(); },
    [](std::string_view text) {
        const CutLine<GepaAsignatCurso> line(text);
        return CourseKey{line[GepaAsignatCurso::Subject], line[GepaAsignatCurso::Level],
                         line[GepaAsignatCurso::Course]};
    },
    hoursOf,
};

// The key of step 3: the subject, level and course that the record holds.
constexpr std::array<std::string_view, 3> kCourseKeyFields = {"CASIG", "NIVEL", "CURSO"};

// The fields of ASIGT, as the steps write and read them.
struct AsigtFields {
    explicit AsigtFields(Table& table)
        : asigt(table), assignment(table, {"CASIG", "CGRUP", "CTAREA"}), cgrup(table, {"CGRUP"}),
          group(table, {"TURNO", "NIVEL", "CURSO", "GRUPO"}), courseKey(table, kCourseKeyFields),
          hours(table, {"HORAS", "SESIONES"}), horas(table, {"HORAS"}), code(table, {"CASIG", "CGRUP"})
    {
    }
    Table& asigt;
    RecordWriter assignment;
    RecordReader cgrup;
    RecordWriter group;
    RecordReader courseKey;
    RecordWriter hours;
    enum { Horas, Sesiones };
    RecordReader horas, code;
};

// The subject and group of a record as the report shows them:
// "CASIG/CGRUP".
std::string assignmentCode(const AsigtFields& f)
{
    std::array<std::string_view, 2> texts;
    f.code.getTexts(texts);
    return concat(texts[0], "/", texts[1]);
}

// The groups of GRUPOST by ABREV, the first record of each, with the
// bytes that their four texts give the fields of an ASIGT record.
GroupIndex readGroups(TableStore& store, const AsigtFields& f)
{
    auto grupost = store.open("GRUPOST", Access::ReadOnly, Sharing::Shared);
    const RecordReader fields(*grupost, {"TURNO", "NIVEL", "CURSO", "GRUPO", "ABREV"});
    GroupIndex groups;
    groups.reserve(grupost->recordCount());
    for (grupost->first(); !grupost->atEnd(); grupost->next()) {
        std::array<std::string_view, 5> texts;
        fields.getTexts(texts);
        groups.add(texts[4], f.group.fieldBytes(std::span(texts).first(4)));
    }
    grupost->close();
    return groups;
}

// Step 1: the subject and group codes of the line, and the task "*LEC".
void addAssignment(AsigtFields& f, const CutLine<GepaAsignatGrupo>& line)
{
    f.assignment.setStrings({line[GepaAsignatGrupo::Subject], line[GepaAsignatGrupo::Group], "*LEC"});
}

// Step 2: shift, level, course and letter of the first GRUPOST record
// whose ABREV equals the record's CGRUP exactly; without one they stay
// empty.
void copyGroup(AsigtFields& f, const GroupIndex& groups, CodeSample& withoutGroup)
{
    const std::string_view cgrup = f.cgrup.getText(0);
    if (const auto group = groups.find(cgrup))
        f.group.setFieldBytes(*group);
    else
        withoutGroup.add(cgrup);
}

// The key of step 3 of a record, read from a copy of its key fields
// (made by AsigtFields::courseKey) on either side of the lookups, each with
// a reader of its own.
CourseKeyOf courseKeyOfCopies(const Table& asigt)
{
    return [readers = std::array{RecordReader(asigt, kCourseKeyFields), RecordReader(asigt, kCourseKeyFields)}](
               std::string_view copied, Core side) {
        std::array<std::string_view, kCourseKeyFields.size()> texts;
        readers[side == Core::Caller ? 0 : 1].getTexts(copied, texts);
        return CourseKey{texts[0], texts[1], texts[2]};
    };
}

// Step 3: the hours of the line, read back and raised to 1 when below, and
// the session pattern of the hours stored.
void writeCourseHours(AsigtFields& f, double lineHours)
{
    f.hours.setFloat(AsigtFields::Horas, lineHours);
    double stored = f.horas.getFloat(0);
    if (stored < 1) {
        stored = 1;
        f.hours.setFloat(AsigtFields::Horas, stored);
    }
    f.hours.setString(AsigtFields::Sesiones, sessionPattern(stored));
}

// Step 4: 1 hour and the pattern "1".
void writeDefaultHours(AsigtFields& f)
{
    f.hours.setFloat(AsigtFields::Horas, 1);
    f.hours.setString(AsigtFields::Sesiones, "1");
}

// Steps 1 and 2, one record for every data line; a copy of the key of
// step 3 of each record goes to `keys`, for its line to be found
// meanwhile.
void addAssignments(AsigtFields& f, const TextLines& lines, const GroupIndex& groups, CodeSample& withoutGroup,
                    CourseLinesOfRecords* keys)
{
    f.asigt.reserve(lines.size());
    walkLookingAhead(
        lines.size(),
        [&](std::size_t ahead) { groups.prefetch(CutLine<GepaAsignatGrupo>(lines[ahead])[GepaAsignatGrupo::Group]); },
        [&](std::size_t i) {
            const CutLine<GepaAsignatGrupo> line(lines[i]);
            if (!line.isData())
                return;
            f.asigt.append();
            addAssignment(f, line);
            copyGroup(f, groups, withoutGroup);
            if (keys)
                keys->add([&](char* to) { f.courseKey.copyFieldBytes(to); });
            f.asigt.post();
        });
}

// How often steps 3 and 4 tell the table the records they are done with,
// which its store may then write while the others are made.
constexpr std::size_t kRecordsToldFinal = 1024;

// Steps 3 and 4, record by record, each record's line found before.
void setHours(NewTable& built, AsigtFields& f, const CourseHoursFound& found, CodeSample& defaulted)
{
    Table& asigt = built.table();
    HoursWritten written;
    const auto copy = [&](std::size_t earlier) { f.hours.copyFields(earlier); };
    std::size_t record = 0;
    for (asigt.first(); !asigt.atEnd(); asigt.next(), ++record) {
        if (const auto ahead = found.lines.of(record + kLookAhead))
            found.courses.prefetchHours(*ahead);
        asigt.edit();
        if (const auto line = found.lines.of(record)) {
            const double lineHours = found.courses.lineHours(*line);
            written.give(lineHours, asigt.position(), copy, [&] { writeCourseHours(f, lineHours); });
        } else {
            defaulted.addMade([&] { return assignmentCode(f); });
            written.give(std::nullopt, asigt.position(), copy, [&] { writeDefaultHours(f); });
        }
        asigt.post();
        if ((record + 1) % kRecordsToldFinal == 0)
            built.recordsFinal(record + 1);
    }
}
}  // namespace

std::vector<InputReadAhead::File> asignaturasGrupoInputs(const std::string& folder)
{
    std::vector<InputReadAhead::File> files;
    if (auto assignments = findInput(folder, GepaAsignatGrupo::kFile))
        files.push_back({std::move(*assignments), readTextFileLines});
    if (auto courses = findInput(folder, GepaAsignatCurso::kFile))
        files.push_back({std::move(*courses), readListLines});
    return files;
}

void ConvertirAsignaturasGrupo(BuilderContext& ctx)
{
    const auto path = findRequiredInput(ctx, GepaAsignatGrupo::kFile, messages::kNoAssignmentsFile);
    if (!path)
        return;
    const auto assignmentLines = readInput(ctx, *path, GepaAsignatGrupo::kFile, readTextFileLines);

    auto built = startTable(ctx, "ASIGT", kAsignaturasGrupoFields);
    AsigtFields f(built->table());
    const GroupIndex groups = readGroups(ctx.store, f);
    // The subject-course file, read ahead while the builders before this
    // one ran, is indexed while steps 1 and 2 run; what goes wrong there
    // comes out after them, where reading it then would have told it.
    const auto coursesPath = findInput(ctx.folder, GepaAsignatCurso::kFile);
    std::optional<CourseLinesOfRecords> courseLines;
    if (coursesPath)
        courseLines.emplace([&ctx, path = *coursesPath] { return ctx.readAhead.take(path, readListLines); },
                            kSubjectCourseLines, f.courseKey.fieldBytesSize(), courseKeyOfCopies(f.asigt),
                            assignmentLines.size());

    CodeSample withoutGroup;
    addAssignments(f, assignmentLines, groups, withoutGroup, courseLines ? &*courseLines : nullptr);
    ctx.state.report.addCodes(true, withoutGroup, messages::kAssignmentsWithoutGroup);

    if (!coursesPath) {
        // Kept on purpose: the run status does not record this absence, the
        // records keep no hours and no pattern, and the message calls the
        // subject-course file "archivo de grupos".
        ctx.ui.showMessage(messages::kNoCoursesFile);
        commitTable(ctx, *built);
        return;
    }
    const CourseHoursFound found = courseLines->take();
    reportTextSource(ctx.state.report, GepaAsignatCurso::kFile.upperName, found.courses.source());
    CodeSample defaulted;
    setHours(*built, f, found, defaulted);
    ctx.state.report.addCodes(false, defaulted, messages::kAssignmentsWithDefaultHours);
    commitTable(ctx, *built);
}

}  // namespace tt
