#include "importar/entry_batch.h"

#include <algorithm>

namespace tt {

void EntryBatch::addCopy(const Texts& texts)
{
    Texts copied;
    for (std::size_t i = 0; i < Count; ++i)
        copied[i] = copies_.emplace_back(texts[i]);
    entries_.push_back(copied);
}

SolucReader::SolucReader(Table& soluc)
    : soluc_(soluc),
      dia_(soluc, {"DIA"}),
      others_(soluc, {"HORA", "PROF", "CODGRUPO", "TAREA", "ASIG", "AULA"})
{
    soluc_.first();
}

// Whether the entry has no day (0). A day written as dBase writes a plain
// whole number is told by its text; any other spelling is read as a
// number, with the errors that reading gives.
bool SolucReader::hasNoDay(std::string_view dia) const
{
    if (dia == "0")
        return true;
    const bool plainDay = !dia.empty() && dia.size() < 10 && dia[0] != '0' &&
                          std::all_of(dia.begin(), dia.end(), [](char c) { return c >= '0' && c <= '9'; });
    return !plainDay && dia_.getInteger(0) == 0;
}

bool SolucReader::read(EntryBatch& batch, std::size_t capacity)
{
    batch.clear();
    EntryBatch::Texts texts;
    const std::span<std::string_view> day = std::span(texts).first(1), others = std::span(texts).subspan(1);
    for (; batch.size() < capacity && !soluc_.atEnd(); soluc_.next()) {
        // The day first: an entry without day is skipped before its other
        // fields are read, whatever they hold.
        const bool dayStays = dia_.getTexts(day);
        if (hasNoDay(texts[EntryBatch::Dia]))
            continue;
        const bool othersStay = others_.getTexts(others);
        if (dayStays && othersStay)
            batch.add(texts);
        else
            batch.addCopy(texts);
    }
    return batch.size() > 0;
}

}  // namespace tt
