#include "run/backups.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>

#include "dbase/dbf_files.h"
#include "platform/file_open.h"
#include "platform/folder_entries.h"
#include "platform/local_time.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "platform/disk_file.h"
#include "run/run_state.h"
#include "text/error.h"
#include "run/messages.h"

namespace tt {

namespace {

constexpr std::string_view kEndMark = "fin";
constexpr std::size_t kStampLength = 15;  // AAAAMMDD-HHMMSS
constexpr std::size_t kSequenceDigits = 4;

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint64_t numberOf(std::string_view digits)
{
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::uint64_t sequenceOf(std::string_view backupName)
{
    return numberOf(backupName.substr(kStampLength + 1));
}

}  // namespace

namespace {

// What the description says of a file: its bytes and records; nothing
// when it cannot be read, with `failure` saying why.
std::optional<BackedUpFile> describedAsItIs(const std::string& path, const std::string& name, std::string& failure)
{
    DiskFile file;
    BackedUpFile described{name, 0, 0};
    if (!file.openExisting(path, false) || !file.currentSize(described.bytes)) {
        failure = file.failure();
        return std::nullopt;
    }
    if (isTableFileName(name)) {
        char header[kRecordCountEnd];
        std::size_t got = 0;
        if (!file.readAt(0, header, sizeof header, got)) {
            failure = file.failure();
            return std::nullopt;
        }
        described.records = recordCountIn({header, got}).value_or(0);
        return described;
    }
    ByteBuffer bytes;
    if (!file.readAll(bytes)) {
        failure = file.failure();
        return std::nullopt;
    }
    const std::string_view text(bytes);
    described.records = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n')
        ++described.records;
    return described;
}

// "clave=valor" lines.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key)
{
    if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != '=')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

std::optional<BackedUpFile> parseFileLine(std::string_view value)
{
    const std::size_t first = value.find('\t');
    const std::size_t second = value.find('\t', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = value.substr(0, first);
    const std::string_view records = value.substr(first + 1, second - first - 1);
    const std::string_view bytes = value.substr(second + 1);
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos || name == "." || name == ".." ||
        !allDigits(records) || !allDigits(bytes))
        return std::nullopt;
    return BackedUpFile{std::string(name), numberOf(records), numberOf(bytes)};
}

}  // namespace

void removeFolderAndFiles(const std::string& path)
{
    for (const std::string& name : folderEntryNames(path))
        removeFile(joinPath(path, name));
    removeEmptyFolder(path);
}

std::string backupsFolderOf(const std::string& folder)
{
    return joinPath(folder, kBackupsFolderName);
}

bool isBackupName(std::string_view name)
{
    return name.size() >= kStampLength + 1 + kSequenceDigits && allDigits(name.substr(0, 8)) && name[8] == '-' &&
           allDigits(name.substr(9, 6)) && name[kStampLength] == '-' && allDigits(name.substr(kStampLength + 1));
}

std::vector<Backup> listBackups(const std::string& folder)
{
    std::vector<Backup> backups;
    const std::string backupsFolder = backupsFolderOf(folder);
    for (const std::string& name : folderEntryNames(backupsFolder)) {
        const std::string path = joinPath(backupsFolder, name);
        if (!isBackupName(name) || !isFolder(path))
            continue;
        Backup backup{name, path, sequenceOf(name), std::nullopt};
        ByteBuffer text;
        if (readWholeFile(joinPath(path, kBackupDescriptionName), text, 1 << 20) == 0)
            backup.description = parseDescription(text);
        backups.push_back(std::move(backup));
    }
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        return a.sequence != b.sequence ? a.sequence > b.sequence : a.name > b.name;
    });
    return backups;
}

std::optional<std::string> damageOf(const Backup& backup)
{
    if (!backup.description)
        return messages::descriptionMissing(kBackupDescriptionName);
    if (backup.description->files.empty())
        return std::string(messages::kKeepsNoFile);
    for (const BackedUpFile& file : backup.description->files) {
        const std::string path = joinPath(backup.folder, file.name);
        const PathKind kind = pathKind(path);
        if (kind == PathKind::Missing || kind == PathKind::Folder || kind == PathKind::Other)
            return messages::fileMissing(file.name);
        std::string failure;
        const auto found = describedAsItIs(path, file.name, failure);
        if (!found)
            return messages::cannotReadBackedUpFile(file.name, failure);
        if (found->bytes != file.bytes)
            return messages::fileOfAnotherSize(file.name, found->bytes, file.bytes);
        if (found->records != file.records)
            return messages::fileOfOtherRecords(file.name);
    }
    return std::nullopt;
}

std::string nextBackupName(const std::string& folder, const std::string& date)
{
    std::uint64_t last = 0;
    for (const std::string& name : folderEntryNames(backupsFolderOf(folder)))
        if (isBackupName(name))
            last = std::max(last, sequenceOf(name));
    // "2026-12-13 09:01:22" -> "20261213-090122"
    std::string stamp;
    for (char c : date)
        if (c >= '0' && c <= '9')
            stamp += c;
    stamp.insert(8, 1, '-');
    std::string sequence = std::to_string(last + 1);
    if (sequence.size() < kSequenceDigits)
        sequence.insert(0, kSequenceDigits - sequence.size(), '0');
    return stamp + '-' + sequence;
}

std::string descriptionText(const BackupDescription& description)
{
    std::string text = "fecha=" + description.date + "\r\norden=" + description.command + "\r\norigen=" +
                       description.source + "\r\n";
    for (const BackedUpFile& file : description.files)
        text += "fichero=" + file.name + '\t' + std::to_string(file.records) + '\t' + std::to_string(file.bytes) +
                "\r\n";
    return text += std::string(kEndMark) + "\r\n";
}

std::optional<BackupDescription> parseDescription(std::string_view text)
{
    BackupDescription description;
    bool ended = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (ended)
            return std::nullopt;
        if (line == kEndMark) {
            ended = true;
        } else if (const auto date = valueOf(line, "fecha")) {
            description.date = *date;
        } else if (const auto command = valueOf(line, "orden")) {
            description.command = *command;
        } else if (const auto source = valueOf(line, "origen")) {
            description.source = *source;
        } else if (const auto fichero = valueOf(line, "fichero")) {
            const auto file = parseFileLine(*fichero);
            if (!file)
                return std::nullopt;
            description.files.push_back(*file);
        } else if (!line.empty()) {
            return std::nullopt;
        }
    }
    if (!ended)
        return std::nullopt;
    return description;
}

BackedUpFile describeFile(const std::string& path, const std::string& name)
{
    std::string failure;
    if (auto described = describedAsItIs(path, name, failure))
        return *described;
    throw Error(messages::cannotReadForBackup(path, failure));
}

std::string dateNow()
{
    const std::tm now = localTime(std::time(nullptr));
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    return text;
}

void removeBackup(const std::string& folder, const std::string& name)
{
    const std::string backupsFolder = backupsFolderOf(folder);
    const std::string doomed = temporaryPathFor(backupsFolder, name);
    std::string failure;
    if (!renameFolder(joinPath(backupsFolder, name), doomed, failure))
        throw Error(messages::cannotRemoveBackup(name, backupsFolder) + ": " + failure);
    removeFolderAndFiles(doomed);
}

void removeOlderBackups(const std::string& folder)
{
    const std::vector<Backup> backups = listBackups(folder);
    for (std::size_t i = kBackupsKept; i < backups.size(); ++i) {
        try {
            removeBackup(folder, backups[i].name);
        } catch (const Error&) {
            // Left for a later run: an old backup too many loses nothing.
        }
    }
}

void reportBackup(RunState& state, const std::string& folder, const std::string& what)
{
    if (!state.backup.empty())
        state.report.add({false, messages::keptInBackup(what, state.backup),
                          messages::backupsFolderDetail(pathForMessage(backupsFolderOf(folder))),
                          ReportLine::BackupLink::NamesBackup});
}

void removeAbandonedBackups(const std::string& folder)
{
    const std::string backupsFolder = backupsFolderOf(folder);
    for (const std::string& name : folderEntryNames(backupsFolder)) {
        const std::string path = joinPath(backupsFolder, name);
        if (isTemporaryName(name) && isFolder(path))
            removeFolderAndFiles(path);
    }
}

}  // namespace tt
