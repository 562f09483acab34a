/*
 * Builds each message the table store reports as one string, joining fixed Spanish text with the
 * names, paths, sizes and reasons it is given by concat. The messages come in families: whole
 * sentences about opening, saving and creating a table; faults of a file that is no dBase table,
 * written to follow notADbaseFile's prefix; faults of a table, which begin with a blank or a colon
 * because tableFault puts them straight after the table's name; and faults of a field, which
 * fieldFault puts after a blank. Literals with accented letters carry the _cp1252 suffix, the
 * encoding the header names.
 */
#pragma once
// What the table store tells the user, in one place to be read and
// reviewed together (Windows-1252, see text/cp1252_literal.h). A table is
// named with the path of its file where it has one: "PROFT
// (C:\VTEMP\PROFT.DBF)".
#include <cstddef>
#include <string>
#include <string_view>

#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

// Opening, locking, reading and writing a table's file.
inline std::string invalidTableName(const std::string& name)
{
    // Only this message quotes the name, as it is the text that was refused rather than a table
    // that exists.
    return concat("El nombre de tabla '", name, "' no es válido"_cp1252);
}
inline std::string noSuchTable(const std::string& name, const std::string& path)
{
    // Example: noSuchTable("PROFT", "C:\VTEMP\PROFT.DBF") reads "No existe la tabla PROFT
    // (C:\VTEMP\PROFT.DBF)", the form the header gives for a table with a file.
    return concat("No existe la tabla ", name, " (", path, ")");
}
inline std::string tableInUse(const std::string& name, const std::string& path)
{
    // Only the literal holding the accent carries _cp1252; the parts around the name and path are
    // plain ASCII.
    return concat("La tabla ", name, " está en uso por otro programa ("_cp1252, path, ")");
}
inline std::string cannotOpenTable(const std::string& name, const std::string& path, const std::string& why)
{
    return concat("No se puede abrir la tabla ", name, " (", path, "): ", why);
}
inline std::string cannotLockTable(const std::string& name, const std::string& path, const std::string& why)
{
    return concat("No se puede bloquear la tabla ", name, " (", path, "): ", why);
}
inline std::string cannotReadTable(const std::string& label, const std::string& why)
{
    // Takes the table's label whole, where its neighbours build "name (path)" from two arguments
    // themselves.
    return concat("No se puede leer la tabla ", label, ": ", why);
}
inline std::string cannotSaveTable(const std::string& name, const std::string& path, const std::string& why)
{
    return concat("No se puede guardar la tabla ", name, " (", path, "): ", why);
}

// Building a new table in place of the old one.
inline constexpr const char* kFolderMissingReason = "no existe la carpeta";
// With kFolderMissingReason as `why`, cannotCreateTable("PROFT", "C:\VTEMP", kFolderMissingReason)
// reads "No se puede crear la tabla PROFT en C:\VTEMP: no existe la carpeta".
inline std::string cannotCreateTable(const std::string& name, const std::string& folder, const std::string& why)
{
    return concat("No se puede crear la tabla ", name, " en ", folder, ": ", why);
}
inline std::string cannotWriteTable(const std::string& name, const std::string& folder, const std::string& why)
{
    return concat("No se puede escribir la tabla ", name, " en ", folder, ": ", why);
}
inline std::string cannotReplaceTable(const std::string& name, const std::string& target, const std::string& why)
{
    return concat("No se puede reemplazar la tabla ", name, " (", target, "): ", why);
}
inline std::string cannotRemoveIndex(const std::string& name, const std::string& path)
{
    return concat("No se puede borrar el índice de la tabla "_cp1252, name, " (", path, ")");
}
inline std::string tableAlreadySaved(const std::string& name)
{
    return concat("La tabla ", name, " ya se guardó"_cp1252);
}

// A table's file that is no dBase table: "La tabla L no es un archivo
// dBase válido: " and the fault.
inline std::string notADbaseFile(const std::string& label, const std::string& fault)
{
    // The faults below begin in lowercase because they follow this colon.
    return concat("La tabla ", label, " no es un archivo dBase válido: "_cp1252, fault);
}
inline std::string headerCutShort(std::size_t size)
{
    // Example: headerCutShort(20) gives "la cabecera está truncada (20 bytes)".
    return concat("la cabecera está truncada ("_cp1252, std::to_string(size), " bytes)");
}
inline std::string unknownVersion(const std::string& version)
{
    return concat("versión desconocida ("_cp1252, version, ")");
}
inline std::string headerTooShort(std::size_t length)
{
    return concat("la longitud de cabecera (", std::to_string(length), ") es demasiado pequeña"_cp1252);
}
inline std::string headerBeyondFile(std::size_t length, std::size_t size)
{
    // Both numbers go in as decimal text, the length first and the file's size second.
    return concat("la longitud de cabecera (", std::to_string(length), ") supera el tamaño del archivo ("_cp1252,
                  std::to_string(size), ")");
}
inline std::string recordLengthIs(std::size_t length)
{
    return concat("la longitud de registro es ", std::to_string(length));
}
// A plain constant, as this fault carries no number or name.
inline constexpr const char* kFieldListUnterminated = "la lista de campos no termina dentro de la cabecera";
inline std::string fieldOfWidthZero(const std::string& field)
{
    return concat("el campo ", field, " tiene ancho 0");
}
inline constexpr const char* kNoFields = "no tiene campos";
// Example: recordLengthNotFields(30, 28) names both sums, the record's length first, and states
// that a record is one byte more than its fields' widths.
inline std::string recordLengthNotFields(std::size_t length, std::size_t widths)
{
    return concat("la longitud de registro (", std::to_string(length),
                  ") no es 1 más la suma de los anchos de los campos ("_cp1252, std::to_string(widths), ")");
}
inline std::string fieldTwice(const std::string& field)
{
    return concat("el campo ", field, " aparece dos veces");
}

// The fields asked of a new table.
inline std::string invalidFieldName(const std::string& field, const std::string& table)
{
    // States the naming rule in full, so the message holds whichever part of the name broke it.
    return concat("El nombre de campo '", field, "' de la tabla ", table,
                  " no es válido: debe tener de 1 a 10 letras, cifras o '_'"_cp1252);
}
inline std::string invalidFieldWidth(const std::string& field, const std::string& table, int width)
{
    // width is an int, so a negative width asked for shows with its sign, as "(-3)".
    return concat("El campo ", field, " de la tabla ", table, " tiene un ancho no válido ("_cp1252,
                  std::to_string(width), "); debe estar entre 1 y 254");
}
inline std::string tableWithoutFields(const std::string& table)
{
    return concat("La tabla ", table, " no tiene campos");
}
inline std::string fieldTwiceInTable(const std::string& field, const std::string& table)
{
    return concat("El campo ", field, " aparece dos veces en la tabla ", table);
}
inline std::string tooManyFields(const std::string& table)
{
    return concat("La tabla ", table, " tiene demasiados campos");
}

// What a table refuses: "La tabla NAME" and the fault.
inline std::string tableFault(const std::string& name, const std::string& fault)
{
    // The name is joined to the fault with no blank, so each fault used here brings its own
    // leading blank or colon: tableFault("PROFT", kClosed) reads "La tabla PROFT está cerrada".
    return concat("La tabla ", name, fault);
}
inline std::string lacksField(std::string_view field)
{
    return concat(" no tiene el campo ", field);
}
// Each constant from here down starts with a blank to follow the table's name in tableFault.
inline constexpr const char* kClosed = " está cerrada"_cp1252;
inline constexpr const char* kReadOnly = " está abierta solo para lectura"_cp1252;
inline constexpr const char* kNoCurrentRecord = " no tiene registro actual";
inline constexpr const char* kNoMoreRecords = " no admite más registros"_cp1252;
inline constexpr const char* kBeingSaved =
    " ya se está guardando: no admite más registros ni cambios en los guardados"_cp1252;
inline std::string noRecordNumber(std::size_t number)
{
    // Starts with a blank, like the constants, to follow the table's name.
    return concat(" no tiene el registro número "_cp1252, std::to_string(number));
}
inline std::string noRecordInEdit(const std::string& field)
{
    return concat(" no tiene un registro en edición (campo "_cp1252, field, ")");
}
inline std::string bytesForFields(std::size_t bytes, std::size_t widths)
{
    // Example: tableFault("T", bytesForFields(30, 28)) reads "La tabla T: 30 bytes para campos de
    // 28".
    return concat(": ", std::to_string(bytes), " bytes para campos de ", std::to_string(widths));
}
inline std::string bytesForFields(std::size_t bytes, std::size_t widths, const std::string& first)
{
    // Adds the first field's name: ": 30 bytes para campos de 28 (desde CODIGO)".
    return concat(bytesForFields(bytes, widths), " (desde ", first, ")");
}
inline constexpr const char* kNotOurTable = " no es una tabla dBase de este programa";
inline constexpr const char* kWriteWithoutFields = ": escritura sin campos";
inline std::string valuesForFields(std::size_t values, std::size_t fields)
{
    // Example: valuesForFields(3, 2) after tableFault gives "La tabla T: 3 valores para 2 campos".
    return concat(": ", std::to_string(values), " valores para ", std::to_string(fields), " campos");
}

// What a field refuses: "El campo F de la tabla T " and the fault.
inline std::string fieldFault(const std::string& field, const std::string& table, const std::string& fault)
{
    // Unlike tableFault this puts a blank before the fault, so field faults start with their verb:
    // fieldFault("F", "T", kNotLogical) reads "El campo F de la tabla T no es lógico".
    return concat("El campo ", field, " de la tabla ", table, " ", fault);
}
inline std::string unknownFieldType(char type)
{
    // The type byte stands between quotes: unknownFieldType('X') gives "es de un tipo desconocido
    // ('X')".
    return concat("es de un tipo desconocido ('", type, "')");
}
inline std::string widthNotOfType(std::size_t width, char type)
{
    return concat("tiene un ancho (", std::to_string(width), ") que no corresponde a su tipo '", type,
                  "'");
}
inline std::string notNumericType(char type)
{
    return concat("no es numérico (tipo '"_cp1252, type, "')");
}
inline std::string holdsNoNumber(std::string_view text)
{
    return concat("contiene '", text, "', que no es un número"_cp1252);
}
inline std::string cannotWriteType(char type)
{
    return concat("es de tipo '", type, "', en el que no se puede escribir");
}
inline std::string noRoomFor(std::string_view value)
{
    return concat("no tiene cabida para el valor ", value);
}
inline std::string holdsNoInteger(const std::string& number)
{
    // The number comes as text, so it is shown exactly as it was given.
    return concat("contiene ", number, ", que no es un número entero"_cp1252);
}
inline std::string holdsTooLargeInteger(const std::string& number)
{
    return concat("contiene ", number, ", fuera del rango de los enteros");
}
inline std::string refusesLogical(std::string_view value)
{
    return concat("no admite el valor '", value, "' (lógico)"_cp1252);
}
inline std::string refusesNonNumber(std::string_view value)
{
    return concat("no admite el valor '", value, "', que no es un número"_cp1252);
}
inline constexpr const char* kNotLogical = "no es lógico"_cp1252;
inline constexpr const char* kNotNumeric = "no es numérico"_cp1252;
inline constexpr const char* kNotFinite = "no admite un valor no finito";

}  // namespace tt::messages
