// The full form of a long path is the system's own (GetFullPathNameW), so
// that the "\\?\" form names the file that the short form would name.
#include "platform/long_paths.h"
#include "platform/wide_text.h"

#include <windows.h>

namespace tt {

std::wstring systemFullPath(std::wstring_view path)
{
    const std::wstring given(path);
    std::wstring full(given.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return {};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);  // the size it needs, its end included
    }
}

std::wstring systemPath(std::wstring_view path) { return longPathForm<wchar_t>(path, systemFullPath); }

std::wstring systemPath(std::string_view cp1252Path) { return systemPath(std::wstring_view(toWide(cp1252Path))); }

}  // namespace tt
