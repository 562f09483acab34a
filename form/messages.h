#pragma once
// What the window tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h). The captions and
// button texts of the design stay with its measures (window_layout.h).
#include <string>

#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::form::messages {

// The one entry of the report list's context menu.
inline constexpr const char* kRestoreMenuText = "Restaurar las tablas anteriores…"_cp1252;
// "¿Restaurar las tablas anteriores de la copia …?", with when and by which
// run the backup was made (when its description tells), and what becomes
// of the tables in place.
inline std::string restoreQuestion(const std::string& name)
{
    return concat("¿Restaurar las tablas anteriores de la copia "_cp1252, name, "?");
}
inline std::string replacedBy(const std::string& command, const std::string& date, const std::string& source)
{
    return concat("\n\nLas sustituyó "_cp1252, command, " el ", date, source.empty() ? "" : concat(" (", source, ")"),
                  ".");
}
inline constexpr const char* kCurrentTablesKept = "\nLas tablas de ahora quedarán a su vez en una copia nueva."_cp1252;

// How the window's note on the backup of replaced tables goes on: the way
// to the report list's menu that puts them back, by mouse and by keyboard.
inline constexpr const char* kRestoreHint = "; para restaurarlas: clic derecho aquí o Mayús+F10"_cp1252;

// The box that shows the warnings before an embedded window closes: its
// first line, and the question that ends it when one of them is undone by
// putting back the backup `name`.
inline constexpr const char* kWarningsHeading = "El proceso ha terminado con avisos que conviene revisar:";
inline std::string restoreNowQuestion(const std::string& name)
{
    return concat("¿Restaurar ahora las tablas anteriores de la copia "_cp1252, name,
                  "?\nAceptar las vuelve a poner; Cancelar deja las nuevas.");
}

// What a screen reader says of each control (accessible_names.h): a name
// that says what the control does, where on screen both direction buttons
// read "Aceptar" and the lists have painted captions or none; and for the
// report list how it is used.
inline constexpr const char* kBExportarName = "Aceptar: Transformar datos desde GEPA hacia Vestrano";
inline constexpr const char* kBImportarName = "Aceptar: Transformar datos desde Vestrano hacia GEPA";
inline constexpr const char* kBCloseName = "Salir";
inline constexpr const char* kHelpButtonName = "F1 AYUDA: índice de la ayuda"_cp1252;
inline constexpr const char* kDirectoriosName = "Carpeta en la que se encuentran los Ficheros TXT de GEPA";
inline constexpr const char* kUnidadesName = "Unidad";
inline constexpr const char* kReportListName = "Informe del proceso";
inline constexpr const char* kReportListDescription =
    "Intro o doble clic: la línea entera en un cuadro. Mayús+F10 o la tecla de menú: "
    "restaurar las tablas anteriores."_cp1252;

// The folder chooser.
inline std::string cannotOpenFolder(const std::string& folder)
{
    return concat("No se puede abrir la carpeta ", folder);
}
inline std::string cannotReadDrive(const std::string& drive)
{
    return concat("No se puede leer la unidad ", drive);
}

// The status file; kept on purpose in English in a Spanish window, as
// Windows programs say it.
inline std::string unableToWrite(const std::string& path)
{
    return concat("Unable to write to ", path);
}
// Why, in Spanish, after those words.
inline constexpr const char* kFileReadOnly = "El archivo es de solo lectura";
inline std::string cannotReadFile(const std::string& why)
{
    return concat("No se puede leer el archivo: ", why);
}
inline std::string cannotCreateFolder(const std::string& folder)
{
    return concat("No se puede crear la carpeta ", folder);
}
// And what becomes of the window.
inline constexpr const char* kStatusNotWrittenOnClose =
    "Al cerrar de nuevo la ventana se vuelve a intentar; si tampoco entonces puede escribirse, la ventana se "
    "cierra igualmente y Vestrano no recibe el resultado de este proceso.";
inline constexpr const char* kStatusNotWrittenAtEnd =
    "La ventana de Vestrano se ha cerrado: el programa termina y Vestrano no recibe el resultado de este proceso.";

// A help file that the help engine would not show.
inline std::string helpOnNetwork(const std::string& helpPath)
{
    return concat("No se puede abrir la ayuda: el archivo ", helpPath,
                  " está en una carpeta de red, y la Ayuda HTML de Windows no abre archivos de ayuda desde la red.\n\n"
                  "Copie la carpeta del programa a un disco de este equipo, o instale el programa con su paquete "
                  "MSI."_cp1252);
}
inline std::string helpDownloaded(const std::string& helpPath)
{
    return concat("No se puede abrir la ayuda: Windows marca el archivo ", helpPath,
                  " como descargado de Internet, y la Ayuda HTML mostraría sus páginas en blanco.\n\n"
                  "Para desbloquearlo, cierre el programa, haga clic con el botón derecho en el archivo, elija "
                  "Propiedades, marque «Desbloquear» y pulse Aceptar. Si el programa llegó en un archivo .zip, "
                  "puede desbloquear el .zip antes de extraerlo, o instalar el programa con su paquete MSI, cuyos "
                  "archivos no llevan esa marca."_cp1252);
}

}  // namespace tt::form::messages
