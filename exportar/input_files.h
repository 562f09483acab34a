#pragma once
// Input files and output tables as every builder handles them.
#include "exportar/builder_context.h"
#include "gepa/gepa_files.h"
#include "gepa/line_reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

// The path of the file in `folder` (the chosen one), found regardless of
// letter case; nothing when it is missing.
std::optional<std::string> findInput(const std::string& folder, const GepaFile& file);

// The same for a file the builder needs. When it is missing: shows
// `missingMessage`, sets the run status to -1 and answers nothing, so that
// the builder returns with its old table untouched.
std::optional<std::string> findRequiredInput(BuilderContext& ctx, const GepaFile& file,
                                             const std::string& missingMessage);

// The lines of the file at `path`, read by `read` (text-file or list
// reading); a file saved as UTF-8 or UTF-16 is told in the run's report
// under the file's upper-case name, as the messages name it.
TextLines readInput(BuilderContext& ctx, const std::string& path, const GepaFile& file,
                    TextLines (*read)(const std::string&));

// Starts the table that the builder writes, noting first how many records
// the table it replaces holds.
std::unique_ptr<NewTable> startTable(BuilderContext& ctx, const std::string& name,
                                     const std::vector<FieldDef>& fields);

// Lines of the file dropped because their code was already in `table`,
// told as a warning.
void reportRepeatedCodes(BuilderContext& ctx, std::string_view table, const GepaFile& file,
                         const CodeSample& repeated);

// Puts a finished table in place of the old one and records it for the
// run's summary; a table left empty where the old one had records is
// told as a warning.
void commitTable(BuilderContext& ctx, NewTable& built);

}  // namespace tt
