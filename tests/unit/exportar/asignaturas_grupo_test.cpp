// ASIGT built in process: the subject-group lines, each completed from
// the GRUPOST that the groups builder has just written and given its hours
// from the subject-course file.
#include "exportar/builders.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include "exportar/session_pattern.h"

#include "support/builder_run.h"
#include "support/second_core_modes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tt {
namespace {

using testing::fixedColumns;

std::string assignment(std::string_view group, std::string_view subject)
{
    return fixedColumns({{1, "1"}, {2, group}, {16, subject}});
}
std::string course(std::string_view level, std::string_view curso, std::string_view subject, std::string_view hours)
{
    return fixedColumns({{1, "1"}, {2, level}, {8, curso}, {24, subject}, {28, hours}});
}

// GRUPOST: 1A twice (the first counts), 2B without a level.
const std::vector<std::string> kGroups = {
    fixedColumns({{1, "1"}, {2, "1A"}, {16, "ESO"}, {22, "1"}, {35, "M"}}),
    fixedColumns({{1, "1"}, {2, "1A"}, {16, "BAC"}, {22, "2"}, {35, "T"}}),
    fixedColumns({{1, "1"}, {2, "2B"}, {22, "2"}, {35, "T"}}),
};

const std::vector<std::string> kAsigtFields = {"CASIG", "CPROF",  "CGRUP", "CAULA", "CTAREA",  "TURNO",
                                               "NIVEL", "CURSO", "GRUPO", "HORAS", "SESIONES"};

class AsigtRun : public testing::BuilderRun {
public:
    AsigtRun(const std::vector<std::string>& assignments, const std::optional<std::vector<std::string>>& courses)
    {
        write("gepa_grupo.txt", testing::crlfLines(kGroups));
        run(ConvertirGrupos);
        write("gepa_asignatgrupo.txt", testing::crlfLines(assignments));
        if (courses)
            write("gepa_asignatcurso.txt", testing::crlfLines(*courses));
    }
    std::vector<std::string> asigt() { return records("ASIGT", kAsigtFields); }
};

TEST(ConvertirAsignaturasGrupo, EachAssignmentTakesItsGroupAndItsHours)
{
    const struct {
        const char* name;
        std::vector<std::string> assignments;
        std::vector<std::string> courses;
        std::vector<std::string> records;
    } cases[] = {
        {"the group's data and the hours of its subject, level and course",
         {assignment("1A", "MAT")},
         {course("ESO", "1", "MAT", "3")},
         {"MAT||1A||*LEC|M|ESO|1|A|3|111"}},
        {"the first GRUPOST record of a code, letter case included; without one, blank level and course",
         {assignment("1A", "FIS"), assignment("1a", "FIS")},
         {course("ESO", "1", "FIS", "2"), course("", "", "FIS", "4")},
         {"FIS||1A||*LEC|M|ESO|1|A|2|11", "FIS||1a||*LEC|||||4|1111"}},
        {"no line of the subject, level and course: 1 hour and the pattern 1",
         {assignment("1A", "mat"), assignment("2B", "MAT"), assignment("2B", "LEN")},
         {course("ESO", "1", "MAT", "3"), course("ESO", "2", "MAT", "3"), course("NIV", "2", "LEN", "5")},
         {"mat||1A||*LEC|M|ESO|1|A|1|1", "MAT||2B||*LEC|T|NIV|2|B|1|1", "LEN||2B||*LEC|T|NIV|2|B|5|11111"}},
        {"the first subject-course line of a key counts, the later ones are never read",
         {assignment("1A", "MAT")},
         {course("ESO", "1", "MAT", "2"), course("ESO", "1", "MAT", "7"), course("ESO", "1", "MAT", "2h")},
         {"MAT||1A||*LEC|M|ESO|1|A|2|11"}},
        {"two equal lines give two records, each with the hours as stored, raised to 1",
         {assignment("1A", "MAT"), assignment("1A", "MAT")},
         {course("ESO", "1", "MAT", "0,5")},
         {"MAT||1A||*LEC|M|ESO|1|A|1|1", "MAT||1A||*LEC|M|ESO|1|A|1|1"}},
        {"an empty line is an assignment without codes",
         {""},
         {course("ESO", "1", "MAT", "3")},
         {"||||*LEC|||||1|1"}},
        {"header, trailer and name lines are not assignments; nor are they hours",
         {"0", " GEPA_ASIGNATGRUPO.TXT", assignment("1A", "MAT"), "9"},
         {"0" + course("ESO", "1", "MAT", "8").substr(1), "9" + course("ESO", "1", "MAT", "9").substr(1),
          course("ESO", "1", "MAT", "4")},
         {"MAT||1A||*LEC|M|ESO|1|A|4|1111"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsigtRun run(c.assignments, c.courses);
        run.run(ConvertirAsignaturasGrupo);
        EXPECT_EQ(run.asigt(), c.records);
        EXPECT_TRUE(run.ui.messages.empty());
        EXPECT_EQ(run.state.estadoProceso, 0);
    }
}

TEST(ConvertirAsignaturasGrupo, HoursAndTheirSessionPattern)
{
    const std::string half = "\xBD", thirteen(13, '1');
    const struct {
        const char* hours;
        const char* horas;
        std::string sesiones;
    } cases[] = {
        {"", "1", "1"},
        {"3", "3", "111"},
        {"2,5", "2.5", "11" + half},
        {"2.5", "2.5", "11" + half},
        {"2,25", "2.25", "11" + half},
        {"0,5", "1", "1"},
        {"0", "1", "1"},
        {"-2", "1", "1"},
        {"13", "13", thirteen},
        {"14", "14", "1" + thirteen},
        {"15", "15", "2" + thirteen},
        {"15,5", "15.5", "2" + thirteen + half},
        {"23", "23", "10" + thirteen},
    };
    std::vector<std::string> assignments, courses, expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string subject = "S";
        subject += std::to_string(i);
        assignments.push_back(assignment("1A", subject));
        courses.push_back(course("ESO", "1", subject, cases[i].hours));
        expected.push_back(subject + "||1A||*LEC|M|ESO|1|A|" + cases[i].horas + "|" + cases[i].sesiones);
    }
    AsigtRun run(assignments, courses);
    run.run(ConvertirAsignaturasGrupo);
    EXPECT_EQ(run.asigt(), expected);
}

// Records of many lines with the same hours, and several records of each
// line, more different hours than a walk keeps at hand: each record holds
// what its own hours give, whichever record wrote the same before.
TEST(ConvertirAsignaturasGrupo, RepeatedHoursGiveEveryRecordTheSameBytes)
{
    const std::string half = "\xBD";
    struct Case {
        std::string hours, horas, sesiones;
    };
    std::vector<Case> cases = {{"0,5", "1", "1"}, {"2.5", "2.5", "11" + half}, {"0", "1", "1"},
                               {"2,5", "2.5", "11" + half}, {"1", "1", "1"}, {"", "1", "1"}};
    for (int whole = 1; whole <= 20; ++whole)  // more than are kept at hand
        cases.push_back({std::to_string(whole) + ",5", std::to_string(whole) + ".5",
                         sessionPattern(whole + 0.5)});
    std::vector<std::string> assignments, courses, expected;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // Two lines of each hours: records of a line met for the first
            // time, then of lines met before.
            for (const char* line : {"A", "B"}) {
                const std::string subject = line + std::to_string(i);
                assignments.push_back(assignment("1A", subject));
                if (round == 0)
                    courses.push_back(course("ESO", "1", subject, cases[i].hours));
                expected.push_back(subject + "||1A||*LEC|M|ESO|1|A|" + cases[i].horas + "|" + cases[i].sesiones);
            }
            assignments.push_back(assignment("1A", "NONE"));  // the default hours
            expected.push_back("NONE||1A||*LEC|M|ESO|1|A|1|1");
        }
    }
    AsigtRun run(assignments, courses);
    run.run(ConvertirAsignaturasGrupo);
    EXPECT_EQ(run.asigt(), expected);
}

TEST(ConvertirAsignaturasGrupo, ManyRecordsFindTheirOwnGroupAndHours)
{
    // More records than a walk looks ahead, groups and subjects mixed.
    std::vector<std::string> assignments, courses, expected;
    for (int i = 0; i < 40; ++i) {
        std::string subject = "S";
        subject += std::to_string(i % 13);
        const bool first = i % 3 != 0;
        assignments.push_back(assignment(first ? "1A" : "2B", subject));
        const std::string group = first ? "1A||*LEC|M|ESO|1|A|" : "2B||*LEC|T|NIV|2|B|";
        const int hours = i % 13 + 1;
        expected.push_back(subject + "||" + group + std::to_string(hours) + "|" + std::string(hours, '1'));
    }
    for (int s = 0; s < 13; ++s) {
        std::string subject = "S";
        subject += std::to_string(s);
        courses.push_back(course("ESO", "1", subject, std::to_string(s + 1)));
        courses.push_back(course("NIV", "2", subject, std::to_string(s + 1)));
    }
    AsigtRun run(assignments, courses);
    run.run(ConvertirAsignaturasGrupo);
    EXPECT_EQ(run.asigt(), expected);
}

// Lines that make no record among the assignments of a file long enough
// for both sides to look its records' hours up, or for the builder alone
// without a second thread: every record still takes the hours of its own
// subject, level and course, and the report names the records left with 1
// hour in record order.
class ConvertirAsignaturasGrupoTest : public testing::WithAndWithoutSecondCore {};
TT_WITH_AND_WITHOUT_SECOND_CORE(ConvertirAsignaturasGrupoTest);

TEST_P(ConvertirAsignaturasGrupoTest, LinesWithoutRecordAmongManyLeaveEveryRecordItsOwnHours)
{
    const std::string withoutRecord[] = {"0CABECERA", "9FIN", " GEPA_ASIGNATGRUPO.TXT", "0"};
    std::vector<std::string> assignments, courses, expected, defaulted;
    const int records = 3000;  // several claims of each thread
    for (int i = 0; i < records; ++i) {
        if (i % 211 == 0)
            assignments.push_back(withoutRecord[i / 211 % std::size(withoutRecord)]);
        const int s = i % 97;
        const std::string subject = "S" + std::to_string(s);
        const bool first = i % 2 == 0;
        assignments.push_back(assignment(first ? "1A" : "2B", subject));
        const std::string group = first ? "1A||*LEC|M|ESO|1|A|" : "2B||*LEC|T|NIV|2|B|";
        // From 2 up, so that no line gives the 1 hour of a record without one.
        const int hours = first ? s % 8 + 2 : s % 10 == 0 ? 1 : (s + 3) % 8 + 2;
        expected.push_back(subject + "||" + group + std::to_string(hours) + "|" + std::string(hours, '1'));
        const std::string code = subject + "/2B";
        if (hours == 1 && defaulted.size() < 5 && std::find(defaulted.begin(), defaulted.end(), code) == defaulted.end())
            defaulted.push_back(code);
    }
    for (int s = 0; s < 97; ++s) {
        const std::string subject = "S" + std::to_string(s);
        courses.push_back(course("ESO", "1", subject, std::to_string(s % 8 + 2)));
        if (s % 10 != 0)
            courses.push_back(course("NIV", "2", subject, std::to_string((s + 3) % 8 + 2)));
    }
    AsigtRun run(assignments, courses);
    run.run(ConvertirAsignaturasGrupo);
    EXPECT_EQ(run.asigt(), expected);
    std::string sample;
    for (const std::string& code : defaulted)
        sample += code + ", ";
    ASSERT_EQ(run.state.report.lines().size(), 1u);
    EXPECT_EQ(run.state.report.lines()[0].detail, "asignatura/grupo: " + sample + "\x85");
}

// A GRUPOST of another program, wider than ASIGT's fields: the hours are
// those of the level and course as the record holds them, cut to its
// fields and without the blanks the cut leaves.
TEST(ConvertirAsignaturasGrupo, HoursFollowTheLevelAndCourseAsTheRecordHoldsThem)
{
    testing::BuilderRun run;
    {
        const std::vector<FieldDef> wide = {{"ABREV", FieldKind::String, 10}, {"TURNO", FieldKind::String, 10},
                                            {"NIVEL", FieldKind::String, 10}, {"CURSO", FieldKind::String, 10},
                                            {"GRUPO", FieldKind::String, 10}};
        auto grupost = run.store.buildTable("GRUPOST", wide);
        Table& table = grupost->table();
        const char* const groups[][5] = {{"1A", "MA\xD1" "ANA", "BA   CH", "1  X", "A"}, {"2B", "T", "ESO", "2", "B"}};
        for (const auto& group : groups) {
            table.append();
            for (std::size_t i = 0; i < wide.size(); ++i)
                table.setString(wide[i].name, group[i]);
            table.post();
        }
        grupost->commit();
    }
    run.write("gepa_asignatgrupo.txt", testing::crlfLines({assignment("1A", "MAT"), assignment("2B", "LEN")}));
    run.write("gepa_asignatcurso.txt",
              testing::crlfLines({course("BA", "1", "MAT", "3"), course("ESO", "2", "LEN", "2,5")}));
    run.run(ConvertirAsignaturasGrupo);
    EXPECT_EQ(run.records("ASIGT", kAsigtFields),
              (std::vector<std::string>{"MAT||1A||*LEC|M|BA|1|A|3|111", "LEN||2B||*LEC|T|ESO|2|B|2.5|11\xBD"}));
}

TEST(ConvertirAsignaturasGrupo, WithoutTheSubjectCourseFileTheRecordsKeepNoHours)
{
    AsigtRun run({assignment("1A", "MAT"), assignment("XX", "LEN")}, std::nullopt);
    run.state.estadoProceso = 1;
    run.run(ConvertirAsignaturasGrupo);
    EXPECT_EQ(run.asigt(), (std::vector<std::string>{"MAT||1A||*LEC|M|ESO|1|A||", "LEN||XX||*LEC||||||"}));
    EXPECT_EQ(run.ui.messages, (std::vector<std::string>{"No existe archivo de grupos (GEPA_ASIGNATCURSO.TXT)"}));
    EXPECT_EQ(run.state.estadoProceso, 1);
}

TEST(ConvertirAsignaturasGrupo, TheReportTellsAssignmentsWithoutGroupAndWithDefaultHours)
{
    AsigtRun run({assignment("1A", "MAT"), assignment("XX", "LEN"), assignment("1A", "FIS")},
                 std::vector<std::string>{course("ESO", "1", "MAT", "3")});
    run.run(ConvertirAsignaturasGrupo);
    std::vector<std::string> report;
    for (const ReportLine& line : run.state.report.lines())
        report.push_back(line.marked() + " / " + line.detail);
    EXPECT_EQ(report,
              (std::vector<std::string>{
                  "Aviso: ASIGT: 1 asignaci\xF3n con un grupo que no est\xE1 en GRUPOST (sin turno, nivel, curso ni "
                  "grupo) / grupos: XX",
                  "Nota: ASIGT: 2 asignaciones sin horas en GEPA_ASIGNATCURSO.TXT: llevan 1 hora / "
                  "asignatura/grupo: LEN/XX, FIS/1A"}));
}

TEST(ConvertirAsignaturasGrupo, HoursThatAreNoNumberStopTheBuilderOnlyWhenARecordTakesThem)
{
    const std::string bad = course("ESO", "1", "MAT", " 1,5,0");
    {
        AsigtRun run({assignment("1A", "FIS")}, std::vector<std::string>{course("ESO", "1", "FIS", "2"), bad});
        run.run(ConvertirAsignaturasGrupo);
        EXPECT_EQ(run.asigt(), (std::vector<std::string>{"FIS||1A||*LEC|M|ESO|1|A|2|11"}));
    }
    AsigtRun run({assignment("1A", "FIS"), assignment("1A", "MAT")},
                 std::vector<std::string>{"0", course("ESO", "1", "FIS", "2"), bad});
    try {
        run.run(ConvertirAsignaturasGrupo);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "'1.5.0' no es un valor punto flotante v\xE1lido");
        EXPECT_EQ(error.detail(), "GEPA_ASIGNATCURSO.TXT, l\xEDnea 3: \xAB" + bad + "\xBB");
    }
}

}  // namespace
}  // namespace tt
