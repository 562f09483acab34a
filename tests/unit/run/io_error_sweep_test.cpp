// The sweep of I/O errors: exportar, importar and restaurar on small real
// schools, with each file-system call of the run failing in turn, once (a
// refusal that passes) and from then on (one that stays). After each run:
// it succeeded with the whole new set, or failed with the whole old set and
// a message that names the folder; or, only for a refusal that stays, said
// that the set is incomplete, and the next start completed it. Then the
// next run finds no stray file and every backup whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "dbase/dbf_table_store.h"
#include "exportar/exportar_run.h"
#include "importar/importar_run.h"
#include "platform/paths.h"
#include "platform/system_error_text.h"
#include "run/commit_journal.h"
#include "run/backups.h"
#include "run/restore.h"
#include "platform/temporary_files.h"
#include "run/run_folders.h"
#include "support/counted_faults.h"
#include "tests/support/fixed_clock.h"
#include "support/school_runs.h"
#include "support/table_files.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using testing::copySchool;
using testing::CountedFaults;
using testing::FixedClock;
using testing::QuietInterface;
using testing::FaultRule;
using testing::TempFolder;

constexpr const char* kCallNames[] = {"query", "open", "read", "write", "sync", "lock",
                                     "rename", "remove", "list", "make folder", "remove folder", "probe"};

// Every file under a folder, by its path within it, with its bytes.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshotOf(const std::string& folder)
{
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = testing::readBytes(entry.path().string());
    return files;
}

void restore(const std::string& folder, const Snapshot& files)
{
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) {
        const fs::path path = fs::path(folder) / name;
        fs::create_directories(path.parent_path());
        testing::writeBytes(path.string(), bytes);
    }
}

// The files of a snapshot that lie in the folder itself, not in its
// backups; without the run's own files (temporary files, the journal of a
// step already over) when they may stay until the next run removes them.
Snapshot inPlace(const Snapshot& files, bool withRunFiles = true)
{
    Snapshot placed;
    for (const auto& [name, bytes] : files)
        if (name.find('/') == std::string::npos &&
            (withRunFiles || !(isTemporaryName(name) || name == ".transTalenoGepa.journal")))
            placed[name] = bytes;
    return placed;
}

// One command swept: the folders it writes in, their state before the run
// and after a run that nothing disturbed.
struct Scenario {
    std::string name;
    std::vector<std::string> folders;           // the folders the run writes in
    std::vector<std::string> named;             // and those it reads: one of them a message names
    std::function<RunEnd(RunState&)> run;
    std::vector<Snapshot> before, after;        // of each folder
};

// What came of the runs, one for each call of the run made to fail.
struct Outcomes {
    std::uint64_t runs = 0, succeeded = 0, failedWithOldSet = 0, incompleteThenCompleted = 0, retries = 0;
    std::chrono::milliseconds longestWait{0};
};

std::string describe(const Outcomes& o)
{
    std::ostringstream text;
    text << o.runs << " calls, each failing in turn: " << o.succeeded << " succeeded, " << o.failedWithOldSet << " failed with the old set, "
         << o.incompleteThenCompleted << " incomplete and completed at the next start; " << o.retries
         << " retries, the longest of one call " << o.longestWait.count() << " ms";
    return text.str();
}

class IoErrorSweep : public ::testing::Test {
protected:
    TempFolder root;
    const std::string small = testing::smallSchool();
    const std::string example = testing::exampleSchool();

    std::string folder(const std::string& name) const
    {
        const std::string path = root.file(name);
        fs::create_directories(path);
        return path;
    }

    static void restoreAll(const Scenario& scenario, const std::vector<Snapshot>& state)
    {
        for (std::size_t i = 0; i < scenario.folders.size(); ++i)
            restore(scenario.folders[i], state[i]);
    }

    static std::vector<Snapshot> stateOf(const Scenario& scenario)
    {
        std::vector<Snapshot> state;
        for (const std::string& path : scenario.folders)
            state.push_back(snapshotOf(path));
        return state;
    }

    // The state after a run that nothing disturbed, from the state before.
    static void takeReference(Scenario& scenario)
    {
        scenario.before = stateOf(scenario);
        RunState state;
        ASSERT_EQ(scenario.run(state), RunEnd::Finished);
        scenario.after = stateOf(scenario);
        restoreAll(scenario, scenario.before);
    }

    // Whether the folders hold the old or the new set in place, and every
    // backup that either had, whole and as it was (a backup's name holds the
    // moment it was made, which the reference run does not share).
    static bool holds(const Scenario& scenario, const std::vector<Snapshot>& expected, bool runFilesMayStay,
                      std::string& why)
    {
        for (std::size_t i = 0; i < scenario.folders.size(); ++i) {
            const std::string& path = scenario.folders[i];
            if (inPlace(snapshotOf(path), !runFilesMayStay) != inPlace(expected[i])) {
                why = "the files in place in " + path + " are neither set";
                return false;
            }
            std::multiset<std::string> backups, expectedBackups;
            for (const Backup& backup : listBackups(path)) {
                if (const auto damage = damageOf(backup)) {
                    why = "the backup " + backup.name + " is damaged: " + *damage;
                    return false;
                }
                std::string content;
                for (const auto& [name, bytes] : snapshotOf(backup.folder))
                    if (name != kBackupDescriptionName)
                        content += name + '=' + bytes + '\n';
                backups.insert(content);
            }
            std::map<std::string, std::string> byBackup;
            for (const auto& [name, bytes] : expected[i]) {
                const auto slash = name.find('/');
                const auto second = name.find('/', slash + 1);
                if (slash == std::string::npos || second == std::string::npos ||
                    name.substr(second + 1) == kBackupDescriptionName)
                    continue;
                byBackup[name.substr(0, second)] += name.substr(second + 1) + '=' + bytes + '\n';
            }
            for (const auto& [backup, content] : byBackup)
                expectedBackups.insert(content);
            if (backups != expectedBackups) {
                why = "the backups of " + path + " are not those of the set in place";
                return false;
            }
        }
        return true;
    }

    // What the next run finds first: the folders held (the step finished,
    // leftovers removed); then nothing but the set and its backups.
    static void nextRunFindsNoStrayFile(const Scenario& scenario, const std::string& where)
    {
        {
            RunFolders folders;
            for (const std::string& path : scenario.folders)
                folders.hold(path);
        }
        for (const std::string& path : scenario.folders) {
            for (const auto& entry : fs::directory_iterator(path)) {
                const std::string name = entry.path().filename().string();
                EXPECT_FALSE(name.starts_with('.')) << where << ": " << path << " keeps " << name;
            }
            const std::string backups = backupsFolderOf(path);
            if (!fs::is_directory(backups))
                continue;
            for (const auto& entry : fs::directory_iterator(backups)) {
                EXPECT_TRUE(isBackupName(entry.path().filename().string()))
                    << where << ": " << backups << " keeps " << entry.path().filename();
            }
        }
    }

    // Runs the scenario with each call failing in turn; answers what came of it.
    Outcomes sweep(const Scenario& scenario, int code, bool persistent)
    {
        Outcomes outcomes;
        for (std::uint64_t nth = 1;; ++nth) {
            restoreAll(scenario, scenario.before);
            RunState state;
            std::optional<std::string> failure;
            bool incomplete = false;
            std::string failedCall, failedPath;
            {
                CountedFaults faults({nth, {}, 0, code, persistent});
                try {
                    if (const RunEnd end = scenario.run(state); end != RunEnd::Finished)
                        failure = "the run ended early (" + std::to_string(static_cast<int>(end)) + ")";
                } catch (const IncompleteStep& e) {
                    failure = e.what();
                    incomplete = true;
                } catch (const Error& e) {
                    failure = e.what();
                }
                if (!faults.fired())
                    break;  // every call of the run swept
                const auto [kind, path] = faults.firstFailed();
                failedCall = " (" + std::string(kCallNames[static_cast<int>(kind)]) + " " + path + ")";
                failedPath = path;
                outcomes.retries += faults.retries();
                outcomes.longestWait = std::max(outcomes.longestWait, faults.longestRetry());
            }
            ++outcomes.runs;
            const std::string where = scenario.name + (persistent ? ", persistent" : ", transient") +
                                      " fault at call " + std::to_string(nth) + failedCall +
                                      (failure ? " (" + *failure + ")" : std::string(" (succeeded)"));
            std::string why;
            if (!failure) {
                // A refusal that stays refuses the removal of the run's
                // own files too: the next run removes them.
                EXPECT_TRUE(holds(scenario, scenario.after, persistent, why)) << where << ": " << why;
                ++outcomes.succeeded;
            } else if (incomplete) {
                EXPECT_TRUE(persistent) << where << ": a refusal that passed left the set incomplete";
                EXPECT_NE(failure->find("han quedado a medio sustituir: la pr\xF3xima "), std::string::npos) << where;
                for (const std::string& path : scenario.folders)
                    EXPECT_NO_THROW(finishPendingStep(path)) << where;
                EXPECT_TRUE(holds(scenario, scenario.after, true, why)) << where << ": " << why;
                ++outcomes.incompleteThenCompleted;
            } else {
                EXPECT_TRUE(holds(scenario, scenario.before, persistent, why)) << where << ": " << why;
                // It names a folder of the run, or the file that failed.
                bool named = failure->starts_with("the run ended early") ||
                             failure->find(fileNameOf(failedPath)) != std::string::npos;
                for (const std::string& path : scenario.named)
                    named = named || failure->find(path) != std::string::npos;
                EXPECT_TRUE(named) << where << ": the message names neither a folder of the run nor the file";
                ++outcomes.failedWithOldSet;
            }
            nextRunFindsNoStrayFile(scenario, where);
            if (::testing::Test::HasFailure())
                break;  // one case at a time
        }
        return outcomes;
    }

    void sweepBoth(Scenario& scenario)
    {
        takeReference(scenario);
        for (bool persistent : {false, true}) {
            const Outcomes outcomes = sweep(scenario, systemCodeOf(Refusal::Busy), persistent);
            std::cout << scenario.name << ", " << (persistent ? "persistent" : "transient") << " busy refusals: "
                      << describe(outcomes) << '\n';
            EXPECT_GT(outcomes.runs, 0u);
            if (HasFailure())
                return;
        }
    }
};

TEST_F(IoErrorSweep, Exportar)
{
    const std::string gepa = folder("gepa"), vtemp = folder("vtemp"), first = folder("primera");
    copySchool(example, first);
    copySchool(small, gepa);
    QuietInterface ui;
    {
        DbfTableStore store(vtemp);
        RunState state;
        ASSERT_EQ(runExportar(first, store, ui, state), RunEnd::Finished);
    }
    Scenario scenario{"exportar", {vtemp}, {vtemp, gepa}, [&](RunState& state) {
                          DbfTableStore store(vtemp);
                          return runExportar(gepa, store, ui, state);
                      }, {}, {}};
    sweepBoth(scenario);
}

// A small SOLUC of the example school, as Vestrano leaves it.
void writeSoluc(const std::string& vtemp)
{
    DbfTableStore store(vtemp);
    store.createTable("SOLUC", {{"DIA", FieldKind::Integer}, {"HORA", FieldKind::Integer},
                                {"PROF", FieldKind::String, 5}, {"CODGRUPO", FieldKind::String, 10},
                                {"TAREA", FieldKind::String, 10}, {"ASIG", FieldKind::String, 5},
                                {"AULA", FieldKind::String, 10}});
    auto table = store.open("SOLUC", Access::ReadWrite, Sharing::Exclusive);
    const char* entries[][4] = {{"P01", "1ESOA", "MAT", "AULA101"},
                                {"P02", "1ESOB", "LEN", "AULA102"},
                                {"P03", "2ESOA", "ING", "AULA201"}};
    int hour = 1;
    for (const auto& [prof, group, subject, room] : entries) {
        table->append();
        table->setFloat("DIA", 1);
        table->setFloat("HORA", hour++);
        table->setString("PROF", prof);
        table->setString("CODGRUPO", group);
        table->setString("ASIG", subject);
        table->setString("AULA", room);
        table->post();
    }
    table->close();
}

TEST_F(IoErrorSweep, Importar)
{
    const std::string gepa = folder("gepa"), vtemp = folder("vtemp");
    copySchool(example, gepa);
    QuietInterface ui;
    {
        DbfTableStore store(vtemp);
        RunState state;
        ASSERT_EQ(runExportar(gepa, store, ui, state), RunEnd::Finished);
    }
    writeSoluc(vtemp);
    testing::writeBytes(gepa + "/GEPA_HORARIO.TXT", "an older timetable\r\n");
    const FixedClock clock;
    Scenario scenario{"importar", {gepa, vtemp}, {gepa, vtemp}, [&](RunState& state) {
                          DbfTableStore store(vtemp);
                          return runImportar(gepa, store, ui, state, clock);
                      }, {}, {}};
    sweepBoth(scenario);
}

TEST_F(IoErrorSweep, Restaurar)
{
    const std::string first = folder("primera"), second = folder("segunda"), vtemp = folder("vtemp");
    copySchool(example, first);
    copySchool(small, second);
    QuietInterface ui;
    for (const std::string& school : {first, second}) {
        DbfTableStore store(vtemp);
        RunState state;
        ASSERT_EQ(runExportar(school, store, ui, state), RunEnd::Finished);
    }
    Scenario scenario{"restaurar", {vtemp}, {vtemp}, [&](RunState& state) {
                          return runRestore(vtemp, std::nullopt, ui, state);
                      }, {}, {}};
    sweepBoth(scenario);
}

}  // namespace
}  // namespace tt
