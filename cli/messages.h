#pragma once
// What the command-line tool tells the user, in one place to be read and
// reviewed together (Windows-1252, see text/cp1252_literal.h).
#include <string>

#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::cli::messages {

inline constexpr const char* kUsage =
    "Uso: transtaleno-cli [--vtemp CARPETA_DE_TRABAJO] [--tiempos] exportar CARPETA\n"
    "     transtaleno-cli [--vtemp CARPETA_DE_TRABAJO] [--tiempos] comprobar CARPETA\n"
    "     transtaleno-cli [--vtemp CARPETA_DE_TRABAJO] [--tiempos] importar CARPETA\n"
    "     transtaleno-cli [--vtemp CARPETA_DE_TRABAJO] copias [CARPETA]\n"
    "     transtaleno-cli [--vtemp CARPETA_DE_TRABAJO] restaurar [COPIA]\n"
    "\n"
    "  exportar CARPETA  convierte los ficheros TXT de GEPA de CARPETA en las tablas\n"
    "                    de Vestrano (ASIGNOMT, PROFT, AULAT, GRUPOST, ASIGT, DIASHORAST)\n"
    "  comprobar CARPETA lee los ficheros como exportar y da los mismos mensajes,\n"
    "                    informe y estado de salida, pero no escribe nada\n"
    "  importar CARPETA  escribe CARPETA/GEPA_HORARIO.TXT con el horario de la tabla SOLUC\n"
    "  copias [CARPETA]  lista las copias de las tablas sustituidas de la carpeta de\n"
    "                    trabajo (o de los horarios sustituidos de CARPETA), de la más nueva\n"
    "                    a la más antigua\n"
    "  restaurar [COPIA] vuelve a poner las tablas de la copia más nueva (o de COPIA, por\n"
    "                    su nombre o su carpeta); las que sustituye quedan en otra copia\n"
    "  --vtemp DIR       carpeta de trabajo de Vestrano; si no se da, la variable de\n"
    "                    entorno VTEMP o, en su defecto, C:\\VTEMP (fuera de Windows,\n"
    "                    el C:\\VTEMP de Wine)\n"
    "  --tiempos         añade a cada línea de resumen el tiempo que llevó\n"
    "  --help            muestra esta ayuda\n"
    "  --version         muestra la versión del programa\n"
    "\n"
    "Los mensajes salen por la salida de errores, uno por línea; por la salida normal,\n"
    "una línea por tabla escrita con su número de registros y, tras ellas, el informe\n"
    "del proceso (líneas \"Aviso:\" y \"Nota:\"). Una línea que empieza con dos blancos\n"
    "detalla la de encima.\n"
    "Estado de salida: 0 proceso terminado correctamente; 1 proceso terminado con\n"
    "ficheros que faltan, o la carpeta no existe, o no hay copia que restaurar;\n"
    "2 un error detuvo el proceso (también si otra ejecución ocupa la carpeta);\n"
    "64 uso incorrecto; 130, 143 o 129 interrumpido (Ctrl-C, petición de terminar,\n"
    "cierre del terminal), tras \"Proceso interrumpido\"; en Windows, 149 con Ctrl-Inter.\n"_cp1252;

// Usage errors, after "transtaleno-cli: ".
inline constexpr const char* kNoFolderAfterVtemp = "falta la carpeta tras --vtemp";
inline std::string unknownOption(const std::string& option)
{
    return concat("opción desconocida: "_cp1252, option);
}
inline constexpr const char* kCommandAndFolderExpected = "se esperan una orden y una carpeta";
inline std::string extraParameters(const std::string& command)
{
    return concat("sobran parámetros tras "_cp1252, command);
}
inline std::string unknownCommand(const std::string& command)
{
    return concat("orden desconocida: ", command);
}

// How to give the working folder, after a failure where the default one is
// missing.
inline std::string workingFolderHint(const std::string& folder)
{
    return concat("  No existe la carpeta de trabajo ", folder,
                  "; indíquela con --vtemp CARPETA o con la variable de entorno VTEMP.\n"_cp1252);
}

// copias.
inline std::string noBackupsIn(const std::string& backupsFolder)
{
    return concat("No hay copias en ", backupsFolder);
}
inline constexpr const char* kDamagedBackup = "  incompleta o dañada: "_cp1252;

}  // namespace tt::cli::messages
