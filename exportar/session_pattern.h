#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tt {

// The session pattern of ASIGT.SESIONES for hours h (h >= 1) with whole
// part w: the number w - 13 when w is 14 or more, then min(w, 13) times
// "1", then "\xBD" (one half) when h has a fraction. The whole part is
// taken at any size, written in full (the table store keeps what fits).
std::string sessionPattern(double hours);

// The patterns of the last few different hours asked for: a school has
// few different hours, and a walk over its assignments meets them again
// and again, so each pattern is made once.
class SessionPatterns {
public:
    // The view stays valid until kKept other hours have been asked for.
    std::string_view of(double hours);

private:
    static constexpr std::size_t kKept = 16;
    std::array<double, kKept> hours_{};
    std::array<std::string, kKept> patterns_;
    std::size_t kept_ = 0;  // how many places are filled
    std::size_t next_ = 0;  // the place the next new pattern takes
};

}  // namespace tt
