#include "exportar/exportar_run.h"

#include "exportar/builders.h"
#include "exportar/change_report.h"
#include "exportar/input_files.h"
#include "gepa/gepa_files.h"
#include "run/backups.h"
#include "run/folder_check.h"
#include "run/run_folders.h"
#include "platform/paths.h"
#include "platform/run_interruption.h"
#include "dbase/check_only_table_store.h"
#include "run/staging_table_store.h"
#include "run/messages.h"

#include <chrono>

namespace tt {

namespace {
using Builder = void (*)(BuilderContext&);

// The builders in the order the run calls them; GRUPOST is built before
// the assignments that read it.
constexpr Builder kBuilders[] = {
    ConvertirAsignaturas,
    ConvertirProfesores,
    ConvertirAulas,
    ConvertirGrupos,
    ConvertirAsignaturasGrupo,
    ConvertirTramos,
};

// Every input file but the first builder's own, in the order the builders
// read them: read on the second core while the builders before them run.
std::vector<InputReadAhead::File> inputsReadAhead(const std::string& folder)
{
    std::vector<InputReadAhead::File> files = actividadesInputs(folder);
    for (InputReadAhead::File& file : profesoresInputs(folder))
        files.push_back(std::move(file));
    for (const GepaFile& file : {GepaAulas::kFile, GepaGrupo::kFile})
        if (auto path = findInput(folder, file))
            files.push_back({std::move(*path), readTextFileLines});
    for (InputReadAhead::File& file : asignaturasGrupoInputs(folder))
        files.push_back(std::move(file));
    return files;
}

// The builders in their order, under the busy indicator, with the status
// 1 while they run; `finish` comes after the last one. An error leaves the
// status -1 and no table written.
template <class Finish>
void runBuilders(BuilderContext& ctx, Finish finish)
{
    BusyScope busy(ctx.ui);
    ctx.readAhead.start(inputsReadAhead(ctx.folder));
    RunState& state = ctx.state;
    state.estadoProceso = 1;
    try {
        for (Builder builder : kBuilders) {
            const auto start = std::chrono::steady_clock::now();
            const std::size_t writtenBefore = state.written.size();
            builder(ctx);
            if (state.written.size() > writtenBefore)
                state.written.back().seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        finish();
    } catch (...) {
        // An error ended the run: Vestrano must not read it as a success.
        // No table was replaced (a step stopped halfway is undone, or its
        // error says that the set is incomplete), so none is reported as
        // written.
        state.estadoProceso = -1;
        state.written.clear();
        throw;
    }
}

// The folder test: a missing folder ends the run.
bool folderMissing(const std::string& folder, UserInterface& ui, RunState& state)
{
    if (chosenFolderExists(folder, ui))
        return false;
    if (state.embedded)
        state.estadoProceso = -1;
    return true;
}
}  // namespace

RunEnd runExportar(const std::string& folder, TableStore& store, UserInterface& ui, RunState& state)
{
    if (folderMissing(folder, ui, state))
        return RunEnd::FolderMissing;
    {
        const InterruptibleRun interruptible;
        RunFolders folders;
        folders.hold(store.folder());
        StagingTableStore staging(store);
        BuilderContext ctx{folder, staging, ui, state};
        // The tables are one set for Vestrano: they take the place of the
        // old ones only once all of them are built.
        runBuilders(ctx, [&] {
            state.backup = staging.commitAll({"exportar", pathForMessage(folder)});
            // When the replaced tables are kept as a backup, the warning names it.
            reportChanges(state.report, ctx.changes, {.written = true, .backupName = state.backup});
        });
    }
    reportBackup(state, store.folder(), messages::kReplacedTablesKept);
    ui.showMessage(messages::kProcessFinished);
    return RunEnd::Finished;
}

RunEnd runCheck(const std::string& folder, TableStore& store, UserInterface& ui, RunState& state)
{
    if (folderMissing(folder, ui, state))
        return RunEnd::FolderMissing;
    {
        CheckOnlyTableStore inMemory(store);
        BuilderContext ctx{folder, inMemory, ui, state};
        runBuilders(ctx, [&] { reportChanges(state.report, ctx.changes, {.written = false, .backupName = {}}); });
    }
    ui.showMessage(messages::kProcessFinished);
    return RunEnd::Finished;
}

}  // namespace tt
