#pragma once
// The detail lines of GEPA_HORARIO.TXT made from SOLUC entries: the codes
// in which GEPA and Vestrano differ resolved through the working tables,
// and the codes those tables do not hold noted for the report.
#include "importar/entry_batch.h"
#include "importar/first_record_lookup.h"
#include "importar/tramos.h"
#include "run/run_report.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tt {

// The codes of SOLUC entries that the working tables do not hold: they go
// to GEPA as they stand, or cut, and may belong to another school.
struct UnknownCodes {
    CodeSample teachers, subjects, groups, rooms;

    // Those of the entries after these, noted apart.
    void append(const UnknownCodes& later);
    void report(RunReport& report) const;
};

// The working tables a detail line is resolved through, each open.
struct LookupTables {
    Table& profesores;
    Table& tramos;
    Table& grupos;
    Table& aulas;
    Table& asignaturas;
};

// The lookups of the detail lines, built once, one table after another in
// this order (a table that cannot be read is told as it always was).
struct DetailLookups {
    DetailLookups(const LookupTables& tables, bool daysByLetter);

    bool teachersKnown;  // a PROFT without ABREV knows no teacher
    FirstRecordLookup teachers;
    Tramos tramos;
    FirstRecordLookup groups, rooms, tasks;
};

// Bytes made a line at a time, the buffer kept from one run of lines to
// the next.
class LineBuffer {
public:
    void clear() { used_ = 0; }
    // Room for a line of this many bytes after those made so far.
    char* room(std::size_t size)
    {
        if (used_ + size > bytes_.size())
            bytes_.resize(std::max(bytes_.size() * 2, used_ + size));
        return bytes_.data() + used_;
    }
    void grow(std::size_t size) { used_ += size; }
    std::string_view bytes() const { return std::string_view(bytes_.data(), used_); }

private:
    std::string bytes_;
    std::size_t used_ = 0;
};

// What making the lines of a run of entries gives: the lines and the
// codes they name that the tables do not hold.
struct MadeLines {
    LineBuffer lines;
    UnknownCodes unknown;

    // Empty for the next run of entries; the lines' buffer stays.
    void clear()
    {
        lines.clear();
        unknown = UnknownCodes();
    }
};

// Makes the lines of entries. The lookups, built by one thread, are only
// read from then on and serve every maker at once; each thread that makes
// lines has its own maker, which remembers the tramos it has found.
class DetailLineMaker {
public:
    explicit DetailLineMaker(const DetailLookups& lookups) : lookups_(lookups), tramos_(lookups.tramos) {}
    // Appends the line of every entry, each followed by CR LF, and notes
    // its unknown codes.
    void append(const EntryBatch& entries, MadeLines& made);

private:
    const DetailLookups& lookups_;
    RememberedTramos tramos_;
};

}  // namespace tt
