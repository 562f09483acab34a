#include "dbase/dbf_files.h"

#include <algorithm>
#include <cstdio>

#include "dbase/byte_order.h"
#include "platform/file_open.h"

namespace tt {

bool isTableFileName(std::string_view name)
{
    constexpr std::string_view kExtension = ".DBF";
    if (name.size() <= kExtension.size())
        return false;
    name.remove_prefix(name.size() - kExtension.size());
    return std::equal(name.begin(), name.end(), kExtension.begin(), [](char a, char b) {
        return (a >= 'a' && a <= 'z' ? a - 32 : a) == b;
    });
}

std::string tableNameOf(const std::string& tableFile)
{
    return tableFile.substr(0, tableFile.size() - 4);
}

std::string indexFileOf(const std::string& tableFile)
{
    const std::size_t dot = tableFile.rfind('.');
    return tableFile.substr(0, dot) + ".MDX";
}

std::optional<std::uint32_t> recordCountIn(std::string_view fileStart)
{
    if (fileStart.size() < kRecordCountEnd)
        return std::nullopt;
    return readLittle32(fileStart.data() + 4);
}

std::optional<std::uint32_t> headerRecordCountOf(const std::string& path)
{
    const OpenFile file = openForReading(path);
    char header[kRecordCountEnd] = {};
    if (!file)
        return std::nullopt;
    const std::size_t got = std::fread(header, 1, sizeof header, file.get());
    return recordCountIn({header, got});
}

}  // namespace tt
