#pragma once
// A window docked into another program's window must share that window's
// DPI awareness: Windows refuses SetParent between windows of different
// awareness, and scales a child as its parent. Vestrano, a program of
// before Windows Vista, is unaware of DPI; this program declares itself
// aware per monitor. So when the command line asks for docking into a
// window that exists, the thread that makes our window takes that window's
// awareness first, and our window is made with it.
#include <string>
#include <vector>

namespace tt::win {

// `parameters`: the command line without the program name (Windows-1252).
void matchDpiAwarenessOfDockingParent(const std::vector<std::string>& parameters);

}  // namespace tt::win
