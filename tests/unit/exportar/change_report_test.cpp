// The report lines of what a run changes: one per table that changes, and
// the warning about another school, worded before (comprobar) and after
// (exportar) the tables are written.
#include "exportar/change_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt {
namespace {

TableChanges changesOf(const std::string& table, std::size_t before, std::size_t kept,
                       const std::vector<std::string>& added = {}, const std::vector<std::string>& removed = {},
                       const std::vector<std::string>& changed = {})
{
    TableChanges changes;
    changes.table = table;
    changes.before = before;
    changes.kept = kept;
    for (const auto& code : added)
        changes.added.add(code);
    for (const auto& code : removed)
        changes.removed.add(code);
    for (const auto& code : changed)
        changes.changed.add(code);
    return changes;
}

std::vector<std::string> linesOf(const std::vector<TableChanges>& tables, const ChangedSet& set)
{
    RunReport report;
    reportChanges(report, tables, set);
    std::vector<std::string> lines;
    for (const ReportLine& line : report.lines()) {
        lines.push_back(line.marked());
        if (!line.detail.empty())
            lines.push_back("  " + line.detail);
    }
    return lines;
}

const ChangedSet kWritten{true, ""};
const ChangedSet kChecked{false, ""};

TEST(ChangeReportTest, ALinePerTableThatChanges)
{
    struct Case {
        TableChanges changes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {changesOf("PROFT", 6, 6), {}},
        {changesOf("PROFT", 6, 5, {"P7"}, {"P3"}, {"P2"}),
         {"Nota: PROFT: 1 registro nuevo, 1 quitado y 1 cambiado respecto de la tabla anterior",
          "  nuevos: P7; quitados: P3; cambiados: P2"}},
        {changesOf("AULAT", 4, 2, {}, {"A1", "A2"}),
         {"Nota: AULAT: 2 registros quitados respecto de la tabla anterior", "  quitados: A1, A2"}},
        {changesOf("ASIGT", 3, 3, {"MAT/1A", "LEN/1A"}, {}, {"ING/1B"}),
         {"Nota: ASIGT: 2 registros nuevos y 1 cambiado respecto de la tabla anterior",
          "  nuevos: MAT/1A, LEN/1A; cambiados: ING/1B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes.table);
        EXPECT_EQ(linesOf({c.changes}, kWritten), c.lines);
    }
}

TEST(ChangeReportTest, TheWarningWhenFewerThanHalfRemain)
{
    const TableChanges half = changesOf("PROFT", 6, 3, {}, {"P1", "P2", "P3"});
    EXPECT_EQ(linesOf({half}, kChecked).size(), 2u) << "half of them remain: no warning";
    EXPECT_TRUE(linesOf({changesOf("PROFT", 0, 0, {"P1"})}, kChecked)[0].starts_with("Nota: "));
    // Rooms, assignments and slots do not tell of another school.
    EXPECT_TRUE(linesOf({changesOf("AULAT", 6, 0, {}, {"A"})}, kChecked)[0].starts_with("Nota: "));

    const std::vector<TableChanges> tables = {changesOf("ASIGNOMT", 8, 1, {}, {"MAT"}),
                                              changesOf("PROFT", 1, 0, {}, {"P1"}),
                                              changesOf("GRUPOST", 4, 2, {}, {"G1", "G2"})};
    const auto checked = linesOf(tables, kChecked);
    ASSERT_GE(checked.size(), 2u);
    EXPECT_EQ(checked[0], "Aviso: Exportar dejar\xED" "a menos de la mitad de los profesores y las asignaturas que "
                          "hay en la carpeta de trabajo: \xBF" "es el centro correcto?");
    EXPECT_EQ(checked[1], "  seguir\xED" "an en ella: 0 de 1 profesor (PROFT) y 1 de 8 asignaturas (ASIGNOMT); "
                          "revise la carpeta de GEPA elegida antes de exportar");
    const auto written = linesOf(tables, kWritten);
    EXPECT_EQ(written[0], "Aviso: Quedan menos de la mitad de los profesores y las asignaturas que hab\xED" "a en "
                          "la carpeta de trabajo: \xBF" "es el centro correcto?");
    EXPECT_EQ(written[1], "  siguen en ella: 0 de 1 profesor (PROFT) y 1 de 8 asignaturas (ASIGNOMT); revise la "
                          "carpeta de GEPA elegida");
    EXPECT_EQ(linesOf(tables, {true, "2026-12-13 10.00"})[1],
              "  siguen en ella: 0 de 1 profesor (PROFT) y 1 de 8 asignaturas (ASIGNOMT); revise la carpeta de "
              "GEPA elegida; las tablas anteriores quedan en la copia 2026-12-13 10.00");
    // Then the tables' own lines, in the order they were written.
    EXPECT_EQ(written[2], "Nota: ASIGNOMT: 1 registro quitado respecto de la tabla anterior");

    // Only a warning about tables replaced and kept in a backup is undone by
    // putting that backup back; the table lines bear on no backup.
    using Link = ReportLine::BackupLink;
    const struct {
        ChangedSet set;
        Link warning;
    } links[] = {{kChecked, Link::None}, {kWritten, Link::None}, {{true, "2026-12-13 10.00"}, Link::RestoreUndoes}};
    for (const auto& link : links) {
        RunReport report;
        reportChanges(report, tables, link.set);
        ASSERT_GE(report.lines().size(), 2u);
        EXPECT_EQ(report.lines()[0].backupLink, link.warning) << link.set.backupName;
        EXPECT_EQ(report.lines()[1].backupLink, Link::None);
    }
}

TEST(ChangeReportTest, TheKeysOfEachTable)
{
    const std::vector<FieldDef> fields = {{"CASIG", FieldKind::String, 10}, {"HORAS", FieldKind::Float}};
    const auto asigt = comparedFieldsOf("ASIGT", fields);
    ASSERT_TRUE(asigt);
    EXPECT_EQ(asigt->key, (std::vector<std::string>{"CASIG", "CGRUP"}));
    EXPECT_EQ(asigt->values, (std::vector<std::string>{"CASIG", "HORAS"}));
    const std::pair<const char*, const char*> single[] = {
        {"ASIGNOMT", "COD"}, {"PROFT", "ABREV"}, {"AULAT", "ABREV"}, {"GRUPOST", "ABREV"}, {"DIASHORAST", "DIHO"}};
    for (const auto& [table, key] : single)
        EXPECT_EQ(comparedFieldsOf(table, fields)->key, std::vector<std::string>{key}) << table;
    EXPECT_FALSE(comparedFieldsOf("SOLUC", fields));
}

}  // namespace
}  // namespace tt
