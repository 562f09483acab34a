#include "platform/program_folder.h"

#include "platform/wide_text.h"

#include <windows.h>

namespace tt {

std::wstring programFolderUtf16()
{
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
        if (length < file.size()) {
            file.resize(length);
            break;
        }
        file.resize(file.size() * 2);
    }
    const std::size_t separator = file.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : file.substr(0, separator);
}

std::string programFolder() { return fromWide(programFolderUtf16()); }

}  // namespace tt
