// The zone mark is the file's alternate data stream "Zone.Identifier",
// written by browsers and by the unpackers that carry the mark over to
// the files of a downloaded archive; network drives are told by
// GetDriveTypeW. Administrators may let HTML Help open files from less
// trusted zones with its ItssRestrictions key.
#include "platform/file_origin.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace tt {

namespace {

// A mark is a few lines; more is not one.
constexpr DWORD kLargestZoneIdentifier = 64 * 1024;

std::optional<std::string> zoneIdentifierOf(const std::string& file)
{
    const HANDLE stream = ::CreateFileW(systemPath(file + ":Zone.Identifier").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string text(kLargestZoneIdentifier, '\0');
    DWORD read = 0;
    const bool ok = ::ReadFile(stream, text.data(), kLargestZoneIdentifier, &read, nullptr) != 0;
    ::CloseHandle(stream);
    if (!ok)
        return std::nullopt;
    text.resize(read);
    return text;
}

// The root of the drive that holds `file` ("C:\"), empty when the path
// names none.
std::wstring driveRootOf(const std::wstring& file)
{
    const std::wstring full = systemFullPath(file);
    if (full.size() >= 3 && full[1] == L':' && (full[2] == L'\\' || full[2] == L'/'))
        return full.substr(0, 2) + L"\\";
    return {};
}

}  // namespace

FileOrigin fileOriginOf(const std::string& path)
{
    FileOrigin origin;
    origin.zoneIdentifier = zoneIdentifierOf(path);
    const std::wstring root = driveRootOf(toWide(path));
    origin.onNetwork = isNetworkPath(path) || (!root.empty() && ::GetDriveTypeW(root.c_str()) == DRIVE_REMOTE);
    return origin;
}

std::optional<int> helpEngineMaxAllowedZone()
{
    DWORD zone = 0;
    DWORD size = sizeof zone;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\HTMLHelp\\1.x\\ItssRestrictions", L"MaxAllowedZone",
                       RRF_RT_REG_DWORD, nullptr, &zone, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<int>(zone);
}

}  // namespace tt
