// The backups of replaced files: their names and descriptions, what counts
// as a change, a step killed while it moves the old files into the backup,
// and how many backups stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "run/commit_step.h"
#include "run/same_content.h"
#include "run/backups.h"
#include "run/run_folders.h"
#include "support/table_files.h"

namespace tt {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

std::string backupsFolder(const TempFolder& folder)
{
    return backupsFolderOf(folder.path());
}

std::vector<std::string> backupNames(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const Backup& backup : listBackups(folder.path()))
        names.push_back(backup.name);
    return names;
}

// A staged replacement of `target` with `bytes`, under a temporary name.
StagedReplacement stage(const TempFolder& folder, const std::string& target, const std::string& bytes)
{
    const std::string staged = temporaryPathFor(folder.path(), target);
    writeBytes(staged, bytes);
    return {fileNameOf(staged), target};
}

TEST(BackupNames, OnlyStampAndSequenceMakeABackupName)
{
    const std::pair<const char*, bool> cases[] = {
        {"20261213-090122-0001", true},   {"20261213-090122-12345", true}, {"20261213-090122-001", false},
        {"20261213-0901220-0001", false}, {"2026121a-090122-0001", false}, {".20261213-090122-0001.tmp-1-a", false},
        {"PROFT.DBF", false},             {"", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isBackupName(name), expected) << name;
}

TEST(BackupNames, TheSequenceGrowsPastEveryBackupAndOrdersTheList)
{
    TempFolder folder;
    std::filesystem::create_directories(backupsFolder(folder) + "/20991231-235959-0009");  // a clock set ahead
    std::filesystem::create_directories(backupsFolder(folder) + "/20261213-090122-0010");
    std::filesystem::create_directories(backupsFolder(folder) + "/no-es-una-copia");
    EXPECT_EQ(nextBackupName(folder.path(), "2026-12-13 09:30:00"), "20261213-093000-0011");
    EXPECT_EQ(backupNames(folder), (std::vector<std::string>{"20261213-090122-0010", "20991231-235959-0009"}));
}

TEST(BackupDescriptions, ReadsBackWhatItWroteAndRefusesTheRest)
{
    const BackupDescription written{"2026-12-13 09:01:22", "exportar", "C:\\GEPA\\a\xF1o 2026",
                                   {{"PROFT.DBF", 60, 1014}, {"ASIGT.DBF", 0, 98}}};
    const auto read = parseDescription(descriptionText(written));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->source, written.source);
    ASSERT_EQ(read->files.size(), 2u);
    EXPECT_EQ(read->files[0].name, "PROFT.DBF");
    EXPECT_EQ(read->files[0].records, 60u);
    EXPECT_EQ(read->files[1].bytes, 98u);

    const std::string whole = descriptionText(written);
    const std::string refused[] = {
        whole.substr(0, whole.size() - 5),                       // cut before its end mark
        whole + "fichero=X.DBF\t1\t2\r\n",                       // a line after the end
        "fichero=../PROFT.DBF\t1\t2\r\nfin\r\n",                 // a file outside the backup
        "fichero=PROFT.DBF\tuno\t2\r\nfin\r\n",                  // a count that is no number
        "otra cosa\r\nfin\r\n",                                  // a line it does not know
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(parseDescription(text)) << text;
}

TEST(SameContent, OnlyTheStampsOfAWritingAreLeftOut)
{
    TempFolder folder;
    const std::string table = std::string("\x03\x7A\x0C\x0D", 4) + "rest of the table";
    // Longer than the blocks in which tables are compared.
    const std::string bigTable = table + std::string(200000, 'r') + "end";
    const std::string head = "0GEPA_HORARIO.TXT" + std::string(33, ' ') + "28001234" + "131220260901";
    const std::string tail = "9GEPA_HORARIO.TXT" + std::string(33, ' ') + "28001234" + "131220260901" + "1";
    const std::string horario = head + "\r\nA1  L1234\r\n" + tail + "\r\n";
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "A" + std::to_string(i) + "  L1234\r\n";
    const std::string bigHorario = head + "\r\n" + lines + tail + "\r\n";
    const std::string longTail = head + "\r\n" + tail + std::string(70000, '1') + "\r\n";
    auto changed = [](std::string bytes, std::size_t at, char to) { return bytes.replace(at, 1, 1, to); };
    struct Case {
        const char* what;
        std::string name, a, b;
        bool same;
    } cases[] = {
        {"a table's date of change", "PROFT.DBF", table, changed(table, 2, '\x01'), true},
        {"a table's record", "PROFT.DBF", table, changed(table, 6, 'X'), false},
        {"a table's length", "PROFT.DBF", table, table + "x", false},
        {"a table's version byte", "PROFT.DBF", table, changed(table, 0, '\x83'), false},
        {"a large table's date of change", "ASIGT.DBF", bigTable, changed(bigTable, 3, '\x01'), true},
        {"a large table's record past its first block", "ASIGT.DBF", bigTable,
         changed(bigTable, bigTable.size() - 3, 'X'), false},
        {"a large table's length", "ASIGT.DBF", bigTable, bigTable.substr(0, bigTable.size() - 1), false},
        {"the timetable's date in its first line", "GEPA_HORARIO.TXT", horario, changed(horario, 62, '9'), true},
        {"the timetable's date in its last line", "GEPA_HORARIO.TXT", horario,
         changed(horario, horario.size() - tail.size() - 2 + 70, '9'), true},
        {"the timetable's school code", "GEPA_HORARIO.TXT", horario, changed(horario, 51, '9'), false},
        {"a timetable line", "GEPA_HORARIO.TXT", horario, changed(horario, head.size() + 4, 'M'), false},
        {"a large timetable's date in its last line", "GEPA_HORARIO.TXT", bigHorario,
         changed(bigHorario, bigHorario.size() - tail.size() - 2 + 62, '9'), true},
        {"a large timetable's line past its first block", "GEPA_HORARIO.TXT", bigHorario,
         changed(bigHorario, bigHorario.size() / 2, 'M'), false},
        {"a large timetable's line beside its last line's date", "GEPA_HORARIO.TXT", bigHorario,
         changed(bigHorario, bigHorario.size() - tail.size() - 4, 'M'), false},
        {"a timetable of one line, its date", "GEPA_HORARIO.TXT", head + "\r\n", changed(head + "\r\n", 62, '9'),
         true},
        // Its stamps cannot be found in the tail that is read: told apart,
        // which at worst keeps a backup.
        {"a timetable whose last line is longer than a block", "GEPA_HORARIO.TXT", longTail, longTail, false},
    };
    for (const Case& c : cases) {
        writeBytes(folder.file("a"), c.a);
        writeBytes(folder.file("b"), c.b);
        EXPECT_EQ(sameContent(folder.file("a"), folder.file("b"), c.name), c.same) << c.what;
        // The same answer with b compared as it is written over a, in
        // pieces smaller and larger than the blocks a is read in.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::size_t{70000}}) {
            ContentComparedAsWritten comparison(folder.file("a"), c.name);
            for (std::size_t at = 0; at < c.b.size(); at += piece)
                comparison.compare(std::string_view(c.b).substr(at, piece));
            EXPECT_EQ(comparison.sameAs(folder.file("b")), c.same) << c.what << ", in pieces of " << piece;
        }
    }
}

TEST(SameContent, NothingIsTheSameAsAFileThatIsNotThere)
{
    TempFolder folder;
    writeBytes(folder.file("b"), "contenido");
    ContentComparedAsWritten comparison(folder.file("a"), "GEPA_HORARIO.TXT");
    comparison.compare("contenido");
    EXPECT_FALSE(comparison.sameAs(folder.file("b")));
    EXPECT_FALSE(sameContent(folder.file("a"), folder.file("b"), "GEPA_HORARIO.TXT"));
}

class CommitWithBackup : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override
    {
        writeBytes(folder.file("UNO.DBF"), "viejo uno");
        writeBytes(folder.file("DOS.DBF"), "viejo dos");
        writeBytes(folder.file("DOS.MDX"), "old index");
    }

    std::string commit(const std::string& uno, const std::string& dos)
    {
        return commitKeepingBackup(folder.path(), {stage(folder, "UNO.DBF", uno), stage(folder, "DOS.DBF", dos)},
                                 {"exportar", "/gepa"}, [] {});
    }
};

TEST_F(CommitWithBackup, TheReplacedFilesMoveIntoADescribedBackupAndTheFolderKeepsNoStrayFile)
{
    const std::string name = commit("nuevo uno", "nuevo dos");
    EXPECT_EQ(readBytes(folder.file("UNO.DBF")), "nuevo uno");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"DOS.DBF", "UNO.DBF", kBackupsFolderName}));
    const std::string backup = backupsFolder(folder) + "/" + name;
    EXPECT_EQ(readBytes(backup + "/UNO.DBF"), "viejo uno");
    EXPECT_EQ(readBytes(backup + "/DOS.DBF"), "viejo dos");
    const auto listed = listBackups(folder.path());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(damageOf(listed[0]));
    EXPECT_EQ(listed[0].description->source, "/gepa");
}

TEST_F(CommitWithBackup, NothingChangedMakesNoBackup)
{
    EXPECT_EQ(commit("viejo uno", "viejo dos"), "");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"DOS.DBF", "UNO.DBF"}));
}

TEST_F(CommitWithBackup, TheNewestBackupsStayAndTheCountIsCapped)
{
    std::vector<std::string> made;
    for (std::size_t i = 0; i < kBackupsKept + 3; ++i)
        made.push_back(commit("uno " + std::to_string(i), "dos"));
    const std::vector<std::string> newest(made.rbegin(), made.rbegin() + kBackupsKept);
    EXPECT_EQ(backupNames(folder), newest);
    EXPECT_EQ(readBytes(backupsFolder(folder) + "/" + made.back() + "/UNO.DBF"),
              "uno " + std::to_string(made.size() - 2));
}

TEST_F(CommitWithBackup, ADamagedBackupIsNamedForWhatIsWrong)
{
    const std::string name = commit("nuevo uno", "nuevo dos");
    const std::string backup = backupsFolder(folder) + "/" + name;
    writeBytes(backup + "/UNO.DBF", "corto");
    EXPECT_NE(damageOf(listBackups(folder.path())[0]).value_or(""), "");
    std::filesystem::remove(backup + "/UNO.DBF");
    EXPECT_EQ(damageOf(listBackups(folder.path())[0]).value_or(""), "falta el fichero UNO.DBF");
    std::filesystem::remove(backup + "/" + kBackupDescriptionName);
    EXPECT_TRUE(damageOf(listBackups(folder.path())[0]));
}

class CommitWithBackupDeathTest : public CommitWithBackup {
protected:
    // Makes the backup under its temporary name, writes the journal, moves
    // the first old file into the backup and dies, as after kill -9.
    void killWhileMovingTheOldFiles()
    {
        const CommitPlan plan{{stage(folder, "UNO.DBF", "nuevo uno"), stage(folder, "DOS.DBF", "nuevo dos")},
                              ".20261213-090000-0001.tmp-1-ab",
                              "20261213-090000-0001",
                              {}};
        const std::string pending = backupsFolder(folder) + "/" + plan.pendingBackup;
        std::filesystem::create_directories(pending);
        const BackupDescription about{"2026-12-13 09:00:00", "exportar", "/gepa",
                                     {describeFile(folder.file("UNO.DBF"), "UNO.DBF"),
                                      describeFile(folder.file("DOS.DBF"), "DOS.DBF")}};
        writeBytes(pending + "/" + kBackupDescriptionName, descriptionText(about));
        new CommitJournal(folder.path(), plan);
        std::filesystem::rename(folder.file("UNO.DBF"), pending + "/UNO.DBF");
        std::_Exit(0);
    }
};

TEST_F(CommitWithBackupDeathTest, AStepKilledWhileMovingTheOldFilesIsFinishedWithTheBackupWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs a child process that shares the parent's scratch folder (fork)";
#endif
    EXPECT_EXIT(killWhileMovingTheOldFiles(), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(folder.file("UNO.DBF")));

    RunFolders().hold(folder.path());

    EXPECT_EQ(readBytes(folder.file("UNO.DBF")), "nuevo uno");
    EXPECT_EQ(readBytes(folder.file("DOS.DBF")), "nuevo dos");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"DOS.DBF", "UNO.DBF", kBackupsFolderName}));
    const auto listed = listBackups(folder.path());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "20261213-090000-0001");
    EXPECT_FALSE(damageOf(listed[0]));
    EXPECT_EQ(readBytes(listed[0].folder + "/UNO.DBF"), "viejo uno");
    EXPECT_EQ(readBytes(listed[0].folder + "/DOS.DBF"), "viejo dos");
}

TEST(AbandonedBackups, ABackupThatNeverTookItsNameIsRemovedByTheNextRun)
{
    TempFolder folder;
    const std::string pending = backupsFolder(folder) + "/.20261213-090000-0001.tmp-1-ab";
    std::filesystem::create_directories(pending);
    writeBytes(pending + "/" + kBackupDescriptionName, "fecha=...");
    std::filesystem::create_directories(backupsFolder(folder) + "/20261213-080000-0001");
    RunFolders().hold(folder.path());
    EXPECT_EQ(backupNames(folder), (std::vector<std::string>{"20261213-080000-0001"}));
    EXPECT_FALSE(std::filesystem::exists(pending));
}

}  // namespace
}  // namespace tt
