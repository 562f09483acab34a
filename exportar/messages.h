#pragma once
// What exportar tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h): the builders' missing
// files, the lines of their report, and the changes a run makes to the
// working folder.
#include <cstddef>
#include <string>
#include <string_view>

#include "run/run_report.h"
#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

// A builder's file that is missing. Kept on purpose: the sessions file,
// the subject-group file and the subject-course file are each called
// "archivo de grupos".
inline constexpr const char* kNoSubjectsFile = "No existe archivo de asignaturas (GEPA_ASIGNAT.TXT)";
inline constexpr const char* kNoTeachersFile = "No existe archivo de profesores (GEPA_PROF.TXT)";
inline constexpr const char* kNoRoomsFile = "No existe archivo de aulas (GEPA_AULAS.TXT)";
inline constexpr const char* kNoGroupsFile = "No existe archivo de grupos (GEPA_GRUPO.TXT)";
inline constexpr const char* kNoAssignmentsFile = "No existe archivo de grupos (GEPA_ASIGNATGRUPO.TXT)";
inline constexpr const char* kNoCoursesFile = "No existe archivo de grupos (GEPA_ASIGNATCURSO.TXT)";
inline constexpr const char* kNoSessionsFile = "No existe archivo de grupos (GEPA_SESIONES.TXT)";

// More ASIGT records than the builder said it would look up hours for: a
// fault of this program, not of the files.
inline constexpr const char* kTooManyRecordsForHours = "Demasiados registros para buscar sus horas";

// The report of a build.
inline RunReport::CodesLine repeatedCodes(std::string_view table, const std::string& text)
{
    return {table, "línea"_cp1252, "líneas"_cp1252, text, "códigos repetidos"_cp1252};
}
inline std::string repeatedCodesText(std::string_view fileName)
{
    return concat("de ", fileName, " con un código ya leído (vale la primera)"_cp1252);
}
inline constexpr RunReport::CodesLine kAssignmentsWithoutGroup = {
    "ASIGT", "asignación"_cp1252, "asignaciones",
    "con un grupo que no está en GRUPOST (sin turno, nivel, curso ni grupo)"_cp1252, "grupos"};
inline constexpr RunReport::CodesLine kAssignmentsWithDefaultHours = {
    "ASIGT", "asignación"_cp1252, "asignaciones", "sin horas en GEPA_ASIGNATCURSO.TXT: llevan 1 hora",
    "asignatura/grupo"};
inline std::string tableLeftEmpty(const std::string& table, const std::string& records)
{
    return concat(table, ": la tabla tenía "_cp1252, records, " y queda vacía"_cp1252);
}
inline constexpr const char* kNoDataLines = "su archivo de GEPA no tiene ninguna línea de datos"_cp1252;
inline std::string hourNotListed(const std::string& hour)
{
    return concat("DIASHORAST: la hora ", hour, " no está en la lista de horas"_cp1252);
}

// What a run changes in the working folder: per table, "PROFT: 1 registro
// nuevo, 2 quitados y 1 cambiado respecto de la tabla anterior", detailed
// by "nuevos: P07; quitados: ...".
struct ChangeWords {
    std::string_view one, many;
};
inline constexpr ChangeWords kAdded = {"nuevo", "nuevos"};
inline constexpr ChangeWords kRemoved = {"quitado", "quitados"};
inline constexpr ChangeWords kChanged = {"cambiado", "cambiados"};
inline constexpr const char* kRecordWord = "registro ";
inline constexpr const char* kRecordsWord = "registros ";
inline std::string changesOfTable(const std::string& table, const std::string& counts)
{
    return concat(table, ": ", counts, " respecto de la tabla anterior");
}
// "a", "a y b", "a, b y c": what comes before item `i` of `count`.
inline const char* listSeparator(std::size_t i, std::size_t count)
{
    return i + 1 == count ? " y " : ", ";
}

// The tables whose loss tells of another school, in the order the warning
// names them, with what their records are.
struct WatchedTable {
    std::string_view table, what, one, many;
};
inline constexpr WatchedTable kWatchedTables[] = {
    {"PROFT", "los profesores", "profesor", "profesores"},
    {"GRUPOST", "los grupos", "grupo", "grupos"},
    {"ASIGNOMT", "las asignaturas", "asignatura", "asignaturas"},
};
// "Quedan menos de la mitad de los profesores que había en la carpeta de
// trabajo: ¿es el centro correcto?", or what exportar would leave.
inline std::string fewerThanHalfLeft(bool written, const std::string& whats)
{
    if (written)
        return concat("Quedan menos de la mitad de ", whats, " que había en la carpeta de trabajo"_cp1252,
                      ": ¿es el centro correcto?"_cp1252);
    return concat("Exportar dejaría menos de la mitad de "_cp1252, whats, " que hay en la carpeta de trabajo",
                  ": ¿es el centro correcto?"_cp1252);
}
// "12 de 60 profesores (PROFT)"
inline std::string keptOf(std::size_t kept, const std::string& before, std::string_view table)
{
    return concat(std::to_string(kept), " de ", before, " (", table, ")");
}
inline std::string fewerThanHalfDetail(bool written, const std::string& figures, const std::string& backupName)
{
    std::string detail =
        concat(written ? "siguen en ella: " : "seguirían en ella: "_cp1252, figures, "; revise la carpeta de GEPA elegida");
    if (!written)
        detail += " antes de exportar";
    else if (!backupName.empty())
        detail += concat("; las tablas anteriores quedan en la copia ", backupName);
    return detail;
}

}  // namespace tt::messages
