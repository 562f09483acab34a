#include "importar/tramos.h"

namespace tt {

Tramos::Tramos(Table& tramos, bool daysByLetter)
    : byLetter_(daysByLetter), codes_(tramos, {"DIA", "HORA"}, "CODDIHO")
{
}

std::string_view Tramos::gepaDay(std::string_view dia) const
{
    static constexpr std::string_view kLetters[] = {"L", "M", "X", "J", "V", "S", "D"};
    if (byLetter_ && dia.size() == 1 && dia[0] >= '1' && dia[0] <= '7')
        return kLetters[dia[0] - '1'];
    return dia;
}

std::string_view Tramos::lookUp(std::string_view gepaDay, std::string_view hora, LookupKey& key) const
{
    const std::string_view* found = codes_.find(key.of({gepaDay, hora}));
    return found ? *found : std::string_view();
}

// Day and hour of three bytes at most each, with their lengths, in one
// word (hour in bits 1-32, day in 33-64, each size above its bytes): two
// pairs give the same word only when they are the same bytes.
std::optional<std::uint64_t> RememberedTramos::packed(std::string_view gepaDay, std::string_view hora)
{
    if (gepaDay.size() > 3 || hora.size() > 3)
        return std::nullopt;
    std::uint64_t key = (std::uint64_t{gepaDay.size()} << 56) | (std::uint64_t{hora.size()} << 24);
    for (std::size_t i = 0; i < gepaDay.size(); ++i)
        key |= std::uint64_t{static_cast<unsigned char>(gepaDay[i])} << (32 + 8 * i);
    for (std::size_t i = 0; i < hora.size(); ++i)
        key |= std::uint64_t{static_cast<unsigned char>(hora[i])} << (8 * i);
    return key << 1 | 1;  // the sizes leave the top bit free; never 0
}

std::string_view RememberedTramos::tramo(std::string_view gepaDay, std::string_view hora)
{
    const auto key = packed(gepaDay, hora);
    if (!key)
        return tramos_.lookUp(gepaDay, hora, key_);
    Remembered& place = remembered_[(*key * 0x9E3779B97F4A7C15ull) >> 56];
    if (place.key != *key)
        place = {*key, tramos_.lookUp(gepaDay, hora, key_)};
    return place.code;
}

}  // namespace tt
