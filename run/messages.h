#pragma once
// What this room tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h): the end of a run, the
// folders it holds, the backups of what it replaces, and the words of its
// report.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

inline constexpr const char* kProcessFinished = "Proceso finalizado";

// The folder a run was given.
inline constexpr const char* kFolderMissing = "No existe la carpeta";
inline constexpr const char* kIsAFileNotAFolder = ": es un archivo, no una carpeta";
inline std::string cannotOpenFolder(const std::string& folder, const std::string& why)
{
    return concat("No se puede abrir la carpeta ", folder, ": ", why);
}
inline std::string noSuchFolder(const std::string& folder)
{
    return concat(kFolderMissing, " ", folder);
}
inline std::string folderInUse(const std::string& folder)
{
    return concat("La carpeta ", folder,
                  " está en uso por otro proceso de transTalenoGepa; espere a que termine y vuelva a "
                  "intentarlo"_cp1252);
}
inline std::string folderNotYetFree(const std::string& folder)
{
    return concat("La carpeta ", folder,
                  " aún no está libre: otro programa (un antivirus, el indexador de Windows o un programa de "
                  "sincronización) tiene abierto el bloqueo que dejó la ejecución anterior; vuelva a intentarlo "
                  "dentro de unos segundos"_cp1252);
}
inline std::string cannotUseFolder(const std::string& folder, const std::string& why)
{
    return concat("No se puede usar la carpeta ", folder, ": ", why);
}
inline constexpr const char* kNeedsRightToWrite = " (hace falta permiso para crear, modificar y borrar archivos en ella)";

// The report's marks and samples.
inline constexpr const char* kWarningMark = "Aviso: ";
inline constexpr const char* kNoteMark = "Nota: ";
inline constexpr const char* kEmptyCode = "«»"_cp1252;
inline constexpr const char* kMoreCodes = ", …"_cp1252;
inline constexpr const char* kRecord = "registro";
inline constexpr const char* kRecords = "registros";
inline constexpr const char* kLine = "línea"_cp1252;
inline constexpr const char* kLines = "líneas"_cp1252;
inline std::string savedIn(std::string_view fileName, std::string_view encoding)
{
    return concat(fileName, " estaba guardado en ", encoding, "; se ha leído convertido a Windows-1252"_cp1252);
}
inline constexpr const char* kCharacter = "carácter"_cp1252;
inline constexpr const char* kCharacters = "caracteres";
inline constexpr const char* kReadAsQuestionMarks = " sin equivalente en Windows-1252 leídos como ?"_cp1252;

// Tables staged for the set.
inline std::string tableHalfSaved(const std::string& name)
{
    return concat("La tabla ", name, " está a medio guardar"_cp1252);
}

// The step that puts the staged files in place, and its journal. A
// refusal found before anything moved ends with kNothingChanged; one that
// left the step half done, with what becomes of it.
inline constexpr const char* kNothingChanged = "; no se ha cambiado nada";
inline std::string cannotSaveJournal(const std::string& folder, const std::string& why)
{
    return concat("No se puede guardar el registro de tablas en ", folder, ": ", why, kNothingChanged);
}
inline std::string cannotReadJournal(const std::string& journal, const std::string& why)
{
    return concat("No se puede leer el registro de tablas ", journal, ": ", why);
}
inline std::string cannotTellWhetherThere(const std::string& name, const std::string& folder, const std::string& why)
{
    return concat("No se puede saber si está "_cp1252, name, " en ", folder, ": ", why);
}
inline std::string cannotReplace(const std::string& target, const std::string& folder)
{
    return concat("No se puede reemplazar ", target, " en ", folder);
}
inline std::string cannotMoveIntoBackup(const std::string& target, const std::string& folder, const std::string& name)
{
    return concat("No se puede mover ", target, " de ", folder, " a la copia ", name);
}
// What to do about the refusals that come back at every run, after the
// system's words.
inline constexpr const char* kRemoveReadOnly =
    "; quítele el atributo de solo lectura (Propiedades del archivo) y vuelva a intentarlo"_cp1252;
inline constexpr const char* kNeedsRightToChange = "; hace falta permiso para modificar y borrar archivos en esa carpeta";
inline constexpr const char* kCloseItThere = "; ciérrelo en ese programa y vuelva a intentarlo"_cp1252;
inline std::string backupPathsTooLong(const std::string& backupsFolder, std::size_t length, std::size_t longest)
{
    return concat("La copia de los ficheros sustituidos no cabe en ", backupsFolder, ": sus rutas tendrían "_cp1252,
                  std::to_string(length), " caracteres, y el sistema admite ", std::to_string(longest),
                  "; use una carpeta de ruta más corta"_cp1252, kNothingChanged);
}
inline constexpr const char* kStillIncomplete =
    "Una ejecución anterior dejó los ficheros de esa carpeta a medio sustituir, y siguen así: se volverá a "
    "intentar en la próxima ejecución"_cp1252;
inline std::string tablesHalfReplaced(const std::string& folder)
{
    return concat("Las tablas de ", folder,
                  " han quedado a medio sustituir: la próxima vez que se abra transTalenoGepa terminará de "
                  "sustituirlas"_cp1252);
}
inline std::string filesHalfReplaced(const std::string& folder)
{
    return concat("Los ficheros de ", folder,
                  " han quedado a medio sustituir: la próxima importación a esa carpeta terminará de "
                  "sustituirlos"_cp1252);
}

// The backups (the user's "copias") of what a run replaces.
inline std::string cannotKeepReplacedFiles(const std::string& backupsFolder, const std::string& why)
{
    return concat("No se puede guardar la copia de los ficheros sustituidos en ", backupsFolder, ": ", why,
                  kNothingChanged);
}
inline std::string cannotSaveBackup(const std::string& name, const std::string& backupsFolder)
{
    return concat("No se puede guardar la copia ", name, " en ", backupsFolder);
}
inline std::string cannotReadForBackup(const std::string& path, const std::string& why)
{
    return concat("No se puede leer ", path, " para guardarlo en la copia: ", why);
}
inline std::string cannotRemoveBackup(const std::string& name, const std::string& backupsFolder)
{
    return concat("No se puede quitar la copia ", name, " de ", backupsFolder);
}
inline constexpr const char* kReplacedTablesKept = "Las tablas sustituidas quedan";
inline constexpr const char* kReplacedFilesKept = "Los ficheros sustituidos quedan";
inline constexpr const char* kReplacedTimetableKept = "El horario sustituido queda";
// "<what> en la copia <name>", with the backups' folder as its detail.
inline std::string keptInBackup(const std::string& what, const std::string& name)
{
    return concat(what, " en la copia ", name);
}
inline std::string backupsFolderDetail(const std::string& backupsFolder)
{
    return concat("Carpeta de las copias: ", backupsFolder);
}
// What is wrong with a backup that cannot be put back.
inline std::string descriptionMissing(const std::string& descriptionName)
{
    return concat("falta su descripción "_cp1252, descriptionName, " o está incompleta"_cp1252);
}
inline constexpr const char* kKeepsNoFile = "no guarda ningún fichero"_cp1252;
inline std::string fileMissing(const std::string& file)
{
    return concat("falta el fichero ", file);
}
inline std::string cannotReadBackedUpFile(const std::string& file, const std::string& why)
{
    return concat("no se puede leer el fichero ", file, ": ", why);
}
inline std::string fileOfAnotherSize(const std::string& file, std::uint64_t size, std::uint64_t was)
{
    return concat("el fichero ", file, " tiene ", std::to_string(size), " bytes, y tenía "_cp1252, std::to_string(was));
}
inline std::string fileOfOtherRecords(const std::string& file)
{
    return concat("el fichero ", file, " no tiene los registros que tenía"_cp1252);
}

// restaurar.
inline constexpr const char* kNoBackupToRestore = "No hay copias que restaurar";
inline std::string noSuchBackup(const std::string& name, const std::string& backupsFolder)
{
    return concat("No existe la copia ", name, " en ", backupsFolder);
}
inline std::string backupDamaged(const std::string& name, const std::string& why)
{
    return concat("La copia ", name, " está incompleta o dañada ("_cp1252, why, "); no se ha tocado nada");
}
inline std::string cannotReadFromBackup(const std::string& file, const std::string& name)
{
    return concat("No se puede leer ", file, " de la copia ", name, "; no se ha tocado nada");
}
inline std::string backupChangedWhileRead(const std::string& name, const std::string& file)
{
    return backupDamaged(name, concat("el fichero ", file, " ha cambiado al leerlo"));
}

}  // namespace tt::messages
