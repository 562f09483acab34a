#include "importar/time_slots.h"

namespace tt {

TimeSlots::TimeSlots(Table& tramos, bool daysByLetter)
    : byLetter_(daysByLetter), slots_(tramos, {"DIA", "HORA"}, "CODDIHO")
{
}

std::string_view TimeSlots::gepaDay(std::string_view dia) const
{
    static constexpr std::string_view kLetters[] = {"L", "M", "X", "J", "V", "S", "D"};
    if (byLetter_ && dia.size() == 1 && dia[0] >= '1' && dia[0] <= '7')
        return kLetters[dia[0] - '1'];
    return dia;
}

std::string_view TimeSlots::slotCode(std::string_view gepaDay, std::string_view hora)
{
    const std::string* found = slots_.find(key_.of({gepaDay, hora}));
    return found ? std::string_view(*found) : std::string_view();
}

}  // namespace tt
