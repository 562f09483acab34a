#pragma once
// The backups of replaced files. A run that replaces files of a folder (the
// tables of the working folder, the timetable of a GEPA folder) moves the
// old ones into a backup of their own instead of deleting them; the user
// sees them as "copias":
//
//   FOLDER/copias-transTalenoGepa/20261213-090122-0007/PROFT.DBF ...
//                                                     /copia.txt
//
// One subfolder per run, named for the moment the backup was made and a
// sequence number that grows by one with every backup of the folder, so
// that names list in order and two backups of one second never clash.
// copia.txt, the backup's description, says when, by which run and from
// which GEPA folder, and each file with its records and bytes; a backup is
// whole when it holds every file it lists, of the size it lists. A backup
// is first made under a temporary name and takes its own name only once
// its files are in it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

// How many backups a folder keeps: a successful run removes the older ones.
inline constexpr std::size_t kBackupsKept = 10;

inline constexpr const char* kBackupsFolderName = "copias-transTalenoGepa";
inline constexpr const char* kBackupDescriptionName = "copia.txt";

struct BackedUpFile {
    std::string name;
    std::uint64_t records = 0;  // records of a table, lines of a text file
    std::uint64_t bytes = 0;
};

// What a backup's description says.
struct BackupDescription {
    std::string date;     // "2026-12-13 09:01:22", local time
    std::string command;  // the run that replaced the files: exportar, importar, restaurar
    std::string source;   // the GEPA folder of that run, or the backup that restaurar put back
    std::vector<BackedUpFile> files;
};

struct Backup {
    std::string name;    // "20261213-090122-0007"
    std::string folder;  // the backup's own folder
    std::uint64_t sequence = 0;
    std::optional<BackupDescription> description;  // none when it cannot be read
};

// FOLDER/copias-transTalenoGepa.
std::string backupsFolderOf(const std::string& folder);

// Whether the name is one that a backup takes once whole.
bool isBackupName(std::string_view name);

// The backups of the folder, newest first (by sequence number).
std::vector<Backup> listBackups(const std::string& folder);

// Why the backup cannot be put back (its description unreadable, a file
// missing or of another size), or nothing when it is whole.
std::optional<std::string> damageOf(const Backup& backup);

// The name of the next backup of the folder, for a backup made now.
std::string nextBackupName(const std::string& folder, const std::string& date);

// The description's text, and its reading; nothing when it is cut short
// or malformed.
std::string descriptionText(const BackupDescription& description);
std::optional<BackupDescription> parseDescription(std::string_view text);

// The records a file holds, for its description: a dBase table's header
// count, the lines of anything else. Throws tt::Error naming the file when
// it cannot be read: a backup never describes a file it could not read.
BackedUpFile describeFile(const std::string& path, const std::string& name);

// "2026-12-13 09:01:22", local time now.
std::string dateNow();

// Removes a backup: renamed to a temporary name first, so that no backup is
// ever seen half removed, then emptied and removed. Throws tt::Error when
// it cannot be renamed.
void removeBackup(const std::string& folder, const std::string& name);

// Removes the backups beyond the newest kBackupsKept; failures leave them.
void removeOlderBackups(const std::string& folder);

// Empties and removes a backup's folder that was moved aside under a
// temporary name; what cannot be removed stays for removeAbandonedBackups.
void removeFolderAndFiles(const std::string& path);

// A note in the run's report naming the backup the run made, if it made one:
// "<what> en la copia <name>", with the backups folder as detail.
struct RunState;
void reportBackup(RunState& state, const std::string& folder, const std::string& what);

// Removes what runs killed before a backup took its name left in the backups
// folder (folders under temporary names). Only for a held folder whose
// interrupted step is finished.
void removeAbandonedBackups(const std::string& folder);

}  // namespace tt
