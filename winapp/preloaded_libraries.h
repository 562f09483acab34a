#pragma once
// System libraries that the system's own libraries load late, by a path of
// their own, loaded here first from the system folder so that they are
// found already loaded. Wine 8.0's theme engine draws the themed buttons
// with msimg32.dll and looks for it, when it first draws, by the search
// path the program started with (the program's folder first), whatever
// SetDefaultDllDirectories said since. Held while the window lives.
#include <windows.h>

#include <vector>

namespace tt::win {

class PreloadedLibraries {
public:
    PreloadedLibraries();
    ~PreloadedLibraries();
    PreloadedLibraries(const PreloadedLibraries&) = delete;
    PreloadedLibraries& operator=(const PreloadedLibraries&) = delete;

private:
    std::vector<HMODULE> libraries_;
};

}  // namespace tt::win
