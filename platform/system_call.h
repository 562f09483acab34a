#pragma once
// Every call of a run to the file system passes here on its way to the
// system: the one place where a test can make any of them fail (the
// sweep of I/O errors makes each call of a run fail in turn), and where
// the refusals that pass by themselves are retried.
//
// A test installs FileFaults for a scope; without them, a call costs one
// load and one test more. The installed faults are global to the process,
// as the calls they stand before are: the file system does not take a
// context either, and a run's calls come from more than one thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/system_error_text.h"

namespace tt {

// What a call does, as a test sees it.
enum class FileCall : unsigned char {
    Query,         // what a path names (a file, a folder, its attributes)
    Open,          // a file opened or created
    Read,
    Write,
    Sync,
    Lock,          // a file's or a folder's lock taken
    Rename,        // a file renamed or moved over another, a folder renamed
    Remove,        // a file deleted
    ListFolder,
    MakeFolder,
    RemoveFolder,
    Probe,         // whether the system would let a file be replaced or moved now
};

// How long a call insists on a refusal that may pass (mayPassSoon).
enum class Retry : unsigned char {
    No,
    WhileBusy,       // another program has the file open or locked
    WhileTransient,  // any refusal that may pass: for renames and deletions
};

// The test's side: told of every call before it is made, it may make it
// fail. Called from any of the run's threads.
class FileFaults {
public:
    virtual ~FileFaults() = default;
    // The system error code the call is to fail with, or 0 to let it go
    // to the system.
    virtual int before(FileCall call, std::string_view path) = 0;
    // Instead of waiting before a retry.
    virtual void pause(std::chrono::milliseconds wait) = 0;
    // The longest path the system is to take, instead of its own.
    virtual std::optional<std::size_t> longestPath() const { return std::nullopt; }
};

namespace detail {
extern std::atomic<FileFaults*> fileFaultsSlot;
}

// Installs the faults for its lifetime; one at a time.
class FileFaultsInstalled {
public:
    explicit FileFaultsInstalled(FileFaults& faults) { detail::fileFaultsSlot.store(&faults); }
    ~FileFaultsInstalled() { detail::fileFaultsSlot.store(nullptr); }
    FileFaultsInstalled(const FileFaultsInstalled&) = delete;
    FileFaultsInstalled& operator=(const FileFaultsInstalled&) = delete;
};

// The installed faults, or none.
inline FileFaults* installedFileFaults()
{
    return detail::fileFaultsSlot.load(std::memory_order_acquire);
}

// Retries: 10, each waiting 25 ms longer than the one before, 1.375 s in
// all at most; the waits before the first few are short, as most refusals
// of a scanner last tens of milliseconds.
inline constexpr int kRetries = 10;
inline constexpr std::chrono::milliseconds kRetryWaitStep{25};

// Waits before retry number `retry` (0 for the first); keeps the thread's
// last system error.
void pauseBeforeRetry(int retry);

namespace detail {

// One attempt: the installed faults may answer for the system.
template <class Call>
bool attemptCall(FileCall kind, std::string_view path, Call& call)
{
    if (FileFaults* faults = installedFileFaults(); faults != nullptr) [[unlikely]] {
        if (const int code = faults->before(kind, path)) {
            setLastSystemError(code);
            return false;
        }
    }
    return call();
}

}  // namespace detail

// Makes the call: `call` answers whether it succeeded, leaving the
// system's error code (errno, GetLastError) behind when not. A failure
// that may pass is retried as `retry` says. On failure the thread's last
// system error is the call's (see lastSystemError).
template <class Call>
bool systemCall(FileCall kind, std::string_view path, Retry retry, Call&& call)
{
    for (int attempt = 0;; ++attempt) {
        if (detail::attemptCall(kind, path, call))
            return true;
        if (retry == Retry::No || attempt == kRetries)
            return false;
        const int code = lastSystemError();
        if (!mayPassSoon(code) || (retry == Retry::WhileBusy && refusalOf(code) != Refusal::Busy))
            return false;
        pauseBeforeRetry(attempt);
    }
}

}  // namespace tt
