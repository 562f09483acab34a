/*
 * Holds the steps every builder takes in the same order: find the input, read it, start the table,
 * fill it, commit it. startTable leaves the old record count and the comparison fields in the
 * context's maps. commitTable reads them back to compare the new table with the old one and to
 * warn when a table is emptied. commitTable then appends to state.written, where runBuilders adds
 * the build time. readInput takes the lines the read-ahead already holds for the same path and
 * reader, or reads the file on the spot.
 */
#include "exportar/input_files.h"

#include "exportar/change_report.h"
#include "platform/paths.h"
#include "text/error.h"
#include "exportar/messages.h"
#include "run/messages.h"

namespace tt {

std::optional<std::string> findInput(const std::string& folder, const GepaFile& file)
{
    return findFile(folder, std::string(file.name));
}

std::optional<std::string> findRequiredInput(BuilderContext& ctx, const GepaFile& file,
                                             const std::string& missingMessage)
{
    auto path = findInput(ctx.folder, file);
    if (!path) {
        ctx.ui.showMessage(missingMessage);
        // The status is set but nothing is thrown. The run goes on to the later builders.
        ctx.state.estadoProceso = -1;
    }
    return path;
}

TextLines readInput(BuilderContext& ctx, const std::string& path, const GepaFile& file,
                    TextLines (*read)(const std::string&))
{
    // When no pending read matches this path and reader, take reads the file now on this core.
    TextLines lines = ctx.readAhead.take(path, read);
    reportTextSource(ctx.state.report, file.upperName, lines.source());
    return lines;
}

std::unique_ptr<NewTable> startTable(BuilderContext& ctx, const std::string& name,
                                     const std::vector<FieldDef>& fields)
{
    // Asked before the build locks the old table.
    if (const auto records = ctx.store.storedRecordCount(name))
        ctx.recordsBefore[name] = *records;
    // Only the tables in kKeys get an entry. For the others, no change is ever reported.
    if (auto compared = comparedFieldsOf(name, fields))
        ctx.compared[name] = std::move(*compared);
    return ctx.store.buildTable(name, fields);
}

namespace {

// What the finished table changes in the one it replaces, read while the
// build still holds the old one; nothing when there was none or it cannot
// be read as a table with the key.
void compareWithReplaced(BuilderContext& ctx, NewTable& built)
{
    const std::string& name = built.table().name();
    const auto compared = ctx.compared.find(name);
    if (compared == ctx.compared.end())
        return;
    TableChanges changes;
    try {
        // Here before and kept are both the new record count, with nothing added, removed or
        // changed, so neither mostlyGone nor reportTable says anything.
        if (built.replacesSameTable()) {
            changes.before = changes.kept = built.table().recordCount();
        } else {
            const std::unique_ptr<Table> replaced = built.replacedTable();
            if (!replaced)
                return;
            changes = compareTables(*replaced, built.table(), compared->second);
        }
    } catch (const Error&) {
        return;  // an old table that is not one, or lacks its key: nothing to compare with
    }
    changes.table = name;
    ctx.changes.push_back(std::move(changes));
}

}  // namespace

void reportRepeatedCodes(BuilderContext& ctx, std::string_view table, const GepaFile& file,
                         const CodeSample& repeated)
{
    const std::string text = messages::repeatedCodesText(file.upperName);
    // Flagged true, so the dropped codes appear as a warning with their sample.
    ctx.state.report.addCodes(true, repeated, messages::repeatedCodes(table, text));
}

void commitTable(BuilderContext& ctx, NewTable& built)
{
    const std::string& name = built.table().name();
    const std::size_t records = built.table().recordCount();
    // The comparison must come before commit, while the build still holds the old table it reads.
    compareWithReplaced(ctx, built);
    built.commit();
    // Pushed only after a successful commit, so runBuilders sees the list grow and times this
    // table.
    ctx.state.written.push_back({name, records});
    const auto before = ctx.recordsBefore.find(name);
    // A warning only when an old count was stored and was above zero. For example, before 12 and
    // now 0 warns, while before 0 and now 0 does not.
    if (records == 0 && before != ctx.recordsBefore.end() && before->second > 0)
        ctx.state.report.add({true,
                              messages::tableLeftEmpty(name, countOf(before->second, messages::kRecord,
                                                                     messages::kRecords)),
                              messages::kNoDataLines});
}

}  // namespace tt
