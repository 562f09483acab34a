#include "conversion/conversion_run.h"

#include "conversion/builders.h"
#include "conversion/folder_check.h"
#include "conversion/run_folders.h"
#include "gepafiles/file_finder.h"
#include "gepafiles/run_interruption.h"
#include "tables/staging_table_store.h"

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
}  // namespace

RunEnd runConversion(const std::string& folder, TableStore& store, UserInterface& ui, RunState& state)
{
    const std::string ruta = makeRuta(folder);
    if (!chosenFolderExists(folder, ui)) {
        if (state.embedded)
            state.estadoProceso = -1;
        return RunEnd::FolderMissing;
    }
    {
        const InterruptibleRun interruptible;
        RunFolders folders;
        folders.hold(store.folder());
        StagingTableStore staging(store);
        BuilderContext ctx{ruta, staging, ui, state};
        BusyScope busy(ui);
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
            // The tables are one set for Vestrano: they take the place of
            // the old ones only now that all of them are built.
            staging.commitAll();
        } catch (...) {
            // An error ended the run: Vestrano must not read it as a success.
            // No table was replaced, so none is reported as written.
            state.estadoProceso = -1;
            state.written.clear();
            throw;
        }
    }
    ui.showMessage("Proceso finalizado");
    return RunEnd::Finished;
}

}  // namespace tt
