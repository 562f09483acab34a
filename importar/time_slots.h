#pragma once
// Where a SOLUC entry falls in the week, as GEPA writes it: its day, by
// number or by letter as the sessions file names the days, and the code
// of its time slot in DIASHORAST (empty when DIASHORAST has none).
#include "importar/first_record_lookup.h"

#include <string_view>

namespace tt {

class TimeSlots {
public:
    TimeSlots(Table& tramos, bool daysByLetter);
    // Vestrano's day as GEPA writes it.
    std::string_view gepaDay(std::string_view dia) const;
    // The slot code of the first DIASHORAST record of that day, as GEPA
    // writes it, and hour.
    std::string_view slotCode(std::string_view gepaDay, std::string_view hora);

private:
    bool byLetter_;
    FirstRecordLookup slots_;
    LookupKey key_;
};

}  // namespace tt
