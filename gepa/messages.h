#pragma once
// What this room tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h).
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

// Why a GEPA file could not be read.
inline constexpr const char* kNoPermissionToRead = "no hay permiso para leerlo";
inline std::string cannotReadFile(const std::string& path, const std::string& why)
{
    return concat("No se puede leer el archivo ", path, " (", why, ")");
}

// Where a value that stops a run was read: "GEPA_SESIONES.TXT, línea 4:
// «1   000511»".
inline std::string whereInFile(std::string_view fileName, std::size_t lineNumber, std::string_view line)
{
    return concat(fileName, ", línea "_cp1252, std::to_string(lineNumber), ": «"_cp1252, line, "»"_cp1252);
}

}  // namespace tt::messages
