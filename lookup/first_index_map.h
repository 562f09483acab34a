#pragma once
// A compact map from byte-string keys to the position of the first item
// that had each key, as a walk from the start finds the first match. Each
// slot of the table holds the hash, the position and the key packed into
// two words, whole when it has at most 16 bytes, so that a lookup mostly
// touches one line of memory and compares two words, even while large
// tables stream past; longer keys live in one shared buffer. The slots of
// a large map lie in huge pages where the system has them, so that
// lookups at random do not also miss the address cache.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_buffer.h"

namespace tt {

class FirstIndexMap {
public:
    // Records the position for the key unless the key is already there;
    // answers whether it was recorded.
    bool insert(std::string_view key, std::size_t position);
    // Room for this many keys without growing again: a map whose size is
    // known is not copied from smaller tables on the way.
    void reserve(std::size_t keys);
    std::optional<std::size_t> find(std::string_view key) const
    {
        if (slots_.empty())
            return std::nullopt;
        const Slot& slot = slots_[slotFor(Packed(key))];
        if (slot.positionPlusOne == 0)
            return std::nullopt;
        return slot.positionPlusOne - 1;
    }
    // Starts fetching the memory a lookup of the key will read, so that a
    // walk can ask for the keys of its next items while it handles this
    // one; or of the key with this hash, which does not depend on the map.
    void prefetch(std::string_view key) const { prefetchHash(hashOf(key)); }
    void prefetchHash(std::uint32_t hash) const
    {
        if (slots_.empty())
            return;
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
        // GCC 12.2 (Debian's g++ and MinGW-w64's alike) takes a prefetch for
        // no effect at all, finds a function that only prefetches pure, and
        // drops its calls unless it has inlined them first. The empty
        // volatile statement is an effect it keeps.
        asm volatile("");
    }
    static std::uint32_t hashOf(std::string_view key) { return Packed(key).hash; }
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kPackedKey = 16;

    // The key in two words, which tell apart every two keys of one length
    // up to kPackedKey bytes: the first and the last eight bytes, or four,
    // overlapping when the key is shorter than both together; the first,
    // middle and last byte of a key of one to three bytes. Its hash mixes
    // those words, or every byte of a longer key.
    struct Packed {
        explicit Packed(std::string_view text);
        std::string_view key;
        std::uint64_t head = 0, tail = 0;
        std::uint32_t hash = 0;
    };

    // 32 bytes: in a large map, whose buffer starts on a page, no slot
    // straddles two lines of memory.
    struct Slot {
        std::uint64_t head = 0, tail = 0;
        std::uint32_t hash = 0;
        std::uint32_t positionPlusOne = 0;  // 0: empty
        std::uint32_t keyLength = 0;
        std::uint32_t longKeyStart = 0;  // in longKeys_, for a key longer than kPackedKey
    };
    static_assert(sizeof(Slot) == 32);

    bool holds(const Slot& slot, const Packed& key) const
    {
        return slot.hash == key.hash && slot.head == key.head && slot.tail == key.tail &&
               slot.keyLength == key.key.size() &&
               (key.key.size() <= kPackedKey ||
                std::string_view(longKeys_).substr(slot.longKeyStart, slot.keyLength) == key.key);
    }
    // The key's slot, or the empty slot where it would go.
    std::size_t slotFor(const Packed& key) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.positionPlusOne == 0 || holds(slot, key))
                return i;
        }
    }
    void rehash(std::size_t slotCount);

    std::vector<Slot, LargeBufferAllocator<Slot>> slots_;
    std::string longKeys_;
    std::size_t size_ = 0;
};

inline FirstIndexMap::Packed::Packed(std::string_view text) : key(text)
{
    const std::size_t size = text.size();
    const char* bytes = text.data();
    const auto word = [bytes](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, bytes + at, 8);
        return w;
    };
    const auto half = [bytes](std::size_t at) {
        std::uint32_t w;
        std::memcpy(&w, bytes + at, 4);
        return std::uint64_t{w};
    };
    const auto byte = [bytes](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(bytes[at])}; };
    if (size >= 8) {
        head = word(0);
        tail = word(size - 8);
    } else if (size >= 4) {
        head = half(0) | (half(size - 4) << 32);
    } else if (size > 0) {
        head = byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16);
    }
    if (size <= kPackedKey) {
        // The usual key: one wide multiply of its two words, each mixed
        // with a constant, its halves folded together, which spreads every
        // byte over the bits an index takes. Far cheaper than the mixing
        // below, and a lookup does little else. (Constants of
        // control bytes, which no code holds: a word equal to one would
        // send every key that shares it to one slot, slow but still right.)
        __extension__ using Wide = unsigned __int128;
        const Wide product = Wide{head ^ 0x1F0E1D0C1B0A1908ull ^ size} * (tail ^ 0x0718061705160415ull);
        hash = static_cast<std::uint32_t>(static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64));
        return;
    }
    const auto mix = [](std::uint64_t h, std::uint64_t w) {
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 31);
    };
    std::uint64_t h = mix(0x9E3779B97F4A7C15ull ^ size, head);
    for (std::size_t at = 8; at + 8 < size; at += 8)  // the middle words of a key over 16 bytes
        h = mix(h, word(at));
    h = mix(h, tail);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    hash = static_cast<std::uint32_t>(h);
}

// Appends one part of a key made of several texts: each part preceded by
// its length, so that no two different tuples give the same key.
void appendLongKeyPart(std::string& key, std::string_view part);
inline void appendKeyPart(std::string& key, std::string_view part)
{
    if (part.size() >= 0xFF)
        return appendLongKeyPart(key, part);
    key += static_cast<char>(part.size());
    key += part;
}

// A key of one or more texts, in a buffer used again for every lookup. A
// key of one text is that text as it stands; every key of one map must
// have the same number of parts. Short keys of several parts, the usual
// ones, are put together a byte at a time in a small array of its own.
class LookupKey {
public:
    std::string_view of(std::span<const std::string_view> parts)
    {
        if (parts.size() == 1)
            return parts[0];
        std::size_t total = 0;
        for (std::string_view part : parts)
            total += part.size() < 0xFF ? part.size() + 1 : sizeof short_ + 1;
        if (total <= sizeof short_)
            return ofShortParts(parts, total);
        key_.clear();
        for (std::string_view part : parts)
            appendKeyPart(key_, part);
        return key_;
    }
    std::string_view of(std::initializer_list<std::string_view> parts)
    {
        return of(std::span<const std::string_view>(parts.begin(), parts.size()));
    }

private:
    // The same bytes as appendKeyPart gives, for parts shorter than 0xFF.
    std::string_view ofShortParts(std::span<const std::string_view> parts, std::size_t total)
    {
        char* at = short_;
        for (std::string_view part : parts) {
            *at++ = static_cast<char>(part.size());
            for (char c : part)
                *at++ = c;
        }
        return std::string_view(short_, total);
    }

    char short_[64] = {};
    std::string key_;
};

}  // namespace tt
