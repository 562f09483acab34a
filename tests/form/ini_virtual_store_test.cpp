// Which file the status goes to when the system keeps copies of protected
// files for older programs: the copy when there is one, the file itself
// when it may be written, and a new copy made from the file's bytes only
// when permissions refuse a new file in the folder, never because another
// program has the file open. Real files throughout; the copy's place is
// given, so that the choice is tried on every system, and the system's
// refusals are made through the seam of its file calls where a test
// cannot make the system itself refuse.
#include <gtest/gtest.h>

#include "form/ini_file_writer.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/system_error_text.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/support/counted_faults.h"
#include "tests/unit/support/held_file.h"
#include "whole_files.h"

namespace {

namespace fs = std::filesystem;

using tt::form::IniWriteError;
using tt::form::writeIniValue;

const std::string kOriginal = "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=0\r\n";
const std::string kCopy = "[Transformadores]\nTransformado=-1\n[Ventana]\nX=\xE1\xF1\n";

using tt::form::testing::makeReadOnly;
using tt::form::testing::readFile;
using tt::form::testing::writeFile;

// Makes the system refuse new files in a folder to this process, as
// Program Files refuses them to a standard user, for as long as it lives.
class RefusedFolder {
public:
    explicit RefusedFolder(const fs::path& folder);
    ~RefusedFolder();
    RefusedFolder(const RefusedFolder&) = delete;
    RefusedFolder& operator=(const RefusedFolder&) = delete;
    // False where the test cannot make the system refuse.
    bool refusing() const { return refusing_; }

private:
    fs::path folder_;
    bool refusing_ = false;
    bool immutable_ = false;
};

#ifdef _WIN32
// Wine runs as the Unix user and keeps no Windows permissions of its own.
RefusedFolder::RefusedFolder(const fs::path& folder) : folder_(folder) {}
RefusedFolder::~RefusedFolder() = default;
#else
bool setImmutable(const fs::path& folder, bool immutable)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(handle, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(handle, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(handle);
    return done;
}

RefusedFolder::RefusedFolder(const fs::path& folder) : folder_(folder)
{
    if (::geteuid() != 0) {
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        refusing_ = true;
    } else {
        // Root writes anywhere but in a folder marked immutable.
        immutable_ = refusing_ = setImmutable(folder_, true);
    }
}

RefusedFolder::~RefusedFolder()
{
    if (immutable_)
        setImmutable(folder_, false);
    else
        fs::permissions(folder_, fs::perms::owner_all);
}
#endif

// A program folder (programa/) and a user's store (VirtualStore/) that
// would keep its copy of programa/Vestrano.ini three folders down.
class StoreRig {
public:
    StoreRig() { fs::create_directory(programa()); }
    ~StoreRig()
    {
        // Writable again, so that the folder can go with them.
        std::error_code ignored;
        for (const fs::path& file : {original(), copy()})
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    StoreRig(const StoreRig&) = delete;
    StoreRig& operator=(const StoreRig&) = delete;

    fs::path programa() const { return root() / "programa"; }
    fs::path original() const { return programa() / "Vestrano.ini"; }
    fs::path copy() const { return root() / "VirtualStore" / "Program Files (x86)" / "Vestrano" / "Vestrano.ini"; }

    // Writes the status as the window does, in a folder that the system
    // virtualizes or in one that it does not.
    void write(const char* value, bool virtualized = true) const
    {
        writeIniValue(original().string(), virtualized ? std::optional<std::string>(copy().string()) : std::nullopt,
                      "Transformadores", "Transformado", value);
    }

    void makeCopy(const std::string& bytes) const
    {
        fs::create_directories(copy().parent_path());
        writeFile(copy(), bytes);
    }

private:
    fs::path root() const { return folder_.path(); }

    tt::testing::TempFolder folder_;
};

// What a write that fails says: the message, and why.
struct Failure {
    std::string message = "no error";
    std::string why;
};

Failure failureOf(const StoreRig& rig, const char* value, bool virtualized = true)
{
    try {
        rig.write(value, virtualized);
    } catch (const IniWriteError& e) {
        return {e.what(), e.detail()};
    }
    return {};
}

std::string messageOf(const StoreRig& rig, const char* value, bool virtualized = true)
{
    return failureOf(rig, value, virtualized).message;
}

TEST(StatusWithVirtualStore, WritableFolderWithoutCopyKeepsToTheFile)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    rig.write("1");
    EXPECT_EQ(readFile(rig.original()), "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
}

TEST(StatusWithVirtualStore, AnExistingCopyIsTheFileThatIsRead)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    rig.makeCopy(kCopy);
    rig.write("1");
    EXPECT_EQ(readFile(rig.copy()), "[Transformadores]\nTransformado=1\n[Ventana]\nX=\xE1\xF1\n");
    EXPECT_EQ(readFile(rig.original()), kOriginal);
}

TEST(StatusWithVirtualStore, ACopyWithoutTheOriginal)
{
    const StoreRig rig;
    rig.makeCopy(kCopy);
    rig.write("0");
    EXPECT_EQ(readFile(rig.copy()), "[Transformadores]\nTransformado=0\n[Ventana]\nX=\xE1\xF1\n");
    EXPECT_FALSE(fs::exists(rig.original()));
}

TEST(StatusWithVirtualStore, AReadOnlyCopyIsNamedInTheError)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    rig.makeCopy(kCopy);
    makeReadOnly(rig.copy());
    EXPECT_EQ(messageOf(rig, "1"), "Unable to write to " + rig.copy().string());
    EXPECT_EQ(readFile(rig.copy()), kCopy);
    EXPECT_EQ(readFile(rig.original()), kOriginal);
}

TEST(StatusWithVirtualStore, AReadOnlyFileIsNotRedirected)
{
    // Windows redirects what permissions refuse, not a read-only file.
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    makeReadOnly(rig.original());
    EXPECT_EQ(messageOf(rig, "1"), "Unable to write to " + rig.original().string());
    EXPECT_EQ(failureOf(rig, "1").why, "El archivo es de solo lectura");
    EXPECT_EQ(readFile(rig.original()), kOriginal);
    EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
}

TEST(StatusWithVirtualStore, RefusedWriteMakesTheCopyFromTheFile)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    const RefusedFolder refused(rig.programa());
    if (!refused.refusing())
        GTEST_SKIP() << "the system cannot be made to refuse writes here";
    rig.write("-1");
    EXPECT_EQ(readFile(rig.copy()), "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=-1\r\n");
    EXPECT_EQ(readFile(rig.original()), kOriginal);
    // The next write finds the copy.
    rig.write("1");
    EXPECT_EQ(readFile(rig.copy()), "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=1\r\n");
    // Nothing left behind beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(rig.programa()), fs::directory_iterator()), 1);
}

TEST(StatusWithVirtualStore, RefusedWriteWithoutTheFileMakesANewCopy)
{
    const StoreRig rig;
    const RefusedFolder refused(rig.programa());
    if (!refused.refusing())
        GTEST_SKIP() << "the system cannot be made to refuse writes here";
    rig.write("1");
    EXPECT_EQ(readFile(rig.copy()), "[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_TRUE(fs::is_empty(rig.programa()));
}

TEST(StatusWithVirtualStore, RefusedOutsideTheVirtualizedFoldersKeepsTheError)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    const RefusedFolder refused(rig.programa());
    if (!refused.refusing())
        GTEST_SKIP() << "the system cannot be made to refuse writes here";
    EXPECT_EQ(messageOf(rig, "1", false), "Unable to write to " + rig.original().string());
    EXPECT_EQ(readFile(rig.original()), kOriginal);
    EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
}

TEST(StatusWithVirtualStore, CopyThatCannotBeMadeIsNamedInTheError)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    // A file where the store's folder should be.
    fs::create_directories(rig.copy().parent_path().parent_path().parent_path());
    writeFile(rig.copy().parent_path().parent_path(), "x");
    const RefusedFolder refused(rig.programa());
    if (!refused.refusing())
        GTEST_SKIP() << "the system cannot be made to refuse writes here";
    EXPECT_EQ(messageOf(rig, "1"), "Unable to write to " + rig.copy().string());
    EXPECT_EQ(failureOf(rig, "1").why, "No se puede crear la carpeta " + rig.copy().parent_path().string());
    EXPECT_EQ(readFile(rig.original()), kOriginal);
}

// The system's refusals of the status file's replacement, made through the
// seam: renaming the new file over the old one (busy: another program has
// it open; denied), or creating the new one beside it.
tt::testing::FaultRule renameRefused(tt::Refusal refusal, bool persistent)
{
    return {0, [](tt::FileCall call, std::string_view) { return call == tt::FileCall::Rename; }, 0,
            tt::systemCodeOf(refusal), persistent};
}

TEST(StatusWithVirtualStore, AFileInUseForAMomentIsWaitedFor)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    const tt::testing::CountedFaults busy(renameRefused(tt::Refusal::Busy, false));
    rig.write("1");
    EXPECT_EQ(busy.retries(), 1u);
    EXPECT_EQ(readFile(rig.original()), "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
}

TEST(StatusWithVirtualStore, AFileInUseOrRefusedIsNotRedirected)
{
    // A copy would hide from Vestrano every later write to the file itself;
    // only a folder that refuses new files is redirected by the system.
    const std::vector<std::pair<tt::Refusal, std::string>> cases = {
        {tt::Refusal::Busy, "otro programa lo tiene abierto"},
        {tt::Refusal::Denied, "permiso denegado"},
    };
    for (const auto& [refusal, words] : cases) {
        SCOPED_TRACE(words);
        const StoreRig rig;
        writeFile(rig.original(), kOriginal);
        const tt::testing::CountedFaults refused(renameRefused(refusal, true));
        const Failure failure = failureOf(rig, "1");
        EXPECT_EQ(failure.message, "Unable to write to " + rig.original().string());
        EXPECT_EQ(failure.why, "No se puede reemplazar el archivo " + rig.original().string() + ": " + words);
        EXPECT_EQ(readFile(rig.original()), kOriginal);
        EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
    }
}

TEST(StatusWithVirtualStore, ANewFileRefusedInTheFolderIsRedirected)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    const std::string original = rig.original().string();
    // The new file's creation, beside the file, and nothing else.
    const tt::testing::CountedFaults refused({0,
                                              [original](tt::FileCall call, std::string_view path) {
                                                  return call == tt::FileCall::Open && path != original &&
                                                         fs::path(path).parent_path() == fs::path(original).parent_path();
                                              },
                                              0, tt::systemCodeOf(tt::Refusal::Denied), true});
    rig.write("-1");
    EXPECT_TRUE(refused.fired());
    EXPECT_EQ(readFile(rig.copy()), "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=-1\r\n");
    EXPECT_EQ(readFile(rig.original()), kOriginal);
}

#ifdef _WIN32
// Held open by another handle as scanners, indexers and sync clients open a
// fresh file: others may read and write it, not rename over it. Under Wine
// too, which keeps Windows' sharing between handles.
TEST(StatusWithVirtualStore, AFileHeldByAnotherProgramIsWaitedForAndNeverRedirected)
{
    for (const bool releasedWhileWaiting : {true, false}) {
        SCOPED_TRACE(releasedWhileWaiting ? "released while waiting" : "held throughout");
        const StoreRig rig;
        writeFile(rig.original(), kOriginal);
        auto held = std::make_unique<tt::testing::HeldFile>(rig.original().string(), false);
        // No fault: the system refuses by itself; the waits are the test's.
        struct ReleaseOnWait : tt::testing::CountedFaults {
            std::unique_ptr<tt::testing::HeldFile>* held = nullptr;
            void pause(std::chrono::milliseconds wait) override
            {
                tt::testing::CountedFaults::pause(wait);
                if (held != nullptr)
                    held->reset();
            }
        } waits;
        if (releasedWhileWaiting)
            waits.held = &held;
        const Failure failure = failureOf(rig, "1");
        EXPECT_GE(waits.retries(), 1u);
        if (releasedWhileWaiting) {
            EXPECT_EQ(failure.message, "no error");
            EXPECT_EQ(readFile(rig.original()),
                      "; Vestrano\r\n[General]\r\nRuta=C:\\VTEMP\r\n[Transformadores]\r\nTransformado=1\r\n");
        } else {
            EXPECT_EQ(failure.why, "No se puede reemplazar el archivo " + rig.original().string() +
                                       ": otro programa lo tiene abierto");
            EXPECT_EQ(readFile(rig.original()), kOriginal);
        }
        EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
    }
}

TEST(StatusWithVirtualStore, AFileThatAnotherProgramKeepsEvenFromReadersSaysSo)
{
    const StoreRig rig;
    writeFile(rig.original(), kOriginal);
    const tt::testing::HeldFile held(rig.original().string(), true);
    const tt::testing::CountedFaults waits;  // the retries' waits are not waited
    const Failure failure = failureOf(rig, "1");
    EXPECT_EQ(failure.message, "Unable to write to " + rig.original().string());
    EXPECT_EQ(failure.why, "No se puede leer el archivo: otro programa lo tiene abierto");
    EXPECT_FALSE(fs::exists(rig.copy().parent_path().parent_path()));
}
#endif

}  // namespace
