#include "lookup/first_index_map.h"

#include "lookup/messages.h"
#include "text/error.h"

#include <limits>

namespace tt {

namespace {
constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
}  // namespace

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

void FirstIndexMap::reserve(std::size_t keys)
{
    std::size_t slotCount = slots_.empty() ? 64 : slots_.size();
    while (slotCount < keys * 2)
        slotCount *= 2;
    if (slotCount > slots_.size())
        rehash(slotCount);
}

bool FirstIndexMap::insert(std::string_view key, std::size_t position)
{
    // Half full at most, so that probes stay short.
    if ((size_ + 1) * 2 > slots_.size())
        rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const Packed packed(key);
    Slot& slot = slots_[slotFor(packed)];
    if (slot.positionPlusOne != 0)
        return false;
    if (position >= kLimit || key.size() > kLimit ||
        (key.size() > kPackedKey && longKeys_.size() + key.size() > kLimit))
        throw Error(messages::kLookupTooLarge);
    slot.head = packed.head;
    slot.tail = packed.tail;
    slot.hash = packed.hash;
    slot.positionPlusOne = static_cast<std::uint32_t>(position + 1);
    slot.keyLength = static_cast<std::uint32_t>(key.size());
    if (key.size() > kPackedKey) {
        slot.longKeyStart = static_cast<std::uint32_t>(longKeys_.size());
        longKeys_ += key;
    }
    ++size_;
    return true;
}

// A part of 255 bytes or more: 0xFF, then its length in eight bytes.
void appendLongKeyPart(std::string& key, std::string_view part)
{
    key += '\xFF';
    const std::uint64_t size = part.size();
    for (int shift = 0; shift < 64; shift += 8)
        key += static_cast<char>((size >> shift) & 0xFF);
    key += part;
}

}  // namespace tt
