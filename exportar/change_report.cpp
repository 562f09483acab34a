#include "exportar/change_report.h"

#include <algorithm>
#include <string_view>

namespace tt {

namespace {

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

// The tables whose loss tells of another school, in the order the warning
// names them, with what their records are.
struct Watched {
    std::string_view table, what, one, many;
};
constexpr Watched kWatched[] = {
    {"PROFT", "los profesores", "profesor", "profesores"},
    {"GRUPOST", "los grupos", "grupo", "grupos"},
    {"ASIGNOMT", "las asignaturas", "asignatura", "asignaturas"},
};

// "a", "a y b", "a, b y c".
std::string joinedList(const std::vector<std::string>& items)
{
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += i + 1 == items.size() ? " y " : ", ";
        joined += items[i];
    }
    return joined;
}

bool mostlyGone(const TableChanges& table)
{
    return table.before > 0 && table.kept * 2 < table.before;
}

void reportWrongSchool(RunReport& report, const std::vector<TableChanges>& tables, const ChangedSet& set)
{
    std::vector<std::string> whats, figures;
    for (const Watched& watched : kWatched) {
        const auto found = std::find_if(tables.begin(), tables.end(),
                                        [&](const TableChanges& table) { return table.table == watched.table; });
        if (found == tables.end() || !mostlyGone(*found))
            continue;
        whats.emplace_back(watched.what);
        figures.push_back(std::to_string(found->kept) + " de " +
                          countOf(found->before, watched.one, watched.many) + " (" + std::string(watched.table) +
                          ")");
    }
    if (whats.empty())
        return;
    std::string text = set.written ? "Quedan menos de la mitad de " + joinedList(whats) +
                                         " que hab\xED" "a en la carpeta de trabajo"
                                   : "Exportar dejar\xED" "a menos de la mitad de " + joinedList(whats) +
                                         " que hay en la carpeta de trabajo";
    text += ": \xBF" "es el centro correcto?";
    std::string detail = (set.written ? "siguen en ella: " : "seguir\xED" "an en ella: ") + joinedList(figures) +
                         "; revise la carpeta de GEPA elegida";
    if (!set.written)
        detail += " antes de exportar";
    else if (!set.backupName.empty())
        detail += "; las tablas anteriores quedan en la copia " + set.backupName;
    report.add({true, std::move(text), std::move(detail)});
}

// "PROFT: 1 registro nuevo, 2 quitados y 1 cambiado respecto de la tabla
// anterior", detailed by the first codes of each kind.
void reportTable(RunReport& report, const TableChanges& table)
{
    if (!table.any())
        return;
    struct Kind {
        const CodeSample& codes;
        std::string_view one, many;
    };
    const Kind kinds[] = {
        {table.added, "nuevo", "nuevos"},
        {table.removed, "quitado", "quitados"},
        {table.changed, "cambiado", "cambiados"},
    };
    std::vector<std::string> counts, codes;
    for (const Kind& kind : kinds) {
        if (kind.codes.count() == 0)
            continue;
        const std::string one(kind.one), many(kind.many);
        counts.push_back(counts.empty() ? countOf(kind.codes.count(), "registro " + one, "registros " + many)
                                        : countOf(kind.codes.count(), one, many));
        codes.push_back(many + ": " + kind.codes.firstFew());
    }
    std::string detail;
    for (const std::string& part : codes)
        detail += (detail.empty() ? "" : "; ") + part;
    report.add({false, table.table + ": " + joinedList(counts) + " respecto de la tabla anterior", detail});
}

}  // namespace

std::optional<ComparedFields> comparedFieldsOf(const std::string& table, const std::vector<FieldDef>& fields)
{
    const auto* const found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                           [&](const KeyOf& key) { return key.table == table; });
    if (found == std::end(kKeys))
        return std::nullopt;
    ComparedFields compared{found->key, {}};
    for (const FieldDef& field : fields)
        compared.values.push_back(field.name);
    return compared;
}

void reportChanges(RunReport& report, const std::vector<TableChanges>& tables, const ChangedSet& set)
{
    reportWrongSchool(report, tables, set);
    for (const TableChanges& table : tables)
        reportTable(report, table);
}

}  // namespace tt
