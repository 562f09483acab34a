#pragma once
// What this room tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h): why the system
// refused a file, and the few failures of the system itself.
#include <string>
#include <string_view>

#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

// Why a file or a folder could not be used, after the text that names it.
inline constexpr const char* kNotFound = "no existe";
inline constexpr const char* kPermissionDenied = "permiso denegado";
inline constexpr const char* kDiskFull = "no queda espacio en el disco";
inline constexpr const char* kFileTooLarge = "el archivo es demasiado grande";
inline constexpr const char* kReadOnlyDisk = "el disco es de solo lectura";
inline constexpr const char* kAlreadyExists = "ya existe";
inline constexpr const char* kIsAFolder = "es una carpeta";
inline constexpr const char* kOpenElsewhere = "otro programa lo tiene abierto";
inline constexpr const char* kReadOnlyAttribute = "es de solo lectura (atributo de Windows)";
inline constexpr const char* kDeletedButOpen = "está borrado pero otro programa aún lo tiene abierto"_cp1252;
inline constexpr const char* kPathTooLong = "la ruta es demasiado larga";
inline std::string systemError(long code)
{
    return concat("error del sistema ", std::to_string(code));
}

// A file that could not be made, written or put in place of the old one.
inline constexpr const char* kCreate = "crear";
inline constexpr const char* kWrite = "escribir";
inline constexpr const char* kReplace = "reemplazar";
inline std::string cannotDoWithFile(std::string_view action, const std::string& path, const std::string& why)
{
    return concat("No se puede ", action, " el archivo ", path, ": ", why);
}

inline std::string cannotReadFolder(const std::string& folder, const std::string& why)
{
    return concat("No se puede leer la carpeta ", folder, ": ", why);
}

// Written by the handler of an interruption, which may only write bytes
// it already has.
inline constexpr char kInterrupted[] = "Proceso interrumpido\n";

inline constexpr const char* kNoRandomBytes =
    "No se pueden obtener bytes aleatorios del sistema para un archivo temporal";
inline constexpr const char* kNoLibrarySearchLimit =
    "No se puede limitar la carga de bibliotecas a la carpeta del sistema (SetDefaultDllDirectories)";
inline std::string noCollation(std::string_view why)
{
    return concat("No se puede preparar la comparación de textos del idioma del usuario ("_cp1252, why, ")");
}
inline std::string noSortKey(std::string_view text)
{
    return concat("No se puede calcular la clave de orden de '", text, "'");
}
inline std::string noComparison(std::string_view a, std::string_view b)
{
    return concat("No se pueden comparar los textos '", a, "' y '", b, "'");
}

}  // namespace tt::messages
