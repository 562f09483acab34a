#pragma once
// What importar tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h).
#include <cstddef>
#include <string>

#include "run/run_report.h"
#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

inline std::string cannotOpenFile(const std::string& path)
{
    return concat("No se puede abrir el archivo ", path, ": no existe");
}
inline std::string tableLacksField(const std::string& table, const std::string& field)
{
    return concat("La tabla ", table, " no tiene el campo ", field);
}

// A sessions file without a second line, which gives the day format. Kept
// on purpose: the list-index text users know, with its detail after it.
inline constexpr const char* kListIndexOutOfBounds = "Índice de lista fuera de límites (1)"_cp1252;
inline std::string noSecondSessionsLine(std::size_t lines)
{
    return concat("GEPA_SESIONES.TXT, línea 2: no existe (el archivo tiene "_cp1252, std::to_string(lines),
                  (lines == 1 ? " línea"_cp1252 : " líneas"_cp1252),
                  "; de la segunda se toma el formato de los días)"_cp1252);
}

// SOLUC's entries whose codes the working tables do not hold.
inline constexpr RunReport::CodesLine kUnknownTeachers = {
    "SOLUC", "entrada", "entradas", "con un profesor que no está en PROFT"_cp1252, "profesores"};
inline constexpr RunReport::CodesLine kUnknownSubjects = {
    "SOLUC", "entrada", "entradas", "con una asignatura que no está en ASIGNOMT"_cp1252, "asignaturas"};
inline constexpr RunReport::CodesLine kUnknownGroups = {
    "SOLUC", "entrada", "entradas", "con un grupo que no está en GRUPOST"_cp1252, "grupos"};
inline constexpr RunReport::CodesLine kUnknownRooms = {
    "SOLUC", "entrada", "entradas", "con un aula que no está en AULAT"_cp1252, "aulas"};

}  // namespace tt::messages
