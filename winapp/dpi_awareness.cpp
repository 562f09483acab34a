#include "winapp/dpi_awareness.h"

#include "form/launch_mode.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tt::win {

void matchDpiAwarenessOfDockingParent(const std::vector<std::string>& parameters)
{
    // The same reading of the command line as the window's (FormCreate);
    // what it makes of it is the window's to say.
    const form::LaunchRequest request = form::readLaunchRequest(parameters);
    if (!request.twoParameters)
        return;
    const std::optional<std::uint32_t> handle = form::parseWindowHandle(request.handleText);
    if (!handle)
        return;
    const HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(*handle));
    if (!::IsWindow(parent))
        return;
    if (const DPI_AWARENESS_CONTEXT awareness = ::GetWindowDpiAwarenessContext(parent))
        ::SetThreadDpiAwarenessContext(awareness);
}

}  // namespace tt::win
