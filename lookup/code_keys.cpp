#include "lookup/code_keys.h"

namespace tt {

CodeKeys CodeKeys::make(std::size_t lines, const LineCode& codeOf, const LocaleComparison& comparison)
{
    CodeKeys keys;
    keys.places_.reserve(lines);
    std::string scratch;
    for (std::size_t line = 0; line < lines; ++line) {
        const auto code = codeOf(line, scratch);
        if (!code) {
            keys.places_.push_back({0, kNone});
            continue;
        }
        const std::string_view key = comparison.sortKeyView(*code);
        keys.places_.push_back({keys.bytes_.size(), static_cast<std::uint32_t>(key.size())});
        keys.bytes_ += key;
    }
    return keys;
}

}  // namespace tt
