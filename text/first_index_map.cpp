#include "text/first_index_map.h"

#include "text/error.h"

#include <cstring>
#include <limits>

namespace tt {

namespace {
constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();

std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}
}  // namespace

// Eight bytes at a time: the keys are short codes, for which this is
// several times cheaper than a general-purpose hash, and as well spread.
std::uint32_t FirstIndexMap::hashOf(std::string_view key)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + i, 8);
        h = mix(h, word);
    }
    const std::size_t rest = key.size() - i;
    if (rest >= 4) {
        // The first and the last four bytes, overlapping when fewer than eight.
        std::uint32_t low, high;
        std::memcpy(&low, key.data() + i, 4);
        std::memcpy(&high, key.data() + key.size() - 4, 4);
        h = mix(h, low | (std::uint64_t{high} << 32));
    } else if (rest > 0) {
        const auto byte = [&](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(key[i + at])}; };
        h = mix(h, byte(0) | (byte(rest / 2) << 8) | (byte(rest - 1) << 16));
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

std::string_view FirstIndexMap::keyOf(const Slot& slot) const
{
    if (slot.keyLength <= kInlineKey)
        return std::string_view(slot.key, slot.keyLength);
    std::uint32_t offset;
    std::memcpy(&offset, slot.key, sizeof offset);
    return std::string_view(longKeys_).substr(offset, slot.keyLength);
}

std::size_t FirstIndexMap::slotFor(std::string_view key, std::uint32_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.positionPlusOne == 0 ||
            (slot.hash == hash && slot.keyLength == key.size() && keyOf(slot) == key))
            return i;
    }
}

void FirstIndexMap::rehash(std::size_t slotCount)
{
    std::vector<Slot, LargeBufferAllocator<Slot>> old = std::move(slots_);
    slots_.assign(slotCount, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.positionPlusOne == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].positionPlusOne != 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

bool FirstIndexMap::insert(std::string_view key, std::size_t position)
{
    // Half full at most, so that probes stay short.
    if ((size_ + 1) * 2 > slots_.size())
        rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const std::uint32_t hash = hashOf(key);
    Slot& slot = slots_[slotFor(key, hash)];
    if (slot.positionPlusOne != 0)
        return false;
    if (position >= kLimit || key.size() > kLimit ||
        (key.size() > kInlineKey && longKeys_.size() + key.size() > kLimit))
        throw Error("Demasiados datos para una tabla de b\xFAsqueda");
    slot.hash = hash;
    slot.positionPlusOne = static_cast<std::uint32_t>(position + 1);
    slot.keyLength = static_cast<std::uint32_t>(key.size());
    if (key.size() <= kInlineKey) {
        if (!key.empty())  // an empty view may have no data pointer at all
            std::memcpy(slot.key, key.data(), key.size());
    } else {
        const auto offset = static_cast<std::uint32_t>(longKeys_.size());
        std::memcpy(slot.key, &offset, sizeof offset);
        longKeys_ += key;
    }
    ++size_;
    return true;
}

std::optional<std::size_t> FirstIndexMap::find(std::string_view key) const
{
    if (slots_.empty())
        return std::nullopt;
    const Slot& slot = slots_[slotFor(key, hashOf(key))];
    if (slot.positionPlusOne == 0)
        return std::nullopt;
    return slot.positionPlusOne - 1;
}

void appendKeyPart(std::string& key, std::string_view part)
{
    if (part.size() < 0xFF) {
        key += static_cast<char>(part.size());
    } else {
        key += '\xFF';
        const std::uint64_t size = part.size();
        for (int shift = 0; shift < 64; shift += 8)
            key += static_cast<char>((size >> shift) & 0xFF);
    }
    key += part;
}

}  // namespace tt
