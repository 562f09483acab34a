/*
 * Turns the per-table differences gathered during a build into lines of the run's report.
 * comparedFieldsOf gives startTable, for each of the six tables in kKeys, the key fields to match
 * records by and every field of the new layout as a value to compare. compareWithReplaced then
 * uses these to build the TableChanges that reportChanges reads once every builder has run.
 * reportChanges first adds at most one combined warning for the watched tables that kept fewer
 * than half their records. It then adds one note per table that changed.
 */
#include "exportar/change_report.h"
#include "exportar/messages.h"

#include <algorithm>
#include <string_view>

namespace tt {

namespace {

// Pairs a table name with the fields that identify its records. The name views string literals, so
// it outlives every use.
struct KeyOf {
    std::string_view table;
    // cppcheck-suppress unusedStructMember ; read through the iterator of comparedFieldsOf
    std::vector<std::string> key;
};

// The fields by which Vestrano and importar find a record of each table:
// the slots by day and hour, the assignments by subject and group.
const KeyOf kKeys[] = {
    {"ASIGNOMT", {"COD"}},
    {"PROFT", {"ABREV"}},
    {"AULAT", {"ABREV"}},
    {"GRUPOST", {"ABREV"}},
    {"ASIGT", {"CASIG", "CGRUP"}},
    {"DIASHORAST", {"DIHO"}},
};

// "a", "a y b", "a, b y c".
std::string joinedList(const std::vector<std::string>& items)
{
    std::string joined;
    // Each joint asks listSeparator for its position and the item count, so the last joint can
    // differ from the earlier ones. With three items, i = 1 and i = 2 each call listSeparator(i,
    // 3).
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += messages::listSeparator(i, items.size());
        joined += items[i];
    }
    return joined;
}

bool mostlyGone(const TableChanges& table)
{
    // Fewer than half the old records kept. For example, before 10 and kept 4 gives 8 < 10, which
    // is true, while kept 5 gives 10 < 10, which is false. A table that had no records never
    // counts.
    return table.before > 0 && table.kept * 2 < table.before;
}

void reportWrongSchool(RunReport& report, const std::vector<TableChanges>& tables, const ChangedSet& set)
{
    std::vector<std::string> whats, figures;
    // Walks the watched tables in the order of messages::kWatchedTables, not the build order. A
    // watched table with no TableChanges entry, because it had no old table or could not be
    // compared, is skipped.
    for (const messages::WatchedTable& watched : messages::kWatchedTables) {
        const auto found = std::find_if(tables.begin(), tables.end(),
                                        [&](const TableChanges& table) { return table.table == watched.table; });
        if (found == tables.end() || !mostlyGone(*found))
            continue;
        whats.emplace_back(watched.what);
        figures.push_back(messages::keptOf(found->kept, countOf(found->before, watched.one, watched.many),
                                           watched.table));
    }
    if (whats.empty())
        return;
    // The restore link is offered only when the tables were written and a backup was named. For a
    // check run, written is false, so there is never a link.
    const bool undone = set.written && !set.backupName.empty();
    // All affected tables share one warning line, flagged true, whose title lists their names and
    // whose detail lists each kept-of-before figure.
    report.add({true, messages::fewerThanHalfLeft(set.written, joinedList(whats)),
                messages::fewerThanHalfDetail(set.written, joinedList(figures), set.backupName),
                undone ? ReportLine::BackupLink::RestoreUndoes : ReportLine::BackupLink::None});
}

// "PROFT: 1 registro nuevo, 2 quitados y 1 cambiado respecto de la tabla
// anterior", detailed by the first codes of each kind.
void reportTable(RunReport& report, const TableChanges& table)
{
    // A table with no added, removed or changed record gets no note.
    if (!table.any())
        return;
    struct Kind {
        // This refers to a sample inside `table`, which lives for the whole call.
        const CodeSample& codes;
        messages::ChangeWords words;
    };
    const Kind kinds[] = {
        {table.added, messages::kAdded},
        {table.removed, messages::kRemoved},
        {table.changed, messages::kChanged},
    };
    std::vector<std::string> counts, codes;
    for (const Kind& kind : kinds) {
        if (kind.codes.count() == 0)
            continue;
        const std::string one(kind.words.one), many(kind.words.many);
        // Only the first kind that has records carries the record word, so the later counts read
        // as its continuation. For example, 1 added and 2 removed give the record word before the
        // first count only.
        counts.push_back(counts.empty() ? countOf(kind.codes.count(), messages::kRecordWord + one,
                                                  messages::kRecordsWord + many)
                                        : countOf(kind.codes.count(), one, many));
        // Each kind's detail is its plural word and its first codes. The parts are joined with ";
        // " below.
        codes.push_back(many + ": " + kind.codes.firstFew());
    }
    std::string detail;
    for (const std::string& part : codes)
        detail += (detail.empty() ? "" : "; ") + part;
    // Flagged false: a plain note, not a warning.
    report.add({false, messages::changesOfTable(table.table, joinedList(counts)), detail});
}

}  // namespace

std::optional<ComparedFields> comparedFieldsOf(const std::string& table, const std::vector<FieldDef>& fields)
{
    // A linear search over the six entries of kKeys. Any other table gives nullopt, so startTable
    // stores no comparison for it.
    const auto* const found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                           [&](const KeyOf& key) { return key.table == table; });
    if (found == std::end(kKeys))
        return std::nullopt;
    ComparedFields compared{found->key, {}};
    // Values include the key fields themselves, as every field of the new layout is listed.
    for (const FieldDef& field : fields)
        compared.values.push_back(field.name);
    return compared;
}

void reportChanges(RunReport& report, const std::vector<TableChanges>& tables, const ChangedSet& set)
{
    reportWrongSchool(report, tables, set);
    // ctx.changes grows at each commit, so the notes follow build order.
    for (const TableChanges& table : tables)
        reportTable(report, table);
}

}  // namespace tt
