// Interruptions as POSIX signals. The handler may only use
// async-signal-safe calls, so the temporary files to remove are kept in a
// fixed table of C strings, and the handler ends the program with _exit().
#ifndef _WIN32

#include "gepafiles/run_interruption.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tt {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char kMessage[] = "Proceso interrumpido\n";

struct Slot {
    std::atomic<bool> used{false};
    char path[4096] = {};
};

// Shared with the signal handler, which is why they are not members of
// an object: a handler receives nothing but the signal's number.
std::array<Slot, 64> temporaries;
std::atomic<int> holds{0};
std::atomic<int> pendingSignal{0};
std::array<struct sigaction, std::size(kSignals)> previousActions;

[[noreturn]] void endInterrupted(int signal)
{
    for (Slot& slot : temporaries)
        if (slot.used.load())
            ::unlink(slot.path);
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(128 + signal);
}

void onInterruption(int signal)
{
    if (holds.load() > 0) {
        pendingSignal.store(signal);
        return;
    }
    endInterrupted(signal);
}

}  // namespace

InterruptibleRun::InterruptibleRun()
{
    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previousActions[i]);
}

InterruptibleRun::~InterruptibleRun()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previousActions[i], nullptr);
}

RemovedOnInterruption::RemovedOnInterruption(const std::string& path)
{
    if (path.size() >= sizeof(Slot::path))
        return;  // left to the next run's clean-up
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        Slot& slot = temporaries[i];
        if (slot.used.load())
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        slot_ = static_cast<int>(i);
        return;
    }
}

RemovedOnInterruption::~RemovedOnInterruption()
{
    if (slot_ >= 0)
        temporaries[static_cast<std::size_t>(slot_)].used.store(false);
}

InterruptionHold::InterruptionHold()
{
    holds.fetch_add(1);
}

InterruptionHold::~InterruptionHold()
{
    if (holds.fetch_sub(1) == 1 && pendingSignal.load() != 0)
        endInterrupted(pendingSignal.exchange(0));
}

}  // namespace tt

#endif  // _WIN32
