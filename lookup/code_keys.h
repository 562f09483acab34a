#pragma once
// The sort keys of the codes of a file's lines, made in one go: a code
// list fed from those lines can be given them made on another thread,
// while the thread that fills the list does other work. Each key is the
// one LocaleComparison::sortKeyView gives the code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locale_comparison.h"

namespace tt {

// The code of line `line`, which may be put together in `scratch`; nothing
// for a line without one.
using LineCode = std::function<std::optional<std::string_view>(std::size_t line, std::string& scratch)>;

class CodeKeys {
public:
    CodeKeys() = default;
    // The keys of the codes of lines [0, lines), as `comparison` makes
    // them (one of the calling thread's own).
    static CodeKeys make(std::size_t lines, const LineCode& codeOf, const LocaleComparison& comparison);

    // The key of the code of the line; nothing for a line without one, or
    // past the lines the keys were made for.
    std::optional<std::string_view> of(std::size_t line) const
    {
        if (line >= places_.size() || places_[line].length == kNone)
            return std::nullopt;
        return std::string_view(bytes_.data() + places_[line].start, places_[line].length);
    }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    struct Place {
        std::size_t start;
        std::uint32_t length;
    };
    std::string bytes_;  // every key, one after another
    std::vector<Place> places_;
};

}  // namespace tt
