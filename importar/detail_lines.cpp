#include "importar/detail_lines.h"

#include "gepa/horario_lines.h"
#include "importar/messages.h"
#include "lookup/look_ahead.h"

#include <utility>

namespace tt {

void UnknownCodes::append(const UnknownCodes& later)
{
    teachers.append(later.teachers);
    subjects.append(later.subjects);
    groups.append(later.groups);
    rooms.append(later.rooms);
}

void UnknownCodes::report(RunReport& report) const
{
    const std::pair<const CodeSample*, RunReport::CodesLine> kinds[] = {
        {&teachers, messages::kUnknownTeachers},
        {&subjects, messages::kUnknownSubjects},
        {&groups, messages::kUnknownGroups},
        {&rooms, messages::kUnknownRooms},
    };
    for (const auto& [codes, line] : kinds)
        report.addCodes(true, *codes, line);
}

namespace {

// The found record's short code, even when empty; else the first four
// characters of the value.
std::string_view shortCode(const std::string_view* found, std::string_view value)
{
    if (found)
        return *found;
    return value.substr(0, 4);
}

// PROFT only serves to tell unknown teachers; a PROFT without ABREV knows none.
FirstRecordLookup teacherLookup(Table& profesores)
{
    if (!profesores.hasField("ABREV"))
        return FirstRecordLookup();
    return FirstRecordLookup(profesores, {"ABREV"}, "ABREV");
}

}  // namespace

DetailLookups::DetailLookups(const LookupTables& tables, bool daysByLetter)
    : teachersKnown(tables.profesores.hasField("ABREV")),
      teachers(teacherLookup(tables.profesores)),
      tramos(tables.tramos, daysByLetter),
      groups(tables.grupos, {"ABREV"}, "ABREVCORTA"),
      rooms(tables.aulas, {"ABREV"}, "ABREVCORTA"),
      tasks(tables.asignaturas, {"COD"}, "CODTAREA")
{
}

void DetailLineMaker::append(const EntryBatch& entries, MadeLines& made)
{
    LineBuffer& lines = made.lines;
    UnknownCodes& unknown = made.unknown;
    static constexpr std::string_view kDefaultTask = "LEC";  // kept on purpose: a known task without code stays blank

    // Every entry looks up three or four large indexes at random: the
    // entries a few ahead are asked for meanwhile.
    const auto askAhead = [this, &entries](std::size_t ahead) {
        const EntryBatch::Texts& texts = entries[ahead];
        lookups_.tasks.prefetch(texts[EntryBatch::Tarea]);
        lookups_.groups.prefetch(texts[EntryBatch::Grupo]);
        lookups_.rooms.prefetch(texts[EntryBatch::Aula]);
        if (lookups_.teachersKnown)
            lookups_.teachers.prefetch(texts[EntryBatch::Prof]);
        if (texts[EntryBatch::Asig] != texts[EntryBatch::Tarea])
            lookups_.tasks.prefetch(texts[EntryBatch::Asig]);
    };
    walkLookingAhead(entries.size(), askAhead, [&](std::size_t i) {
        const EntryBatch::Texts& texts = entries[i];
        const std::string_view day = tramos_.gepaDay(texts[EntryBatch::Dia]);
        const std::string_view tramo = tramos_.tramo(day, texts[EntryBatch::Hora]);
        const std::string_view prof = texts[EntryBatch::Prof], grupo = texts[EntryBatch::Grupo],
                               tarea = texts[EntryBatch::Tarea], asig = texts[EntryBatch::Asig],
                               aula = texts[EntryBatch::Aula];
        const std::string_view* task = lookups_.tasks.find(tarea);
        const std::string_view* group = lookups_.groups.find(grupo);
        const std::string_view* room = lookups_.rooms.find(aula);
        if (lookups_.teachersKnown && !lookups_.teachers.find(prof))
            unknown.teachers.add(prof);
        // A task that is also the subject, as it often is, is looked up once.
        if (!(asig == tarea ? task : lookups_.tasks.find(asig)))
            unknown.subjects.add(asig);
        if (!group)
            unknown.groups.add(grupo);
        if (!room)
            unknown.rooms.add(aula);

        const HorarioEntry entry{tramo, day,  prof, shortCode(group, grupo), task ? *task : kDefaultTask,
                                 asig,  shortCode(room, aula)};
        const std::size_t length = horarioDetailLength(entry) + 2;
        char* end = writeHorarioDetail(lines.room(length), entry);
        end[0] = '\r';
        end[1] = '\n';
        lines.grow(length);
    });
}

}  // namespace tt
