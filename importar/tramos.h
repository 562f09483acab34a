#pragma once
// Where a SOLUC entry falls in the week, as GEPA writes it: its day, by
// number or by letter as the sessions file names the days, and the code
// (CODDIHO) of its tramo, the day and hour slot of DIASHORAST that holds it
// (empty when DIASHORAST has none).
#include "importar/first_record_lookup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tt {

// The tramos of DIASHORAST, read once; read-only from then on, so
// that every thread making lines may ask it at once.
class Tramos {
public:
    Tramos(Table& tramos, bool daysByLetter);
    // Vestrano's day as GEPA writes it.
    std::string_view gepaDay(std::string_view dia) const;
    // The code of the first DIASHORAST record of that day, as GEPA writes
    // it, and hour; the key is built in `key`.
    std::string_view lookUp(std::string_view gepaDay, std::string_view hora, LookupKey& key) const;

private:
    bool byLetter_;
    FirstRecordLookup codes_;
};

// The tramo codes one thread has found, kept for it alone: a SOLUC names a
// few dozen tramos over and over, so the code found for a short day and
// hour is kept under their bytes, and most entries neither build the
// lookup key nor hash it.
class RememberedTramos {
public:
    explicit RememberedTramos(const Tramos& tramos) : tramos_(tramos) {}
    std::string_view gepaDay(std::string_view dia) const { return tramos_.gepaDay(dia); }
    // As Tramos::lookUp.
    std::string_view tramo(std::string_view gepaDay, std::string_view hora);

private:
    struct Remembered {
        std::uint64_t key = 0;  // 0: none (a packed key is never 0)
        std::string_view code;
    };
    static std::optional<std::uint64_t> packed(std::string_view gepaDay, std::string_view hora);

    const Tramos& tramos_;
    LookupKey key_;
    std::array<Remembered, 256> remembered_{};
};

}  // namespace tt
