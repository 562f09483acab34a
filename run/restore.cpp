#include "run/restore.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "dbase/dbf_files.h"
#include "dbase/dbf_new_table.h"
#include "platform/disk_file.h"
#include "platform/file_open.h"
#include "platform/file_replace.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/run_interruption.h"
#include "run/commit_step.h"
#include "run/run_folders.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

// One file of the backup, staged beside the file it replaces; a table in
// place is locked meanwhile, as a run that rebuilds it would.
struct StagedFile {
    std::string target;  // the name in the folder
    DiskFile oldTable;
    std::unique_ptr<ReplacingFile> staged;
};

StagedFile stageFromBackup(const std::string& folder, const Backup& backup, const BackedUpFile& file)
{
    const auto existing = findFile(folder, file.name);
    StagedFile result{existing ? fileNameOf(*existing) : file.name, {}, {}};
    if (isTableFileName(file.name))
        result.oldTable = lockTableForReplacement(tableNameOf(file.name), folder);
    result.staged = std::make_unique<ReplacingFile>(joinPath(folder, result.target));
    const std::string source = joinPath(backup.folder, file.name);
    const OpenFile in = openForReading(source);
    if (!in)
        throw Error(messages::cannotReadFromBackup(file.name, backup.name));
    std::uint64_t copied = 0;
    char block[1 << 16];
    while (const std::size_t got = std::fread(block, 1, sizeof block, in.get())) {
        result.staged->write(std::string_view(block, got));
        copied += got;
    }
    if (std::ferror(in.get()) || copied != file.bytes)
        throw Error(messages::backupChangedWhileRead(backup.name, file.name));
    result.staged->stage();
    return result;
}

[[noreturn]] void failUnknown(const std::string& folder, const std::string& name)
{
    throw Error(messages::noSuchBackup(name, pathForMessage(backupsFolderOf(folder))));
}

}  // namespace

std::optional<Backup> backupToRestore(const std::string& folder, const std::optional<std::string>& name)
{
    std::vector<Backup> backups = listBackups(folder);
    if (!name)
        return backups.empty() ? std::nullopt : std::optional<Backup>(std::move(backups.front()));
    const auto found =
        std::find_if(backups.begin(), backups.end(), [&](const Backup& backup) { return backup.name == *name; });
    if (found == backups.end())
        failUnknown(folder, *name);
    return std::move(*found);
}

RunEnd runRestore(const std::string& folder, const std::optional<std::string>& name, UserInterface& ui,
                    RunState& state)
{
    if (!isFolder(folder))
        throw Error(messages::noSuchFolder(pathForMessage(folder)));
    {
        const InterruptibleRun interruptible;
        RunFolders folders;
        folders.hold(folder);
        const std::optional<Backup> backup = backupToRestore(folder, name);
        if (!backup) {
            ui.showMessage(messages::kNoBackupToRestore,
                           messages::backupsFolderDetail(pathForMessage(backupsFolderOf(folder))));
            return RunEnd::NoBackup;
        }
        if (const auto damage = damageOf(*backup))
            throw Error(messages::backupDamaged(backup->name, *damage));
        BusyScope busy(ui);
        std::vector<StagedFile> staged;
        std::vector<StagedReplacement> plan;
        bool tables = false;
        for (const BackedUpFile& file : backup->description->files) {
            staged.push_back(stageFromBackup(folder, *backup, file));
            plan.push_back({fileNameOf(staged.back().staged->stagedPath()), staged.back().target});
            tables = tables || isTableFileName(file.name);
        }
        state.backup = commitKeepingBackup(folder, plan, {"restaurar", "copia " + backup->name}, [&] {
            for (StagedFile& file : staged) {
                file.oldTable.close();
                file.staged->handOver();
            }
        }, backup->name);
        for (const BackedUpFile& file : backup->description->files)
            state.written.push_back({isTableFileName(file.name) ? tableNameOf(file.name) : file.name,
                                     static_cast<std::size_t>(file.records), 0});
        state.estadoProceso = 1;
        reportBackup(state, folder, tables ? messages::kReplacedTablesKept : messages::kReplacedFilesKept);
    }
    ui.showMessage(messages::kProcessFinished);
    return RunEnd::Finished;
}

}  // namespace tt
