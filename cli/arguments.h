#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tt::cli {

enum class Command { Exportar, Check, Importar, Restore, ListBackups, Help, Version };

struct Arguments {
    Command command = Command::Help;
    std::string folder;                        // the folder of the GEPA files; for copias, the folder whose backups
    std::optional<std::string> backup;         // restaurar: the backup, by name or by its folder
    std::optional<std::string> workingFolder;  // --vtemp DIR
    bool showTimes = false;                    // --tiempos: how long each table took
};

// Reads the command line (without the program name). Throws
// UsageError with a Spanish text on bad usage.
Arguments parseArguments(const std::vector<std::string>& args);

struct UsageError {
    std::string text;
};

}  // namespace tt::cli
