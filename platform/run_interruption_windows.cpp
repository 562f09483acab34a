// Interruptions as console control events (Ctrl-C, Ctrl-Break, the closing
// of the console, the end of the session). Windows calls the handler on a
// thread of its own; it finds the temporary files to remove in the table
// of interruption_slots.h, without locks. The exit statuses follow the
// POSIX signals of the same meaning: Ctrl-C 130, Ctrl-Break 149 (SIGBREAK),
// closing the console 129, the end of the session 143.
#include "platform/run_interruption.h"

#include "platform/interruption_slots.h"
#include "platform/messages.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace tt {

namespace {


int exitStatusOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return 128 + 2;
    case CTRL_BREAK_EVENT:
        return 128 + 21;
    case CTRL_CLOSE_EVENT:
        return 128 + 1;
    default:
        return 128 + 15;
    }
}

BOOL WINAPI onInterruption(DWORD event)
{
    const int status = exitStatusOf(event);
    if (interruption::holds.load() > 0) {
        interruption::pendingStatus.store(status);
        // The run ends the process itself when the hold ends; meanwhile
        // the system must not end it (it would on return for a closing
        // console).
        while (interruption::holds.load() > 0)
            ::Sleep(10);
        return TRUE;
    }
    interruption::endInterrupted(status);
}

}  // namespace

namespace interruption {

void endInterrupted(int status)
{
    for (Slot& slot : temporaries)
        if (slot.used.load())
            ::DeleteFileW(systemPath(slot.path).c_str());
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), messages::kInterrupted, sizeof messages::kInterrupted - 1, &written,
                nullptr);
    ::ExitProcess(static_cast<UINT>(status));
}

}  // namespace interruption

InterruptibleRun::InterruptibleRun()
{
    ::SetConsoleCtrlHandler(onInterruption, TRUE);
}

InterruptibleRun::~InterruptibleRun()
{
    ::SetConsoleCtrlHandler(onInterruption, FALSE);
}

}  // namespace tt
