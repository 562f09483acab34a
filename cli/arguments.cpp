#include "cli/arguments.h"

#include "cli/messages.h"

namespace tt::cli {

Arguments parseArguments(const std::vector<std::string>& args)
{
    Arguments parsed;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
            return Arguments{};
        if (arg == "--version") {
            Arguments version;
            version.command = Command::Version;
            return version;
        }
        if (arg == "--vtemp") {
            if (i + 1 == args.size())
                throw UsageError{messages::kNoFolderAfterVtemp};
            parsed.workingFolder = args[++i];
        } else if (arg == "--tiempos") {
            parsed.showTimes = true;
        } else if (arg.rfind("--vtemp=", 0) == 0) {
            parsed.workingFolder = arg.substr(8);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{messages::unknownOption(arg)};
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty())
        throw UsageError{messages::kCommandAndFolderExpected};
    const std::string& command = words[0];
    if (command == "copias" || command == "restaurar") {
        if (words.size() > 2)
            throw UsageError{messages::extraParameters(command)};
        parsed.command = command == "copias" ? Command::ListBackups : Command::Restore;
        if (words.size() == 2 && parsed.command == Command::ListBackups)
            parsed.folder = words[1];
        if (words.size() == 2 && parsed.command == Command::Restore)
            parsed.backup = words[1];
        return parsed;
    }
    if (words.size() != 2)
        throw UsageError{messages::kCommandAndFolderExpected};
    if (command == "exportar")
        parsed.command = Command::Exportar;
    else if (command == "comprobar")
        parsed.command = Command::Check;
    else if (command == "importar")
        parsed.command = Command::Importar;
    else
        throw UsageError{messages::unknownCommand(command)};
    parsed.folder = words[1];
    return parsed;
}

}  // namespace tt::cli
