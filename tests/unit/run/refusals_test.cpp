// Refusals of the system met by a run that replaces the tables, made
// through the file-system seam so that both systems show them: those that
// pass are waited out where the step renames, deletes and opens; those
// that stay are found before anything moves, with words for their cause;
// one that comes inside the step is undone, or else finished at the next
// start.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "dbase/dbf_table_store.h"
#include "exportar/exportar_run.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "run/commit_journal.h"
#include "run/backups.h"
#include "run/run_folders.h"
#include "support/counted_faults.h"
#include "support/school_runs.h"
#include "support/table_files.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using testing::CountedFaults;
using testing::FaultRule;

const std::string kTables[] = {"ASIGNOMT.DBF", "PROFT.DBF", "AULAT.DBF", "GRUPOST.DBF", "ASIGT.DBF", "DIASHORAST.DBF"};

std::map<std::string, std::string> tablesIn(const std::string& folder)
{
    std::map<std::string, std::string> tables;
    for (const std::string& name : kTables)
        tables[name] = testing::readBytes(joinPath(folder, name));
    return tables;
}

bool named(std::string_view path, std::string_view name)
{
    return fileNameOf(std::string(path)) == name;
}

// The working folder holds the example school's tables; a run of the small
// school replaces them all.
class Refusals : public ::testing::Test {
protected:
    testing::TempFolder root;
    const std::string first = root.file("primera"), second = root.file("segunda"), vtemp = root.file("vtemp");
    testing::QuietInterface ui;
    std::map<std::string, std::string> oldSet, newSet;

    void SetUp() override
    {
        testing::copySchool(testing::exampleSchool(), first);
        testing::copySchool(testing::smallSchool(), second);
        fs::create_directories(vtemp);
        newSet = tablesAfterExportar(second);
        oldSet = tablesAfterExportar(first);
        fs::remove_all(backupsFolderOf(vtemp));
    }

    std::map<std::string, std::string> tablesAfterExportar(const std::string& school)
    {
        EXPECT_EQ(exportar(school), RunEnd::Finished);
        return tablesIn(vtemp);
    }

    RunEnd exportar(const std::string& school)
    {
        DbfTableStore store(vtemp);
        RunState state;
        return runExportar(school, store, ui, state);
    }

    // The tables in place, no backup of them, and nothing else in the folder.
    void expectOldSetAlone()
    {
        EXPECT_EQ(tablesIn(vtemp), oldSet);
        EXPECT_TRUE(listBackups(vtemp).empty());
        const std::set<std::string> names = testing::namesIn(vtemp);
        EXPECT_EQ(names, std::set<std::string>(std::begin(kTables), std::end(kTables)));
    }

    // The new tables in place, and the old ones whole in the only backup.
    void expectNewSetAndItsBackup()
    {
        EXPECT_EQ(tablesIn(vtemp), newSet);
        const std::vector<Backup> backups = listBackups(vtemp);
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_FALSE(damageOf(backups[0]));
        EXPECT_EQ(tablesIn(backups[0].folder), oldSet);
        std::set<std::string> names(std::begin(kTables), std::end(kTables));
        names.insert(kBackupsFolderName);
        EXPECT_EQ(testing::namesIn(vtemp), names);
    }
};

TEST_F(Refusals, ThoseThatPassAreWaitedOutAtEveryRenameDeleteAndOpenOfTheStep)
{
    const int busy = systemCodeOf(Refusal::Busy);
    struct Case {
        const char* what;
        std::function<bool(FileCall, std::string_view)> call;
        int code;
    } cases[] = {
        {"a table replaced", [](FileCall kind, std::string_view path) {
             return kind == FileCall::Rename && fileNameOf(std::string(path)).starts_with(".ASIGT.DBF.tmp");
         }, busy},
        {"an old table moved into the backup",
         [](FileCall kind, std::string_view path) { return kind == FileCall::Rename && named(path, "PROFT.DBF"); },
         busy},
        {"the backup renamed", [](FileCall kind, std::string_view path) {
             return kind == FileCall::Rename && path.find(kBackupsFolderName) != std::string_view::npos;
         }, busy},
        {"the journal deleted", [](FileCall kind, std::string_view path) {
             return kind == FileCall::Remove && named(path, ".transTalenoGepa.journal");
         }, busy},
        {"an old table opened", [](FileCall kind, std::string_view path) {
             return kind == FileCall::Open && named(path, "AULAT.DBF");
         }, busy},
        // Windows says "access denied" of a file that someone keeps open
        // without letting it be deleted; elsewhere it is no refusal that
        // passes, and stops the run before anything moves.
        {"a table replaced, access denied", [](FileCall kind, std::string_view path) {
             return kind == FileCall::Rename && fileNameOf(std::string(path)).starts_with(".GRUPOST.DBF.tmp");
         }, systemCodeOf(Refusal::Denied)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunEnd end = RunEnd::Finished;
        std::string failure;
        {
            CountedFaults faults({0, c.call, 0, c.code, false});
            try {
                end = exportar(second);
            } catch (const Error& e) {
                failure = e.what();
            }
            EXPECT_TRUE(faults.fired());
            if (mayPassSoon(c.code)) {
                EXPECT_EQ(faults.retries(), 1u);
                EXPECT_EQ(faults.longestRetry(), kRetryWaitStep);
            }
        }
        if (mayPassSoon(c.code)) {
            EXPECT_EQ(end, RunEnd::Finished) << failure;
            expectNewSetAndItsBackup();
        } else {
            EXPECT_NE(failure.find("permiso denegado"), std::string::npos) << failure;
            expectOldSetAlone();
        }
        fs::remove_all(backupsFolderOf(vtemp));
        ASSERT_EQ(exportar(first), RunEnd::Finished);
        fs::remove_all(backupsFolderOf(vtemp));
    }
}

TEST_F(Refusals, ThoseThatStayAreFoundBeforeAnythingMovesAndToldByTheirCause)
{
    struct Case {
        Refusal refusal;
        const char* advice;
    } cases[] = {
        {Refusal::ReadOnly, "qu\xEDtele el atributo de solo lectura (Propiedades del archivo) y vuelva a intentarlo"},
        {Refusal::Denied, "hace falta permiso para modificar y borrar archivos en esa carpeta"},
        {Refusal::Busy, "ci\xE9rrelo en ese programa y vuelva a intentarlo"},
    };
    for (const Case& c : cases) {
        const int code = systemCodeOf(c.refusal);
        if (code == 0)
            continue;  // no such refusal on this system
        SCOPED_TRACE(systemErrorText(code));
        std::string failure;
        std::uint64_t renames = 0;
        {
            CountedFaults faults({0,
                                  [](FileCall kind, std::string_view path) {
                                      return kind == FileCall::Probe && named(path, "AULAT.DBF");
                                  },
                                  0, code, true});
            failure = testing::errorText([&] { exportar(second); });
            renames = faults.callsOf(FileCall::Rename);
        }
        EXPECT_EQ(failure, "No se puede reemplazar AULAT.DBF en " + vtemp + ": " + systemErrorText(code) + "; " +
                               c.advice + "; no se ha cambiado nada");
        EXPECT_EQ(renames, 0u);
        expectOldSetAlone();
    }
}

TEST_F(Refusals, ABackupLongerThanTheSystemTakesIsRefusedBeforeAnythingMoves)
{
    // First with room for no backup at all: the message says how long it
    // would be, which is then just what the system is said to take.
    std::string failure;
    {
        CountedFaults faults({}, vtemp.size() + 10);
        failure = testing::errorText([&] { exportar(second); });
        EXPECT_EQ(faults.callsOf(FileCall::Rename), 0u);
    }
    const std::string prefix = "La copia de los ficheros sustituidos no cabe en " + backupsFolderOf(vtemp) +
                               ": sus rutas tendr\xED" "an ";
    ASSERT_EQ(failure.rfind(prefix, 0), 0u) << failure;
    const std::size_t longest = std::stoul(failure.substr(prefix.size()));
    EXPECT_NE(failure.find(" caracteres, y el sistema admite " + std::to_string(vtemp.size() + 10) +
                           "; use una carpeta de ruta m\xE1s corta; no se ha cambiado nada"),
              std::string::npos)
        << failure;
    expectOldSetAlone();

    {
        CountedFaults faults({}, longest - 1);
        EXPECT_NE(testing::errorText([&] { exportar(second); }), "");
    }
    expectOldSetAlone();
    {
        CountedFaults faults({}, longest);
        EXPECT_EQ(exportar(second), RunEnd::Finished);
    }
    expectNewSetAndItsBackup();
}

TEST_F(Refusals, OneThatComesInsideTheStepIsUndone)
{
    std::string failure;
    {
        CountedFaults faults({0,
                              [](FileCall kind, std::string_view path) {
                                  return kind == FileCall::Rename &&
                                         fileNameOf(std::string(path)).starts_with(".AULAT.DBF.tmp");
                              },
                              0, systemCodeOf(Refusal::Busy), true});
        try {
            exportar(second);
        } catch (const IncompleteStep& e) {
            ADD_FAILURE() << "undone, not left to the next start: " << e.what();
        } catch (const Error& e) {
            failure = e.what();
        }
        EXPECT_GT(faults.callsOf(FileCall::Rename), 4u);  // two tables moved, then moved back
    }
    EXPECT_EQ(failure, "No se puede reemplazar AULAT.DBF en " + vtemp + ": " +
                           systemErrorText(systemCodeOf(Refusal::Busy)) + "; no se ha cambiado nada");
    expectOldSetAlone();
}

TEST_F(Refusals, OneThatCannotBeUndoneLeavesTheSetToTheNextStart)
{
    std::string failure;
    {
        // The third table's rename is refused, and every rename after it:
        // the two tables already in place cannot go back either.
        bool refusing = false;
        CountedFaults faults({0,
                              [&refusing](FileCall kind, std::string_view path) {
                                  refusing = refusing || (kind == FileCall::Rename &&
                                                          fileNameOf(std::string(path)).starts_with(".AULAT.DBF.tmp"));
                                  return refusing && kind == FileCall::Rename;
                              },
                              0, systemCodeOf(Refusal::Busy), true});
        try {
            exportar(second);
            ADD_FAILURE() << "the run succeeded";
        } catch (const IncompleteStep& e) {
            failure = e.what();
        }
    }
    EXPECT_EQ(failure, "No se puede reemplazar AULAT.DBF en " + vtemp + ": " +
                           systemErrorText(systemCodeOf(Refusal::Busy)) + ". Las tablas de " + vtemp +
                           " han quedado a medio sustituir: la pr\xF3xima vez que se abra transTalenoGepa "
                           "terminar\xE1 de sustituirlas");
    EXPECT_EQ(testing::readBytes(joinPath(vtemp, "ASIGNOMT.DBF")), newSet["ASIGNOMT.DBF"]);
    EXPECT_FALSE(fs::exists(joinPath(vtemp, "AULAT.DBF")));  // in the backup, waiting for its successor
    EXPECT_TRUE(hasPendingStep(vtemp));

    finishPendingStep(vtemp);
    EXPECT_FALSE(hasPendingStep(vtemp));
    expectNewSetAndItsBackup();
}

TEST_F(Refusals, ABackupNeverDescribesAFileItCouldNotRead)
{
    // The old PROFT opens for the run's lock and for the report of its
    // changes, and then not when the backup is to describe it.
    std::string failure;
    {
        CountedFaults faults({0, [](FileCall kind, std::string_view path) {
                                  return kind == FileCall::Open && named(path, "PROFT.DBF");
                              },
                              2, systemCodeOf(Refusal::Other), true});
        failure = testing::errorText([&] { exportar(second); });
        EXPECT_EQ(faults.callsOf(FileCall::Rename), 0u);
    }
    EXPECT_EQ(failure.rfind("No se puede leer " + joinPath(vtemp, "PROFT.DBF") + " para guardarlo en la copia: ", 0),
              0u)
        << failure;
    expectOldSetAlone();
}

TEST_F(Refusals, TheFolderLockIsToldByItsCause)
{
    const std::string shown = pathForMessage(vtemp);
    struct Case {
        Refusal refusal;
        std::string message;
    } cases[] = {
        {Refusal::Busy, "La carpeta " + shown +
                            " est\xE1 en uso por otro proceso de transTalenoGepa; espere a que termine y vuelva a "
                            "intentarlo"},
        {Refusal::Denied, "No se puede usar la carpeta " + shown + ": " +
                              systemErrorText(systemCodeOf(Refusal::Denied)) +
                              " (hace falta permiso para crear, modificar y borrar archivos en ella)"},
        {Refusal::DeletePending, "La carpeta " + shown +
                                     " a\xFAn no est\xE1 libre: otro programa (un antivirus, el indexador de Windows o "
                                     "un programa de sincronizaci\xF3n) tiene abierto el bloqueo que dej\xF3 la "
                                     "ejecuci\xF3n anterior; vuelva a intentarlo dentro de unos segundos"},
    };
    for (const Case& c : cases) {
        const int code = systemCodeOf(c.refusal);
        if (code == 0)
            continue;  // none on this system
        SCOPED_TRACE(c.message);
        // The folder's own lock: the first lock a run takes.
        CountedFaults faults({0, [](FileCall kind, std::string_view) { return kind == FileCall::Lock; }, 0, code,
                              true});
        EXPECT_EQ(testing::errorText([&] { exportar(second); }), c.message);
    }
    expectOldSetAlone();
}

}  // namespace
}  // namespace tt
