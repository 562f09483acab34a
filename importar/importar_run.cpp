// GEPA_HORARIO.TXT from Vestrano's solution SOLUC: a header, one line per
// timetable entry whose day is not 0, and a trailer. The codes in which
// GEPA and Vestrano differ are resolved through the working tables, by
// lookups built once that keep the first record of every key, as a walk
// from the first record would find it.
#include "importar/importar_run.h"

#include "run/commit_step.h"
#include "run/same_content.h"
#include "run/backups.h"
#include "run/folder_check.h"
#include "run/run_folders.h"
#include "platform/paths.h"
#include "platform/file_replace.h"
#include "gepa/gepa_files.h"
#include "gepa/line_reading.h"
#include "platform/run_interruption.h"
#include "text/error.h"
#include "importar/detail_lines.h"
#include "importar/messages.h"
#include "run/messages.h"
#include "importar/line_pipeline.h"
#include "platform/local_time.h"
#include "gepa/horario_lines.h"

#include <chrono>
#include <initializer_list>

namespace tt {

std::tm SystemClock::localNow() const
{
    return localTime(std::time(nullptr));
}

namespace {

// A GEPA file that the export reads without testing for it first.
// A file saved as UTF-8 or UTF-16 is told in the report.
TextLines loadInput(const std::string& folder, const GepaFile& file, RunReport& report)
{
    const std::string name(file.name);
    const auto path = findFile(folder, name);
    if (!path)
        throw Error(messages::cannotOpenFile(withSeparator(folder) + name));
    TextLines lines = readListLines(*path);
    reportTextSource(report, file.upperName, lines.source());
    return lines;
}

// The school code of the subjects file's first header line, as it stands:
// kept on purpose untrimmed.
std::string readSchoolCode(const std::string& folder, RunReport& report)
{
    for (std::string_view line : loadInput(folder, GepaAsignat::kFile, report))
        if (isHeaderLine(line))
            return std::string(CutLine<GepaHeaderLine>(line).untrimmed(GepaHeaderLine::SchoolCode));
    return {};
}

// Whether the sessions file names the days by letter: the day of its
// second line, untrimmed, is anything but a digit 1 to 7. Kept on purpose:
// that line alone decides, and the first is never looked at.
bool daysByLetter(const std::string& folder, RunReport& report)
{
    const auto lines = loadInput(folder, GepaSesiones::kFile, report);
    if (lines.size() < 2) {
        throw Error(messages::kListIndexOutOfBounds, messages::noSecondSessionsLine(lines.size()));
    }
    const std::string_view day = CutLine<GepaSesiones>(lines[1]).untrimmed(GepaSesiones::Day);
    return !(day.size() == 1 && day[0] >= '1' && day[0] <= '7');
}

std::unique_ptr<Table> openExclusive(TableStore& store, const std::string& name,
                                     std::initializer_list<const char*> fields)
{
    auto table = store.open(name, Access::ReadOnly, Sharing::Exclusive);
    for (const char* field : fields)
        if (!table->hasField(field))
            throw Error(messages::tableLacksField(name, field));
    return table;
}

struct WorkingTables {
    std::unique_ptr<Table> soluc, grupos, profesores, aulas, asignaturas, tramos;
};

// All six in this order, each for exclusive use: no other program may
// change them while the export reads them.
WorkingTables openWorkingTables(TableStore& store)
{
    WorkingTables t;
    t.soluc = openExclusive(store, "SOLUC", {"DIA", "HORA", "PROF", "CODGRUPO", "TAREA", "ASIG", "AULA"});
    t.grupos = openExclusive(store, "GRUPOST", {"ABREV", "ABREVCORTA"});
    t.profesores = openExclusive(store, "PROFT", {});  // kept on purpose: held, and required, like the rest
    t.aulas = openExclusive(store, "AULAT", {"ABREV", "ABREVCORTA"});
    t.asignaturas = openExclusive(store, "ASIGNOMT", {"COD", "CODTAREA"});
    t.tramos = openExclusive(store, "DIASHORAST", {"DIA", "HORA", "CODDIHO"});
    return t;
}

// SOLUC entries go to the threads that make lines a batch at a time:
// enough that handing one over (which may wake the other thread) costs
// little beside it, few enough that the six batches in flight take about
// half a MB, and that a batch the caller's thread makes while it waits
// is soon made.
constexpr std::size_t kBatchEntries = 512;

// The detail lines, each followed by CR LF; answers how many. The
// unknown codes of each batch join the run's as its lines are written, in
// SOLUC's order, whichever thread made them.
template <class Write>
std::size_t writeDetailLines(const Write& write, const WorkingTables& t, bool byLetter, UnknownCodes& unknown)
{
    const DetailLookups lookups({*t.profesores, *t.tramos, *t.grupos, *t.aulas, *t.asignaturas}, byLetter);
    SolucReader reader(*t.soluc);
    std::size_t count = 0;
    runLinePipeline({
        .read =
            [&](EntryBatch& batch) {
                const bool more = reader.read(batch, kBatchEntries);
                count += batch.size();
                return more;
            },
        .newMaker =
            [&lookups] {
                return MakeLines([maker = DetailLineMaker(lookups)](const EntryBatch& batch, MadeLines& made) mutable {
                    maker.append(batch, made);
                });
            },
        .write =
            [&](const MadeLines& made) {
                write(made.lines.bytes());
                unknown.append(made.unknown);
            },
    });
    return count;
}

// Where the file goes: the one already there under any letter case, so
// that one file remains, or the name as GEPA spells it.
std::string horarioPath(const std::string& folder)
{
    const std::string name(GepaHorario::kFile.name);
    if (auto existing = findFile(folder, name))
        return *existing;
    return withSeparator(folder) + name;
}

// Writes the file; answers the number of detail lines.
std::size_t writeHorario(const std::string& folder, TableStore& store, const Clock& clock, RunReport& report,
                         std::string& backup)
{
    const std::string schoolCode = readSchoolCode(folder, report);
    const bool byLetter = daysByLetter(folder, report);
    UnknownCodes unknown;

    ReplacingFile out(horarioPath(folder));
    // Compared with the timetable it replaces as it is written, so that the
    // commit need not read both again to tell whether it keeps a backup.
    ContentComparedAsWritten comparison(out.path(), std::string(GepaHorario::kFile.upperName));
    const auto write = [&](std::string_view bytes) {
        out.write(bytes);
        comparison.compare(bytes);
    };
    write(horarioHeader(schoolCode, clock.localNow()) + "\r\n");
    std::size_t details = 0;
    {
        WorkingTables tables = openWorkingTables(store);
        details = writeDetailLines(write, tables, byLetter, unknown);
    }
    // Kept on purpose: the trailer reads the clock again.
    write(horarioTrailer(schoolCode, clock.localNow(), details) + "\r\n");
    out.stage();
    const bool unchanged = comparison.sameAs(out.stagedPath());
    // Kept on purpose: the backup is the folder's as the window's Ruta
    // names it, with its separator, which its description keeps.
    const std::string ruta = withSeparator(folder);
    backup = commitKeepingBackup(ruta, {{fileNameOf(out.stagedPath()), fileNameOf(out.path()), unchanged}},
                                 {"importar", pathForMessage(ruta)}, [&] { out.handOver(); });
    unknown.report(report);
    return details;
}

}  // namespace

RunEnd runImportar(const std::string& folder, TableStore& store, UserInterface& ui, RunState& state,
                          const Clock& clock)
{
    if (!chosenFolderExists(folder, ui)) {
        if (state.embedded)
            state.estadoProceso = 0;  // kept on purpose: 0, where exportar sets -1
        return RunEnd::FolderMissing;
    }
    {
        const InterruptibleRun interruptible;
        RunFolders folders;
        folders.hold(store.folder());
        folders.hold(withSeparator(folder));
        BusyScope busy(ui);
        const auto start = std::chrono::steady_clock::now();
        const std::size_t details = writeHorario(folder, store, clock, state.report, state.backup);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.written.push_back({std::string(GepaHorario::kFile.upperName), details, seconds});
    }
    state.estadoProceso = 1;
    reportBackup(state, withSeparator(folder), messages::kReplacedTimetableKept);
    ui.showMessage(messages::kProcessFinished);
    return RunEnd::Finished;
}

}  // namespace tt
