// The drive list: which label each kind of drive gets, from which question,
// and a slow drive that keeps its question waiting, listed without its
// label rather than keeping the window from starting. The questions are
// the test's own, so that a drive can be made as slow as the test needs;
// the share of a network drive is read from the targets that Windows gives
// for its drive letters.
#include "winapp/folder_chooser.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using tt::win::Drive;
using tt::win::DriveQueries;
using tt::win::listDrives;

// Drives of the test's own, and which of their questions were asked.
class FakeDrives {
public:
    void add(const std::wstring& root, unsigned type, const std::wstring& volume, const std::wstring& share = {})
    {
        drives_[root] = {type, volume, share};
        roots_.push_back(root);
    }
    // The volume of `root` keeps whoever asks for it waiting until release().
    void makeSlow(const std::wstring& root) { slow_ = root; }

    void release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Waits until every question asked has been answered.
    void waitForAnswers()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return answering_ == 0; });
    }

    const std::vector<std::wstring>& roots() const { return roots_; }
    std::set<std::wstring> volumesAsked() const
    {
        const std::lock_guard lock(mutex_);
        return volumesAsked_;
    }

    DriveQueries queries()
    {
        DriveQueries queries;
        queries.type = [this](const std::wstring& root) { return drives_.at(root).type; };
        queries.volumeLabel = [this](const std::wstring& root) {
            std::unique_lock lock(mutex_);
            volumesAsked_.insert(root);
            ++answering_;
            if (root == slow_)
                changed_.wait(lock, [&] { return released_; });
            --answering_;
            changed_.notify_all();
            return drives_.at(root).volume;
        };
        queries.networkShare = [this](const std::wstring& root) { return drives_.at(root).share; };
        return queries;
    }

private:
    struct FakeDrive {
        unsigned type;
        std::wstring volume;
        std::wstring share;
    };
    std::map<std::wstring, FakeDrive> drives_;
    std::vector<std::wstring> roots_;
    std::wstring slow_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    int answering_ = 0;
    std::set<std::wstring> volumesAsked_;
};

std::vector<std::wstring> shown(const std::vector<Drive>& drives)
{
    std::vector<std::wstring> texts;
    for (const Drive& drive : drives)
        texts.push_back(drive.shown);
    return texts;
}

// Long enough for threads that answer at once; the slow drive's test
// does not depend on it.
constexpr std::chrono::milliseconds kAmplePatience{60000};

TEST(DriveList, EachKindOfDriveGetsItsOwnLabel)
{
    FakeDrives drives;
    drives.add(L"A:\\", DRIVE_REMOVABLE, L"DISQUETE");
    drives.add(L"C:\\", DRIVE_FIXED, L"SISTEMA");
    drives.add(L"D:\\", DRIVE_CDROM, L"HORARIOS 2026");
    drives.add(L"E:\\", DRIVE_FIXED, L"");
    drives.add(L"Y:\\", DRIVE_REMOTE, L"VOLUMEN REMOTO", L"");
    drives.add(L"Z:\\", DRIVE_REMOTE, L"VOLUMEN REMOTO", L"\\\\servidor\\horarios");
    const std::vector<Drive> listed = listDrives(drives.roots(), drives.queries(), kAmplePatience);
    EXPECT_EQ(shown(listed), (std::vector<std::wstring>{L"a:", L"c: [SISTEMA]", L"d:", L"e:", L"y:",
                                                        L"z: [\\\\servidor\\horarios]"}));
    EXPECT_EQ(listed[5].root, L"Z:\\");
    // A network drive's volume is never asked for: a disconnected one would
    // keep the asker waiting while the system tries to reach it.
    EXPECT_EQ(drives.volumesAsked(), (std::set<std::wstring>{L"C:\\", L"E:\\"}));
}

TEST(DriveList, ASlowDriveIsListedWithoutItsLabel)
{
    FakeDrives drives;
    drives.add(L"C:\\", DRIVE_FIXED, L"SISTEMA");
    drives.add(L"F:\\", DRIVE_FIXED, L"COPIAS");
    drives.add(L"Z:\\", DRIVE_REMOTE, L"", L"\\\\servidor\\horarios");
    drives.makeSlow(L"F:\\");
    // F: answers only once released, after the list is made: were the list
    // to wait for it, this call would never return.
    const std::vector<Drive> listed = listDrives(drives.roots(), drives.queries(), std::chrono::milliseconds(200));
    EXPECT_EQ(shown(listed), (std::vector<std::wstring>{L"c: [SISTEMA]", L"f:", L"z: [\\\\servidor\\horarios]"}));
    drives.release();
    drives.waitForAnswers();
}

TEST(DriveList, ShareOfANetworkDrivesDevice)
{
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"\\Device\\LanmanRedirector\\;Z:0000000000012345\\servidor\\horarios", L"\\\\servidor\\horarios"},
        {L"\\Device\\Mup\\;LanmanRedirector\\;Z:0000000000012345\\servidor\\horarios\\2026",
         L"\\\\servidor\\horarios\\2026"},
        {L"\\Device\\WebDavRedirector\\;W:0000000000012345\\nube@SSL\\DavWWWRoot", L"\\\\nube@SSL\\DavWWWRoot"},
        {L"\\??\\UNC\\servidor\\horarios", L"\\\\servidor\\horarios"},
        // Local devices, and a redirector's device without a share.
        {L"\\Device\\HarddiskVolume3", L""},
        {L"\\??\\C:\\Horarios", L""},
        {L"\\Device\\LanmanRedirector\\;Z:0000000000012345", L""},
        {L"", L""},
    };
    for (const auto& [target, share] : cases)
        EXPECT_EQ(tt::win::networkShareOf(target), share) << std::string(target.begin(), target.end());
}

TEST(DriveList, TheSystemsDrivesIncludeTheSystemDrive)
{
    const std::vector<Drive> drives = tt::win::systemDrives();
    ASSERT_FALSE(drives.empty());
    bool systemDrive = false;
    for (const Drive& drive : drives)
        systemDrive = systemDrive || drive.root == L"C:\\";
    EXPECT_TRUE(systemDrive);
}

}  // namespace
