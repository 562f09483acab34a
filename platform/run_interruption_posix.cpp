// Interruptions as POSIX signals. The handler may only use
// async-signal-safe calls, so the temporary files to remove are kept in a
// fixed table of C strings (interruption_slots.h), and the handler ends the
// program with _exit().
#include "platform/run_interruption.h"

#include "platform/interruption_slots.h"
#include "platform/messages.h"

#include <array>
#include <csignal>
#include <unistd.h>

namespace tt {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::array<struct sigaction, std::size(kSignals)> previousActions;

void onInterruption(int signal)
{
    if (interruption::holds.load() > 0) {
        interruption::pendingStatus.store(128 + signal);
        return;
    }
    interruption::endInterrupted(128 + signal);
}

}  // namespace

namespace interruption {

void endInterrupted(int status)
{
    for (Slot& slot : temporaries)
        if (slot.used.load())
            ::unlink(slot.path);
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, messages::kInterrupted, sizeof messages::kInterrupted - 1);
    ::_exit(status);
}

}  // namespace interruption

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

}  // namespace tt
