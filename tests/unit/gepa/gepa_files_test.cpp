// The tables of the GEPA files against lines as GEPA writes them (those of
// the example school, and of its timetable), and the tables' own shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gepa/gepa_files.h"
#include "text/bytes.h"

namespace tt {
namespace {

// The fields of `text` by name, trimmed, in the order of the table.
template <class File>
std::vector<std::string> fieldsOf(std::string_view text)
{
    const CutLine<File> line(text);
    std::vector<std::string> fields;
    for (const auto& row : File::kFields)
        fields.emplace_back(line[row.field]);
    return fields;
}

using Fields = std::vector<std::string>;

TEST(GepaFiles, EachFieldCutByNameFromAGepaLine)
{
    EXPECT_EQ(fieldsOf<GepaAsignat>("1MAT MATEMATICAS         MATEM\xC1TICAS"),
              (Fields{"MAT", "MATEMATICAS", "MATEM\xC1TICAS"}));
    EXPECT_EQ(fieldsOf<GepaActividades>(
                  "1GUA GUARDIA                                                     GUA"),
              (Fields{"GUA", "GUARDIA", "GUARDIA", "GUA"}));
    EXPECT_EQ(fieldsOf<GepaProf>("1P01 GARC\xCD" "A L\xD3PEZ, ANA" + std::string(73, ' ') + "MATEM\xC1TICAS"),
              (Fields{"P01", "GARC\xCD" "A L\xD3PEZ, ANA", "MATEM\xC1TICAS"}));
    EXPECT_EQ(fieldsOf<GepaAulas>("1AULA101   A101" + std::string(70, ' ') + "AULA 101"),
              (Fields{"AULA101", "A101", "AULA 101"}));
    EXPECT_EQ(fieldsOf<GepaGrupo>("11ESOA     1A  ESO   1  PRIMERO A M"),
              (Fields{"1ESOA", "1A", "ESO", "1", "PRIMERO A", "M"}));
    EXPECT_EQ(fieldsOf<GepaAsignatGrupo>("11ESOA         MAT"), (Fields{"1ESOA", "MAT"}));
    EXPECT_EQ(fieldsOf<GepaAsignatCurso>("1ESO   1               MAT    2,5"), (Fields{"ESO", "1", "MAT", "2,5"}));
    EXPECT_EQ(fieldsOf<GepaSesiones>("1   0001108000855"), (Fields{"0001", "1", "0800", "0855"}));
    EXPECT_EQ(fieldsOf<GepaHorario>("100011P01 1A  MAT MAT A101"),
              (Fields{"0001", "1", "P01", "1A", "MAT", "MAT", "A101"}));
    EXPECT_EQ(fieldsOf<GepaHeaderLine>("0GEPA_ASIGNAT.TXT" + std::string(34, ' ') + "41009999010920240800"),
              (Fields{"GEPA_ASIGNAT.TXT", "41009999", "010920240800"}));
}

TEST(GepaFiles, AFieldUntrimmedAndTheLineKind)
{
    const CutLine<GepaSesiones> session("1   0001 08000855");
    EXPECT_EQ(session[GepaSesiones::Day], "");
    EXPECT_EQ(session.untrimmed(GepaSesiones::Day), " ");
    EXPECT_TRUE(session.isData());
    EXPECT_FALSE(CutLine<GepaSesiones>("0GEPA_SESIONES.TXT").isData());
    EXPECT_FALSE(CutLine<GepaSesiones>("9GEPA_SESIONES.TXT").isData());
    EXPECT_FALSE(CutLine<GepaSesiones>("1gepa_sesiones.txt").isData());
    // Kept on purpose: the groups file is headed GEPA_GRUPOS.TXT, and a line
    // naming the file as the program looks for it is data.
    EXPECT_FALSE(CutLine<GepaGrupo>("1GEPA_GRUPOS.TXT").isData());
    EXPECT_TRUE(CutLine<GepaGrupo>("1GEPA_GRUPO.TXT").isData());
}

template <class File>
void expectNames(const char* label, bool ruleIsUpperName)
{
    SCOPED_TRACE(label);
    EXPECT_EQ(upperAscii(File::kFile.name), File::kFile.upperName);
    EXPECT_EQ(File::kFile.ruleName == File::kFile.upperName, ruleIsUpperName);
}

// Each file spelt one way: the upper-case name is the name looked for,
// upper-cased, and the name rule's is the same but for the groups file.
TEST(GepaFiles, OneSpellingForEachFile)
{
    expectNames<GepaAsignat>("asignat", true);
    expectNames<GepaActividades>("actividades", true);
    expectNames<GepaProf>("prof", true);
    expectNames<GepaAulas>("aulas", true);
    expectNames<GepaGrupo>("grupo", false);
    expectNames<GepaAsignatGrupo>("asignatgrupo", true);
    expectNames<GepaAsignatCurso>("asignatcurso", true);
    expectNames<GepaSesiones>("sesiones", true);
    expectNames<GepaHorario>("horario", true);
}

// The columns of each file go up and never overlap, but for the ranges
// that overlap on purpose; a field starts after column 1, which tells the
// line's kind.
template <class File>
void expectColumnsInOrder(const char* label, std::vector<std::pair<int, int>> overlapping = {})
{
    SCOPED_TRACE(label);
    const auto& rows = File::kFields;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_GT(rows[i].column, 1u) << i;
        EXPECT_GT(rows[i].width, 0u) << i;
        if (i == 0)
            continue;
        const bool allowed = std::find(overlapping.begin(), overlapping.end(),
                                       std::pair<int, int>(int(i) - 1, int(i))) != overlapping.end();
        if (allowed)
            EXPECT_LT(rows[i].column, rows[i - 1].column + rows[i - 1].width) << i;
        else
            EXPECT_GE(rows[i].column, rows[i - 1].column + rows[i - 1].width) << i;
    }
}

TEST(GepaFiles, ColumnsInOrderWithoutOverlaps)
{
    expectColumnsInOrder<GepaHeaderLine>("header");
    expectColumnsInOrder<GepaAsignat>("asignat");
    expectColumnsInOrder<GepaActividades>("actividades", {{GepaActividades::ShortName, GepaActividades::Name}});
    expectColumnsInOrder<GepaProf>("prof");
    expectColumnsInOrder<GepaAulas>("aulas");
    expectColumnsInOrder<GepaGrupo>("grupo");
    expectColumnsInOrder<GepaAsignatGrupo>("asignatgrupo");
    expectColumnsInOrder<GepaAsignatCurso>("asignatcurso");
    expectColumnsInOrder<GepaSesiones>("sesiones");
    expectColumnsInOrder<GepaHorario>("horario");
}

}  // namespace
}  // namespace tt
