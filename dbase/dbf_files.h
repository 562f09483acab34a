#pragma once
// The files of a dBase table as other code meets them: NAME.DBF, its index
// NAME.MDX, and the record count that the header at the start of the file
// holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

// Whether a file name is a dBase table's (.DBF in any letter case).
bool isTableFileName(std::string_view name);

// The table's name in its file's name: PROFT for PROFT.DBF.
std::string tableNameOf(const std::string& tableFile);

// The index file of a table file: PROFT.MDX for PROFT.DBF.
std::string indexFileOf(const std::string& tableFile);

// How many bytes at the start of a table file hold its record count, which
// is in the same place at every dBase level.
inline constexpr std::size_t kRecordCountEnd = 8;

// The record count in the first bytes of a table file; nothing when they
// are fewer than kRecordCountEnd.
std::optional<std::uint32_t> recordCountIn(std::string_view fileStart);

// The record count in the header of the table file at `path`; nothing when
// the file cannot be read or is shorter than the start of a header.
std::optional<std::uint32_t> headerRecordCountOf(const std::string& path);

}  // namespace tt
