// Pieces written to a real file on the second core, or by the caller at
// the end when there is no thread: in the order given, at their offsets;
// a failure is told at the end and stops the writing; an object let go
// before the end stops without harm.
#include "dbase/background_write.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/second_core_modes.h"
#include "support/table_files.h"

namespace tt {
namespace {

using testing::readBytes;
using testing::TempFolder;

class BackgroundWriteTest : public testing::WithAndWithoutSecondCore {};
TT_WITH_AND_WITHOUT_SECOND_CORE(BackgroundWriteTest);

TEST_P(BackgroundWriteTest, PiecesLandAtTheirOffsetsInTheOrderGiven)
{
    TempFolder folder;
    DiskFile file;
    ASSERT_TRUE(file.createNew(folder.file("TABLA.DBF"))) << file.failure();
    const std::string large(3 << 20, 'x');
    {
        BackgroundWrite writer(file);
        writer.write(5, "56789");
        writer.write(0, "01234");
        writer.write(10, large);
        writer.write(10 + large.size() - 2, "ab");  // over the end of the one before
        writer.write(3, "C");                       // after the one it overwrites
        ASSERT_TRUE(writer.finish()) << file.failure();
    }
    file.close();
    EXPECT_EQ(readBytes(folder.file("TABLA.DBF")), "012C456789" + large.substr(2) + "ab");
}

TEST_P(BackgroundWriteTest, AFailureIsToldAtTheEndAndNothingIsWrittenAfterIt)
{
    TempFolder folder;
    const std::string path = folder.write("TABLA.DBF", "old bytes");
    DiskFile file;
    ASSERT_TRUE(file.openExisting(path, false)) << file.failure();  // for reading only: writes fail
    BackgroundWrite writer(file);
    writer.write(0, "new");
    writer.write(3, " bytes");
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(file.failure().empty());
    file.close();
    EXPECT_EQ(readBytes(path), "old bytes");
}

TEST_P(BackgroundWriteTest, LetGoBeforeTheEndItStopsWithoutHarm)
{
    TempFolder folder;
    DiskFile file;
    ASSERT_TRUE(file.createNew(folder.file("TABLA.DBF"))) << file.failure();
    const std::string large(8 << 20, 'x');
    for (int pieces : {0, 1, 50}) {
        auto writer = std::make_unique<BackgroundWrite>(file);
        for (int i = 0; i < pieces; ++i)
            writer->write(0, large);
        writer.reset();  // the file and the bytes are still there: nothing is read after this
    }
    file.close();
    const std::string written = readBytes(folder.file("TABLA.DBF"));
    EXPECT_TRUE(written.empty() || written == large) << written.size() << " bytes";
}

}  // namespace
}  // namespace tt
