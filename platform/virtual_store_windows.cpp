// The folders that Windows virtualizes, and the user's VirtualStore, from
// the known-folder API: their places differ between installations and
// languages, and Program Files need not be on drive C.
#include "platform/virtual_store.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/wide_text.h"

namespace tt {

namespace {

// The known folder's path; empty when the system has none.
std::string knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string found;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)))
        found = fromWide(path);
    ::CoTaskMemFree(path);
    return found;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

std::optional<VirtualStore> systemVirtualStore()
{
    const std::string localAppData = knownFolder(FOLDERID_LocalAppData);
    if (localAppData.empty())
        return std::nullopt;
    VirtualStore store;
    store.root = localAppData + "\\VirtualStore";
    for (REFKNOWNFOLDERID id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows}) {
        std::string folder = knownFolder(id);
        if (!folder.empty())
            store.virtualizedFolders.push_back(std::move(folder));
    }
    return store;
}

std::string withLongFolderNames(const std::string& path)
{
    const std::wstring wide = toWide(path);
    std::size_t nameStart = wide.size();
    while (nameStart > 0 && !isSeparator(wide[nameStart - 1]))
        --nameStart;
    if (nameStart == 0)
        return path;
    // The folder, which exists, rather than the file, which may not yet.
    const std::wstring folder = systemPath(std::wstring_view(wide).substr(0, nameStart));
    std::wstring longFolder(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetLongPathNameW(folder.c_str(), longFolder.data(), static_cast<DWORD>(longFolder.size()));
        if (length == 0)
            return path;
        if (length < longFolder.size()) {
            longFolder.resize(length);
            break;
        }
        longFolder.resize(length);
    }
    if (!longFolder.empty() && !isSeparator(longFolder.back()))
        longFolder += L'\\';
    return fromWide(longFolder + wide.substr(nameStart));
}

bool createFolders(const std::string& folder)
{
    for (std::size_t end = folder.find_first_of("\\/", 3);; end = folder.find_first_of("\\/", end + 1)) {
        const std::wstring part = systemPath(std::string_view(folder).substr(0, end));
        if (!::CreateDirectoryW(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            const DWORD attributes = ::GetFileAttributesW(part.c_str());
            // A drive or share root that refuses creation but is there.
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return false;
        }
        if (end == std::string::npos)
            break;
    }
    const DWORD attributes = ::GetFileAttributesW(systemPath(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tt
