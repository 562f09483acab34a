// transtaleno-cli: the runs of the window, for batch use and scripting.
// Messages go to stderr, one per line, as the window's boxes would show
// them; stdout gets one line per table written.
#include "cli/arguments.h"
#include "cli/console.h"
#include "conversion/conversion_run.h"
#include "gepafiles/file_finder.h"
#include "tables/dbf_table_store.h"
#include "tables/working_folder.h"
#include "text/error.h"
#include "timetable/timetable_export.h"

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
        cli::writeText(cli::Stream::Err, text + '\n');
        if (!detail.empty())
            cli::writeText(cli::Stream::Err, "  " + detail + '\n');
    }
    void setBusy(bool) override {}
};

constexpr int kExitSuccess = 0;
constexpr int kExitIncomplete = 1;
constexpr int kExitError = 2;
constexpr int kExitUsage = 64;

int exitStatus(RunEnd end, const RunState& state)
{
    if (end == RunEnd::FolderMissing)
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
        cli::writeText(cli::Stream::Out, line + '\n');
    }
}

// After the summary: what the run noticed, a line each, marked "Aviso:"
// or "Nota:", with its detail on the next line after two blanks.
void printReport(const RunReport& report)
{
    for (const ReportLine& line : report.lines()) {
        cli::writeText(cli::Stream::Out, line.marked() + '\n');
        if (!line.detail.empty())
            cli::writeText(cli::Stream::Out, "  " + line.detail + '\n');
    }
}

// For a failure when the working folder was not given and is missing: how
// to give it.
void hintAtWorkingFolder(const cli::Arguments& args, const std::string& workingFolder)
{
    if (args.vtemp || folderExists(makeRuta(workingFolder)))
        return;
    cli::writeText(cli::Stream::Err, "  No existe la carpeta de trabajo " + pathForMessage(workingFolder) +
                                         "; ind\xEDquela con --vtemp CARPETA o con la variable de entorno VTEMP.\n");
}

int run(const cli::Arguments& args)
{
    const std::string workingFolder = args.vtemp ? *args.vtemp : defaultWorkingFolder();
    DbfTableStore store(workingFolder);
    ConsoleUserInterface ui;
    RunState state;
    try {
        RunEnd end = RunEnd::Finished;
        if (args.command == cli::Command::Exportar)
            end = runConversion(args.carpeta, store, ui, state);
        else if (args.command == cli::Command::Comprobar)
            end = runConversionCheck(args.carpeta, store, ui, state);
        else
            end = runTimetableExport(args.carpeta, store, ui, state, SystemClock());
        printSummary(state, args.tiempos);
        printReport(state.report);
        return exitStatus(end, state);
    } catch (const Error& e) {
        printSummary(state, args.tiempos);
        ui.showMessage(errorBoxText(e.what()), e.detail());
        hintAtWorkingFolder(args, workingFolder);
        return kExitError;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    cli::Arguments parsed;
    try {
        parsed = cli::parseArguments(cli::commandLineArguments(argc, argv));
    } catch (const cli::UsageError& e) {
        cli::writeText(cli::Stream::Err, "transtaleno-cli: " + e.text + "\n\n" + cli::kUsage);
        return kExitUsage;
    }
    if (parsed.command == cli::Command::Ayuda) {
        cli::writeText(cli::Stream::Out, cli::kUsage);
        return kExitSuccess;
    }
    try {
        return run(parsed);
    } catch (const std::exception& e) {
        cli::writeText(cli::Stream::Err, tt::errorBoxText(e.what()) + '\n');
        return kExitError;
    }
}
