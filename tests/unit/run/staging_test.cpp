// The tables of a run as one set: built tables wait, staged beside the old
// ones, until the run puts them all in place; readers of the run see the
// staged tables meanwhile, everyone else the old ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "dbase/dbf_table_store.h"
#include "run/backups.h"
#include "run/staging_table_store.h"
#include "support/table_files.h"

namespace tt {
namespace {

using testing::TempFolder;

class TablesStaging : public ::testing::Test {
protected:
    TempFolder folder;
    DbfTableStore store{folder.path()};

    void SetUp() override
    {
        for (const char* name : {"UNO", "DOS"}) {
            auto built = store.buildTable(name, {{"A", FieldKind::String, 10}});
            built->table().append();
            built->table().setString("A", "viejo");
            built->commit();
        }
        old = {testing::readBytes(folder.file("UNO.DBF")), testing::readBytes(folder.file("DOS.DBF"))};
        oldNames = folder.names();
    }

    void build(TableStore& tables, const char* name, const char* value)
    {
        auto built = tables.buildTable(name, {{"B", FieldKind::String, 10}});
        built->table().append();
        built->table().setString("B", value);
        built->commit();
    }

    std::vector<std::string> old;
    std::set<std::string> oldNames;
};

TEST_F(TablesStaging, StagedTablesReplaceTheOldOnesOnlyTogether)
{
    StagingTableStore staging(store);
    build(staging, "UNO", "nuevo1");
    build(staging, "DOS", "nuevo2");
#ifdef _WIN32
    // Held without sharing until the run puts the new ones in place: other
    // programs cannot even read them meanwhile.
    EXPECT_EQ(testing::readBytes(folder.file("UNO.DBF")), "");
    EXPECT_EQ(testing::readBytes(folder.file("DOS.DBF")), "");
#else
    EXPECT_EQ(testing::readBytes(folder.file("UNO.DBF")), old[0]);
    EXPECT_EQ(testing::readBytes(folder.file("DOS.DBF")), old[1]);
#endif

    auto staged = staging.open("UNO", Access::ReadOnly, Sharing::Shared);
    staged->first();
    EXPECT_EQ(staged->getString("B"), "nuevo1");
    staged->close();

    const std::string backup = staging.commitAll({"exportar", "gepa"});
    std::set<std::string> withBackups = oldNames;
    withBackups.insert(kBackupsFolderName);
    EXPECT_EQ(folder.names(), withBackups);
    EXPECT_EQ(testing::readBytes(backupsFolderOf(folder.path()) + "/" + backup + "/UNO.DBF"), old[0]);
    auto table = store.open("DOS", Access::ReadOnly, Sharing::Shared);
    table->first();
    EXPECT_EQ(table->getString("B"), "nuevo2");
}

TEST_F(TablesStaging, WithoutTheCommitEveryOldTableStaysAndNoTemporaryFile)
{
    {
        StagingTableStore staging(store);
        build(staging, "UNO", "nuevo1");
        auto unfinished = staging.buildTable("DOS", {{"B", FieldKind::String, 10}});
        EXPECT_GT(folder.names().size(), oldNames.size());  // both temporaries exist meanwhile
    }
    EXPECT_EQ(folder.names(), oldNames);
    EXPECT_EQ(testing::readBytes(folder.file("UNO.DBF")), old[0]);
    EXPECT_EQ(testing::readBytes(folder.file("DOS.DBF")), old[1]);
}

TEST_F(TablesStaging, AnUnstagedTableIsLeftOutOfTheCommit)
{
    StagingTableStore staging(store);
    build(staging, "UNO", "nuevo1");
    staging.buildTable("DOS", {{"B", FieldKind::String, 10}}).reset();  // its builder failed
    const std::string backup = staging.commitAll({"exportar", "gepa"});
    EXPECT_EQ(folder.names().count(kBackupsFolderName), 1u);
    // Only the table it replaced goes into the backup.
    EXPECT_FALSE(std::filesystem::exists(backupsFolderOf(folder.path()) + "/" + backup + "/DOS.DBF"));
    EXPECT_NE(testing::readBytes(folder.file("UNO.DBF")), old[0]);
    EXPECT_EQ(testing::readBytes(folder.file("DOS.DBF")), old[1]);
}

TEST_F(TablesStaging, TablesNotBuiltAreReadAsTheyStand)
{
    StagingTableStore staging(store);
    build(staging, "UNO", "nuevo1");
    auto table = staging.open("DOS", Access::ReadOnly, Sharing::Shared);
    table->first();
    EXPECT_EQ(table->getString("A"), "viejo");
    EXPECT_THROW(staging.open("UNO", Access::ReadWrite, Sharing::Exclusive), Error);
}

}  // namespace
}  // namespace tt
