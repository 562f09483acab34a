// ASIGT, subjects paired with groups. Every record is built in four
// steps, each reading what the one before stored:
//   1. the assignment, from a line of the subject-group file;
//   2. its group's shift, level, course and letter, from the first GRUPOST
//      record whose ABREV equals its group code;
//   3. its hours and session pattern, from the first subject-course line
//      of its subject, level and course;
//   4. without such a line, 1 hour and the pattern "1".
// A step reads nothing of other records, so steps 1 and 2 are made line by
// line in one walk over the subject-group file, and steps 3 and 4 record
// by record in one walk over the table. The first matches are found
// through indexes built once (asigt_lookups.h), so that the builder grows
// linearly with its input. The line of step 3 is found ahead from the
// codes that steps 1 and 2 will store (recordKeysOf): a second thread
// indexes the subject-course file while steps 1 and 2 run and then finds
// the lines from the last record back, while this thread, once steps 1
// and 2 are done, finds them from the first on until the two meet. The
// walk of steps 3 and 4 then finds every line waiting, and tells the table
// the records it is done with as it goes, which the store may write
// meanwhile.
#include "exportar/asigt_lookups.h"
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "exportar/session_pattern.h"
#include "dbase/dbf_values.h"
#include "dbase/record_reader.h"
#include "dbase/record_writer.h"
#include "gepa/gepa_files.h"
#include "text/bytes.h"
#include "text/numbers.h"
#include "exportar/messages.h"

#include <algorithm>
#include <array>
#include <optional>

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

// The width of a field of ASIGT.
std::size_t widthOf(std::string_view field)
{
    const auto found = std::find_if(kAsignaturasGrupoFields.begin(), kAsignaturasGrupoFields.end(),
                                    [&](const FieldDef& def) { return def.name == field; });
    return static_cast<std::size_t>(found->width);
}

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

// The fields of ASIGT, in the groups that the steps write together.
struct AsigtFields {
    explicit AsigtFields(Table& asigt)
        : assignment(asigt, {"CASIG", "CGRUP", "CTAREA"}), group(asigt, {"TURNO", "NIVEL", "CURSO", "GRUPO"}),
          hours(asigt, {"HORAS", "SESIONES"}), horas(asigt, {"HORAS"}), code(asigt, {"CASIG", "CGRUP"})
    {
    }
    RecordWriter assignment, group, hours;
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
        const std::string bytes = f.group.fieldBytes(std::span(texts).first(4));
        groups.add(texts[4], {texts[0], texts[1], texts[2], texts[3], bytes});
    }
    grupost->close();
    return groups;
}

// Step 1: the subject and group codes of the line, and the task "*LEC".
void addAssignment(AsigtFields& f, std::string_view subject, std::string_view group)
{
    f.assignment.setStrings({subject, group, "*LEC"});
}

// Step 2: shift, level, course and letter of the assignment's group, the
// first GRUPOST record whose ABREV equals its CGRUP exactly (`cgrup`, as
// the field reads back what step 1 stored); without one they stay empty.
void copyGroup(AsigtFields& f, const GroupIndex& groups, std::string_view cgrup, CodeSample& withoutGroup)
{
    const auto group = groups.find(cgrup);
    if (!group) {
        withoutGroup.add(cgrup);
        return;
    }
    f.group.setFieldBytes(group->fields);
}

// The records whose hours and session pattern were last written from a
// few different hours, with the hours they then read back. A school has
// few different hours: the bytes of those two fields of such a record are
// what writing the same hours again gives, copied rather than converted
// once more for every record.
class RecordsByHours {
public:
    struct Written {
        // cppcheck-suppress unusedStructMember ; read through the optional that find answers
        std::size_t record;
        // cppcheck-suppress unusedStructMember ; the same
        double stored;  // as the record reads them back
    };
    std::optional<Written> find(double hours) const
    {
        for (std::size_t i = 0; i < kept_; ++i)
            if (hours_[i] == hours)
                return written_[i];
        return std::nullopt;
    }
    void note(double hours, Written written)
    {
        hours_[next_] = hours;
        written_[next_] = written;
        next_ = (next_ + 1) % kKept;
        kept_ = std::max(kept_, next_ == 0 ? kKept : next_);
    }

private:
    static constexpr std::size_t kKept = 16;
    std::array<double, kKept> hours_{};
    std::array<Written, kKept> written_{};
    std::size_t kept_ = 0;  // how many places are filled
    std::size_t next_ = 0;  // the place the next record takes
};

// The records written so far: from hours as they read back, from the
// hours of a course line, and with the default hours.
struct WrittenHours {
    RecordsByHours fromStored, fromLine;
    std::optional<std::size_t> defaulted;
};

// Hours known as they read back, with their session pattern.
void setStoredHours(Table& asigt, AsigtFields& f, double hours, SessionPatterns& patterns, RecordsByHours& written)
{
    if (const auto same = written.find(hours))
        return f.hours.copyFields(same->record);
    f.hours.setFloat(AsigtFields::Horas, hours);
    f.hours.setString(AsigtFields::Sesiones, patterns.of(hours));
    written.note(hours, {asigt.position(), hours});
}

// Step 3: the hours of the line, read back and raised to 1 when below, and
// the session pattern of the hours stored.
void setCourseHours(Table& asigt, AsigtFields& f, CourseHours& courses, CourseLine line,
                    SessionPatterns& patterns, WrittenHours& written)
{
    if (const auto before = courses.storedHours(line)) {
        // The value read back writes the same digits again.
        return setStoredHours(asigt, f, *before, patterns, written.fromStored);
    }
    const double lineHours = courses.lineHours(line);
    if (const auto same = written.fromLine.find(lineHours)) {
        f.hours.copyFields(same->record);
        return courses.noteStored(line, same->stored);
    }
    f.hours.setFloat(AsigtFields::Horas, lineHours);
    double stored = f.horas.getFloat(0);
    if (stored < 1) {
        stored = 1;  // what 1 reads back
        setStoredHours(asigt, f, stored, patterns, written.fromStored);
    } else {
        f.hours.setString(AsigtFields::Sesiones, patterns.of(stored));
    }
    courses.noteStored(line, stored);
    written.fromLine.note(lineHours, {asigt.position(), stored});
}

// Step 4: 1 hour and the pattern "1".
void setDefaultHours(Table& asigt, AsigtFields& f, CodeSample& defaulted, WrittenHours& written)
{
    defaulted.addMade([&] { return assignmentCode(f); });
    if (written.defaulted)
        return f.hours.copyFields(*written.defaulted);
    f.hours.setFloat(AsigtFields::Horas, 1);
    f.hours.setString(AsigtFields::Sesiones, "1");
    written.defaulted = asigt.position();
}

// Steps 1 and 2, one record for every data line.
void addAssignments(Table& asigt, AsigtFields& f, const TextLines& lines, const GroupIndex& groups,
                    CodeSample& withoutGroup)
{
    asigt.reserve(lines.size());
    const std::size_t cgrupWidth = widthOf("CGRUP");
    walkLookingAhead(
        lines.size(),
        [&](std::size_t ahead) { groups.prefetch(CutLine<GepaAsignatGrupo>(lines[ahead])[GepaAsignatGrupo::Group]); },
        [&](std::size_t i) {
            const CutLine<GepaAsignatGrupo> line(lines[i]);
            if (!line.isData())
                return;
            const std::string_view group = line[GepaAsignatGrupo::Group];
            asigt.append();
            addAssignment(f, line[GepaAsignatGrupo::Subject], group);
            copyGroup(f, groups, storedText(group, cgrupWidth), withoutGroup);
            asigt.post();
        });
}

// The key of step 3 of the record of every line, as steps 1 and 2 will
// store it: the subject, and the level and course of the group that step
// 2 finds, each as its field reads it back. For the lookups of step 3,
// made on both threads, from either end of the file.
RecordKeys recordKeysOf(const TextLines& lines, const GroupIndex& groups)
{
    return {lines.size(),
            [&lines, &groups, casig = widthOf("CASIG"), cgrup = widthOf("CGRUP"), nivel = widthOf("NIVEL"),
             curso = widthOf("CURSO")](std::size_t begin, std::size_t end, const RecordKeyVisit& visit) {
                for (std::size_t at = begin; at < end; ++at) {
                    const CutLine<GepaAsignatGrupo> line(lines[at]);
                    if (!line.isData())
                        continue;
                    const auto group = groups.find(storedText(line[GepaAsignatGrupo::Group], cgrup));
                    visit(at, {storedText(line[GepaAsignatGrupo::Subject], casig),
                               group ? storedText(group->nivel, nivel) : "",
                               group ? storedText(group->curso, curso) : ""});
                }
            }};
}

// How often steps 3 and 4 tell the table the records they are done with,
// which its store may then write while the others are made.
constexpr std::size_t kRecordsToldFinal = 1024;

// Steps 3 and 4, record by record, each record's line found ahead.
void setHours(NewTable& built, AsigtFields& f, CourseHours& courses, const RecordCourseLines& lines,
              CodeSample& defaulted)
{
    Table& asigt = built.table();
    SessionPatterns patterns;
    WrittenHours written;
    std::size_t record = 0;
    for (asigt.first(); !asigt.atEnd(); asigt.next(), ++record) {
        if (const auto ahead = lines.of(record + kLookAhead))
            courses.prefetchHours(*ahead);
        asigt.edit();
        if (const auto line = lines.of(record))
            setCourseHours(asigt, f, courses, *line, patterns, written);
        else
            setDefaultHours(asigt, f, defaulted, written);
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
    Table& asigt = built->table();
    AsigtFields f(asigt);
    const GroupIndex groups = readGroups(ctx.store, f);
    // The subject-course file, read ahead while the builders before this
    // one ran, is indexed while steps 1 and 2 run; what goes wrong there
    // comes out after them, where reading it then would have told it.
    const auto coursesPath = findInput(ctx.folder, GepaAsignatCurso::kFile);
    std::optional<CourseHoursInBackground> courseReading;
    if (coursesPath)
        courseReading.emplace([&ctx, path = *coursesPath] { return ctx.readAhead.take(path, readListLines); },
                              kSubjectCourseLines, recordKeysOf(assignmentLines, groups));

    CodeSample withoutGroup;
    addAssignments(asigt, f, assignmentLines, groups, withoutGroup);
    ctx.state.report.addCodes(true, withoutGroup, messages::kAssignmentsWithoutGroup);

    if (!coursesPath) {
        // Kept on purpose: the run status does not record this absence, the
        // records keep no hours and no pattern, and the message calls the
        // subject-course file "archivo de grupos".
        ctx.ui.showMessage(messages::kNoCoursesFile);
        commitTable(ctx, *built);
        return;
    }
    CourseHoursFound found = courseReading->take();
    reportTextSource(ctx.state.report, GepaAsignatCurso::kFile.upperName, found.courses.source());
    CodeSample defaulted;
    setHours(*built, f, found.courses, found.lines, defaulted);
    ctx.state.report.addCodes(false, defaulted, messages::kAssignmentsWithDefaultHours);
    commitTable(ctx, *built);
}

}  // namespace tt
