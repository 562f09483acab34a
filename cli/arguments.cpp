/*
 * Turns the command-line words into Arguments: options may come anywhere, the remaining words are
 * the command and its folder or backup, and each misuse throws a UsageError with its Spanish
 * message.
 */
#include "cli/arguments.h"

namespace tt::cli {

// Non-ASCII letters are single-byte hex escapes; the literal is split after "\xF1" because the 'a'
// that follows would otherwise be read as part of the escape.
const char* const kUsage =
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
    "                    trabajo (o de los horarios sustituidos de CARPETA), de la m\xE1s nueva\n"
    "                    a la m\xE1s antigua\n"
    "  restaurar [COPIA] vuelve a poner las tablas de la copia m\xE1s nueva (o de COPIA, por\n"
    "                    su nombre o su carpeta); las que sustituye quedan en otra copia\n"
    "  --vtemp DIR       carpeta de trabajo de Vestrano; si no se da, la variable de\n"
    "                    entorno VTEMP o, en su defecto, C:\\VTEMP (fuera de Windows,\n"
    "                    el C:\\VTEMP de Wine)\n"
    "  --tiempos         a\xF1" "ade a cada l\xEDnea de resumen el tiempo que llev\xF3\n"
    "  --help            muestra esta ayuda\n"
    "  --version         muestra la versi\xF3n del programa\n"
    "\n"
    "Los mensajes salen por la salida de errores, uno por l\xEDnea; por la salida normal,\n"
    "una l\xEDnea por tabla escrita con su n\xFAmero de registros y, tras ellas, el informe\n"
    "del proceso (l\xEDneas \"Aviso:\" y \"Nota:\"). Una l\xEDnea que empieza con dos blancos\n"
    "detalla la de encima.\n"
    "Estado de salida: 0 proceso terminado correctamente; 1 proceso terminado con\n"
    "ficheros que faltan, o la carpeta no existe, o no hay copia que restaurar;\n"
    "2 un error detuvo el proceso (tambi\xE9n si otra ejecuci\xF3n ocupa la carpeta);\n"
    "64 uso incorrecto; 130, 143 o 129 interrumpido (Ctrl-C, petici\xF3n de terminar,\n"
    "cierre del terminal), tras \"Proceso interrumpido\"; en Windows, 149 con Ctrl-Inter.\n";

Arguments parseArguments(const std::vector<std::string>& args)
{
    Arguments parsed;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help and version answer at once, so options after them are never checked, while an
        // unknown option before them has already thrown.
        if (arg == "--help" || arg == "-h")
            return Arguments{};
        if (arg == "--version") {
            Arguments version;
            version.command = Command::Version;
            return version;
        }
        if (arg == "--vtemp") {
            // --vtemp needs a following word; that word is taken and skipped by the loop even if
            // it starts with '-', so "--vtemp --tiempos" names a folder "--tiempos".
            if (i + 1 == args.size())
                throw UsageError{"falta la carpeta tras --vtemp"};
            parsed.workingFolder = args[++i];
        } else if (arg == "--tiempos") {
            parsed.showTimes = true;
        } else if (arg.rfind("--vtemp=", 0) == 0) {
            // Eight is the length of "--vtemp="; "--vtemp=" alone gives an empty folder, and a
            // repeated --vtemp in either form replaces the earlier one.
            parsed.workingFolder = arg.substr(8);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"opci\xF3n desconocida: " + arg};
        } else {
            words.push_back(arg);
        }
    }
    // With no words left, even an options-only line such as "--tiempos" is a usage error.
    if (words.empty())
        throw UsageError{"se esperan una orden y una carpeta"};
    const std::string& command = words[0];
    // These two take at most one word after the command; with none, copias keeps an empty folder
    // and restaurar no backup.
    if (command == "copias" || command == "restaurar") {
        if (words.size() > 2)
            throw UsageError{"sobran par\xE1metros tras " + command};
        parsed.command = command == "copias" ? Command::ListBackups : Command::Restore;
        if (words.size() == 2 && parsed.command == Command::ListBackups)
            parsed.folder = words[1];
        if (words.size() == 2 && parsed.command == Command::Restore)
            parsed.backup = words[1];
        return parsed;
    }
    // The other commands need exactly the command and one folder, so "exportar" alone or with two
    // folders is a usage error.
    if (words.size() != 2)
        throw UsageError{"se esperan una orden y una carpeta"};
    if (command == "exportar")
        parsed.command = Command::Exportar;
    else if (command == "comprobar")
        parsed.command = Command::Check;
    else if (command == "importar")
        parsed.command = Command::Importar;
    else
        throw UsageError{"orden desconocida: " + command};
    parsed.folder = words[1];
    return parsed;
}

}  // namespace tt::cli
