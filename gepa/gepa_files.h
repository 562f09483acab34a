#pragma once
// The GEPA files: each one's name and the table of its fields, the one
// place that knows a GEPA column. A line is read through CutLine, which
// cuts and trims a field asked for by its name:
//
//   const CutLine<GepaProf> teacher(line);
//   teacher[GepaProf::Name]  // columns 6-95, trimmed
//
// A field is a 1-based column and a width in bytes, as GEPA writes them;
// the tables go in column order, a row for each field the program reads
// or writes. GEPA names its files but not its columns: the fields say in
// English what they hold.
#include <cstddef>
#include <string_view>

#include "gepa/gepa_line.h"

namespace tt {

// How the program finds a GEPA file and tells its lines apart.
struct GepaFile {
    std::string_view name;       // as the program looks for it, in any letter case
    std::string_view upperName;  // as GEPA writes it, and as the messages and the report name it
    std::string_view ruleName;   // what a line's columns 2-51 are compared with (the name rule)
};

// GEPA_ASIGNAT.TXT: the subjects.
struct GepaAsignat {
    static constexpr GepaFile kFile{"gepa_asignat.txt", "GEPA_ASIGNAT.TXT", "GEPA_ASIGNAT.TXT"};
    enum Field { Code, ShortName, Name };
    static constexpr GepaField<Field> kFields[] = {
        // field    column width
        {Code,      2,     4},
        {ShortName, 6,     20},
        {Name,      26,    150},
    };
};

// GEPA_ACTIVIDADES.TXT: the activities, which share the subjects' codes.
// Kept on purpose: the short name is the start of the name, the two ranges
// overlapping; the file is looked for under its upper-case name.
struct GepaActividades {
    static constexpr GepaFile kFile{"GEPA_ACTIVIDADES.TXT", "GEPA_ACTIVIDADES.TXT", "GEPA_ACTIVIDADES.TXT"};
    enum Field { Code, ShortName, Name, Task };
    static constexpr GepaField<Field> kFields[] = {
        // field    column width
        {Code,      2,     4},
        {ShortName, 6,     10},
        {Name,      6,     60},
        {Task,      66,    3},
    };
};

// GEPA_PROF.TXT: the teachers.
struct GepaProf {
    static constexpr GepaFile kFile{"gepa_prof.txt", "GEPA_PROF.TXT", "GEPA_PROF.TXT"};
    enum Field { Code, Name, Department };
    static constexpr GepaField<Field> kFields[] = {
        // field     column width
        {Code,       2,     4},
        {Name,       6,     90},
        {Department, 96,    50},
    };
};

// GEPA_AULAS.TXT: the rooms.
struct GepaAulas {
    static constexpr GepaFile kFile{"gepa_aulas.txt", "GEPA_AULAS.TXT", "GEPA_AULAS.TXT"};
    enum Field { Code, ShortCode, Name };
    static constexpr GepaField<Field> kFields[] = {
        // field    column width
        {Code,      2,     10},
        {ShortCode, 12,    4},
        {Name,      86,    100},
    };
};

// GEPA_GRUPO.TXT: the groups (class units). Kept on purpose: GEPA heads
// this file with the name GEPA_GRUPOS.TXT, with a final S, and the name
// rule compares with that: a line naming GEPA_GRUPO.TXT is data.
struct GepaGrupo {
    static constexpr GepaFile kFile{"gepa_grupo.txt", "GEPA_GRUPO.TXT", "GEPA_GRUPOS.TXT"};
    enum Field { Unit, ShortCode, Level, Course, Description, Shift };
    static constexpr GepaField<Field> kFields[] = {
        // field      column width
        {Unit,        2,     10},
        {ShortCode,   12,    4},
        {Level,       16,    3},
        {Course,      22,    3},
        {Description, 25,    10},
        {Shift,       35,    3},
    };
};

// GEPA_ASIGNATGRUPO.TXT: the subjects taught to each group.
struct GepaAsignatGrupo {
    static constexpr GepaFile kFile{"gepa_asignatgrupo.txt", "GEPA_ASIGNATGRUPO.TXT", "GEPA_ASIGNATGRUPO.TXT"};
    enum Field { Group, Subject };
    static constexpr GepaField<Field> kFields[] = {
        // field  column width
        {Group,   2,     10},
        {Subject, 16,    4},
    };
};

// GEPA_ASIGNATCURSO.TXT: the weekly hours of each subject in a level and
// course.
struct GepaAsignatCurso {
    static constexpr GepaFile kFile{"gepa_asignatcurso.txt", "GEPA_ASIGNATCURSO.TXT", "GEPA_ASIGNATCURSO.TXT"};
    enum Field { Level, Course, Subject, Hours };
    static constexpr GepaField<Field> kFields[] = {
        // field  column width
        {Level,   2,     3},
        {Course,  8,     3},
        {Subject, 24,    4},
        {Hours,   28,    6},
    };
};

// GEPA_SESIONES.TXT: the tramos, the day and hour slots of the week.
struct GepaSesiones {
    static constexpr GepaFile kFile{"gepa_sesiones.txt", "GEPA_SESIONES.TXT", "GEPA_SESIONES.TXT"};
    enum Field { Tramo, Day, Start, End };
    static constexpr GepaField<Field> kFields[] = {
        // field column width
        {Tramo,  5,     4},
        {Day,    9,     1},  // a digit 1 to 7, or a weekday's letter
        {Start,  10,    4},
        {End,    14,    4},
    };
};

// GEPA_HORARIO.TXT, which the program writes: the timetable, a detail line
// ("1") for each of its entries. Each value fills its width with blanks; a
// longer one is written whole and moves the fields after it to the right.
struct GepaHorario {
    static constexpr GepaFile kFile{"GEPA_HORARIO.TXT", "GEPA_HORARIO.TXT", "GEPA_HORARIO.TXT"};
    enum Field { Tramo, Day, Teacher, Group, Task, Subject, Room };
    static constexpr GepaField<Field> kFields[] = {
        // field  column width
        {Tramo,   2,     4},
        {Day,     6,     1},
        {Teacher, 7,     4},
        {Group,   11,    4},
        {Task,    15,    4},
        {Subject, 19,    4},
        {Room,    23,    4},
    };
};

// Whether every row of the file's table stands at the place its field
// names, as CutLine reads them.
template <class File>
constexpr bool fieldsInOrder()
{
    std::size_t place = 0;
    for (const auto& row : File::kFields)
        if (static_cast<std::size_t>(row.field) != place++)
            return false;
    return true;
}
static_assert(fieldsInOrder<GepaHeaderLine>() && fieldsInOrder<GepaAsignat>() && fieldsInOrder<GepaActividades>() &&
              fieldsInOrder<GepaProf>() && fieldsInOrder<GepaAulas>() && fieldsInOrder<GepaGrupo>() &&
              fieldsInOrder<GepaAsignatGrupo>() && fieldsInOrder<GepaAsignatCurso>() && fieldsInOrder<GepaSesiones>() &&
              fieldsInOrder<GepaHorario>());

// The column and width of a field of the file `File`.
template <class File>
constexpr const GepaField<typename File::Field>& gepaField(typename File::Field field)
{
    return File::kFields[field];
}

// A line of the file `File`, its fields asked for by name. Inline: the
// builders ask it for every field of every line.
template <class File>
class CutLine {
public:
    explicit CutLine(std::string_view line) : line_(line) {}

    // The field cut at its columns and trimmed of blanks and control bytes.
    std::string_view operator[](typename File::Field field) const
    {
        const auto& at = gepaField<File>(field);
        return trimmedFieldView(line_, at.column, at.width);
    }
    // The field as it stands, blanks included.
    std::string_view untrimmed(typename File::Field field) const
    {
        const auto& at = gepaField<File>(field);
        return cutField(line_, at.column, at.width);
    }
    // Whether the line is a data line, rather than the header, the trailer
    // or a line that names the file.
    bool isData() const
    {
        // A constant where the line is read, as a literal name was: the
        // comparison is made for its known length in every reader's loop.
        constexpr std::string_view kRuleName = File::kFile.ruleName;
        return isDataLine(line_, kRuleName);
    }
    std::string_view text() const { return line_; }

private:
    std::string_view line_;
};

}  // namespace tt
