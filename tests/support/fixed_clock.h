#pragma once
// A clock fixed at 11 December 2024, 08:30, for the timetable's header
// (the tests of importar that need other times give them: importar_run_test).
#include "importar/importar_run.h"

namespace tt::testing {

class FixedClock : public Clock {
public:
    std::tm localNow() const override
    {
        std::tm at{};
        at.tm_year = 124;
        at.tm_mon = 11;
        at.tm_mday = 11;
        at.tm_hour = 8;
        at.tm_min = 30;
        return at;
    }
};

}  // namespace tt::testing
