#include "form/help_file_check.h"

#include "form/ini_file_writer.h"
#include "form/messages.h"

namespace tt::form {

namespace {

// The text of a stream written as UTF-16 (little-endian, with its mark)
// with its ASCII characters as bytes; other text as it is.
std::string asBytes(std::string_view text)
{
    if (text.substr(0, 2) != "\xFF\xFE")
        return std::string(text);
    std::string bytes;
    for (std::size_t i = 2; i + 1 < text.size(); i += 2)
        bytes += text[i + 1] == '\0' ? text[i] : '?';
    return bytes;
}

}  // namespace

std::optional<int> zoneIdOf(std::string_view zoneIdentifier)
{
    const std::optional<std::string> value = iniValue(asBytes(zoneIdentifier), "ZoneTransfer", "ZoneId");
    if (!value || value->empty())
        return std::nullopt;
    // Read as the system reads a number of a settings file: its leading digits.
    int zone = 0;
    std::size_t digits = 0;
    for (; digits < value->size() && digits < 9 && (*value)[digits] >= '0' && (*value)[digits] <= '9'; ++digits)
        zone = zone * 10 + ((*value)[digits] - '0');
    if (digits == 0)
        return std::nullopt;
    return zone;
}

bool isDownloadedZone(int zone) { return zone == 3 || zone == 4; }

namespace {

constexpr int kIntranetZone = 1;

}  // namespace

std::optional<std::string> helpFileObstacle(const std::string& helpPath, const FileOrigin& origin,
                                            std::optional<int> maxAllowedZone)
{
    const int allowed = maxAllowedZone.value_or(0);
    if (origin.onNetwork && allowed < kIntranetZone)
        return messages::helpOnNetwork(helpPath);
    const std::optional<int> zone = origin.zoneIdentifier ? zoneIdOf(*origin.zoneIdentifier) : std::nullopt;
    if (zone && isDownloadedZone(*zone) && allowed < *zone)
        return messages::helpDownloaded(helpPath);
    return std::nullopt;
}

}  // namespace tt::form
