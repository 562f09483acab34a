// DIASHORAST, the tramos (day and hour slots): one record per data line,
// then the hours numbered by the sorted list of all start times, one
// numbering shared by all days.
#include "exportar/builders.h"
#include "exportar/input_files.h"
#include "gepa/gepa_files.h"
#include "gepa/line_detail.h"
#include "gepa/line_reading.h"
#include "lookup/code_list.h"
#include "text/error.h"
#include "text/numbers.h"
#include "exportar/messages.h"

namespace tt {

namespace {
const std::vector<FieldDef> kTramosFields = {
    {"DIHO", FieldKind::String, 10},
    {"CODDIHO", FieldKind::String, 10},
    {"DIA", FieldKind::String, 20},
    {"TEXTODIA", FieldKind::String, 20},
    {"HORA", FieldKind::String, 8},
    {"HORADESDE", FieldKind::String, 8},
    {"HORAHASTA", FieldKind::String, 8},
    {"MINUTOS", FieldKind::String, 8},
};

void addTramos(Table& tramos, SortedCodeList& startTimes, const TextLines& lines)
{
    tramos.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CutLine<GepaSesiones> line(lines[i]);
        if (!line.isData())
            continue;
        const std::string_view start = line[GepaSesiones::Start];
        const std::string_view end = line[GepaSesiones::End];
        startTimes.add(start);  // kept on purpose: in text order, so 900 comes after 1000
        // The end time is read first, so a line with both times bad names the end time.
        // Kept on purpose: 40 is taken away whatever the times (0800 to 0855 gives 15).
        const std::int64_t minutes = readingLine(GepaSesiones::kFile.upperName, i, line.text(), [&] {
            const std::int64_t endTime = parseInteger(end);
            return endTime - parseInteger(start) - 40;
        });

        tramos.append();
        tramos.setString("DIA", line[GepaSesiones::Day]);
        tramos.setString("HORA", start);
        tramos.setString("CODDIHO", line[GepaSesiones::Tramo]);
        tramos.setString("HORADESDE", start);
        tramos.setString("HORAHASTA", end);
        tramos.setString("MINUTOS", formatInteger(minutes));
        tramos.post();
    }
}

void numberHours(Table& tramos, const SortedCodeList& startTimes)
{
    for (tramos.first(); !tramos.atEnd(); tramos.next()) {
        const auto position = startTimes.find(tramos.getString("HORADESDE"));
        if (!position)
            throw Error(messages::hourNotListed(tramos.getString("HORADESDE")));
        tramos.edit();
        tramos.setString("HORA", formatInteger(static_cast<std::int64_t>(*position) + 1));
        tramos.setString("DIHO", tramos.getString("DIA") + tramos.getString("HORA"));
        tramos.post();
    }
}
}  // namespace

void ConvertirTramos(BuilderContext& ctx)
{
    // Kept on purpose: the message calls the sessions file "archivo de grupos".
    const auto path = findRequiredInput(ctx, GepaSesiones::kFile, messages::kNoSessionsFile);
    if (!path)
        return;
    const auto lines = readInput(ctx, *path, GepaSesiones::kFile, readListLines);

    auto built = startTable(ctx, "DIASHORAST", kTramosFields);
    SortedCodeList startTimes;
    addTramos(built->table(), startTimes, lines);
    numberHours(built->table(), startTimes);
    commitTable(ctx, *built);
}

}  // namespace tt
