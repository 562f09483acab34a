// transtaleno-cli: the runs of the window, for batch use and scripting.
// Messages go to stderr, one per line, as the window's boxes would show
// them; stdout gets one line per table written.
#include "cli/arguments.h"
#include "cli/messages.h"
#include "tt_version.h"
#include "platform/console.h"
#include "platform/library_search.h"
#include "exportar/exportar_run.h"
#include "platform/paths.h"
#include "dbase/dbf_table_store.h"
#include "platform/working_folder.h"
#include "text/error.h"
#include "importar/importar_run.h"
#include "run/backups.h"
#include "run/restore.h"
#include "run/run_folders.h"

#include <cstdio>

namespace {

using namespace tt;

class ConsoleUserInterface : public UserInterface {
public:
    using UserInterface::showMessage;
    // A detail goes on its own line, after two blanks, so that scripts
    // reading the messages can tell it from them.
    void showMessage(const std::string& text, const std::string& detail) override
    {
        writeText(ConsoleStream::Err, text + '\n');
        if (!detail.empty())
            writeText(ConsoleStream::Err, "  " + detail + '\n');
    }
    void setBusy(bool) override {}
};

constexpr int kExitSuccess = 0;
constexpr int kExitIncomplete = 1;
constexpr int kExitError = 2;
constexpr int kExitUsage = 64;

int exitStatus(RunEnd end, const RunState& state)
{
    if (end == RunEnd::FolderMissing || end == RunEnd::NoBackup)
        return kExitIncomplete;
    return state.estadoProceso == 1 ? kExitSuccess : kExitIncomplete;
}

// One line per table written with its record count; for the timetable
// file, its count of timetable lines.
void printSummary(const RunState& state, bool withTimes)
{
    for (const TableSummary& table : state.written) {
        std::string line = summaryText(table);
        if (withTimes) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, " (%.4f s)", table.seconds);
            line += seconds;
        }
        writeText(ConsoleStream::Out, line + '\n');
    }
}

// After the summary: what the run noticed, a line each, marked "Aviso:"
// or "Nota:", with its detail on the next line after two blanks.
void printReport(const RunReport& report)
{
    for (const ReportLine& line : report.lines()) {
        writeText(ConsoleStream::Out, line.marked() + '\n');
        if (!line.detail.empty())
            writeText(ConsoleStream::Out, "  " + line.detail + '\n');
    }
}

// For a failure when the working folder was not given and is missing: how
// to give it.
void hintAtWorkingFolder(const cli::Arguments& args, const std::string& workingFolder)
{
    if (args.workingFolder || folderExists(withSeparator(workingFolder)))
        return;
    writeText(ConsoleStream::Err, cli::messages::workingFolderHint(pathForMessage(workingFolder)));
}

// The folder a path to a backup belongs to, and the backup's name: for
// FOLDER/copias-transTalenoGepa/NAME, FOLDER and NAME. A bare name is a
// backup of the working folder.
std::pair<std::string, std::string> backupFolderAndName(const std::string& workingFolder, std::string backup)
{
    while (backup.size() > 1 && isPathSeparator(backup.back()))
        backup.pop_back();
    const std::string name = fileNameOf(backup);
    if (name == backup)
        return {workingFolder, name};
    std::string backupsFolder = backup.substr(0, backup.size() - name.size());
    while (backupsFolder.size() > 1 && isPathSeparator(backupsFolder.back()))
        backupsFolder.pop_back();
    const std::string parent = backupsFolder.substr(0, backupsFolder.size() - fileNameOf(backupsFolder).size());
    return {parent.empty() ? std::string(".") : parent, name};
}

// Newest first: its name, when and by which run it was made, and from where;
// on the next line its files with their records.
void printBackups(const std::string& folder)
{
    const std::vector<Backup> backups = listBackups(folder);
    if (backups.empty()) {
        writeText(ConsoleStream::Err, cli::messages::noBackupsIn(pathForMessage(backupsFolderOf(folder))) + '\n');
        return;
    }
    for (const Backup& backup : backups) {
        if (const auto damage = damageOf(backup)) {
            writeText(ConsoleStream::Out, backup.name + cli::messages::kDamagedBackup + *damage + '\n');
            continue;
        }
        const BackupDescription& about = *backup.description;
        writeText(ConsoleStream::Out,
                  backup.name + "  " + about.date + "  " + about.command + " " + about.source + '\n');
        std::string files;
        for (const BackedUpFile& file : about.files)
            files += (files.empty() ? "" : ", ") + file.name + " " + std::to_string(file.records);
        writeText(ConsoleStream::Out, "  " + files + '\n');
    }
}

int run(const cli::Arguments& args)
{
    const std::string workingFolder = args.workingFolder ? *args.workingFolder : defaultWorkingFolder();
    DbfTableStore store(workingFolder);
    ConsoleUserInterface ui;
    RunState state;
    try {
        // What a run stopped in its last step left pending is finished
        // first, whatever the command, so that it is never listed or read
        // half done.
        finishPendingStep(workingFolder);
        RunEnd end = RunEnd::Finished;
        if (args.command == cli::Command::ListBackups) {
            const std::string folder = args.folder.empty() ? workingFolder : args.folder;
            finishPendingStep(folder);
            printBackups(folder);
            return kExitSuccess;
        }
        if (args.command == cli::Command::Restore) {
            const auto [folder, name] = args.backup ? backupFolderAndName(workingFolder, *args.backup)
                                                   : std::pair<std::string, std::string>(workingFolder, {});
            end = runRestore(folder, name.empty() ? std::nullopt : std::optional<std::string>(name), ui, state);
        } else if (args.command == cli::Command::Exportar)
            end = runExportar(args.folder, store, ui, state);
        else if (args.command == cli::Command::Check)
            end = runCheck(args.folder, store, ui, state);
        else
            end = runImportar(args.folder, store, ui, state, SystemClock());
        printSummary(state, args.showTimes);
        printReport(state.report);
        return exitStatus(end, state);
    } catch (const Error& e) {
        printSummary(state, args.showTimes);
        ui.showMessage(errorBoxText(e.what()), e.detail());
        hintAtWorkingFolder(args, workingFolder);
        return kExitError;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        loadLibrariesFromSystemFolderOnly();
    } catch (const std::exception& e) {
        writeText(ConsoleStream::Err, tt::errorBoxText(e.what()) + '\n');
        return kExitError;
    }
    cli::Arguments parsed;
    try {
        parsed = cli::parseArguments(commandLineArguments(argc, argv));
    } catch (const cli::UsageError& e) {
        writeText(ConsoleStream::Err, "transtaleno-cli: " + e.text + "\n\n" + cli::messages::kUsage);
        return kExitUsage;
    }
    if (parsed.command == cli::Command::Help) {
        writeText(ConsoleStream::Out, cli::messages::kUsage);
        return kExitSuccess;
    }
    if (parsed.command == cli::Command::Version) {
        writeText(ConsoleStream::Out, std::string("transtaleno-cli ") + TT_VERSION + "\n");
        return kExitSuccess;
    }
    try {
        return run(parsed);
    } catch (const std::exception& e) {
        writeText(ConsoleStream::Err, tt::errorBoxText(e.what()) + '\n');
        return kExitError;
    }
}
