#pragma once
// A compact map from byte-string keys to the position of the first item
// that had each key, as a walk from the start finds the first match. Each
// slot of the table holds the hash, the position and, when it is short,
// the key itself, so that a lookup mostly touches one line of memory even
// while large tables stream past; longer keys live in one shared buffer.
// The slots of a large map lie in huge pages where the system has them,
// so that lookups at random do not also miss the address cache.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/large_buffer.h"

namespace tt {

class FirstIndexMap {
public:
    // Records the position for the key unless the key is already there;
    // answers whether it was recorded.
    bool insert(std::string_view key, std::size_t position);
    std::optional<std::size_t> find(std::string_view key) const;
    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kInlineKey = 20;
    // 32 bytes: in a large map, whose buffer starts on a page, no slot
    // straddles two lines of memory.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t positionPlusOne = 0;  // 0: empty
        std::uint32_t keyLength = 0;
        char key[kInlineKey] = {};  // the key, or where it starts in longKeys_
    };
    static_assert(sizeof(Slot) == 32);

    static std::uint32_t hashOf(std::string_view key);
    std::string_view keyOf(const Slot& slot) const;
    // The key's slot, or the empty slot where it would go.
    std::size_t slotFor(std::string_view key, std::uint32_t hash) const;
    void rehash(std::size_t slotCount);

    std::vector<Slot, LargeBufferAllocator<Slot>> slots_;
    std::string longKeys_;
    std::size_t size_ = 0;
};

// Appends one part of a key made of several texts: each part preceded by
// its length, so that no two different tuples give the same key.
void appendKeyPart(std::string& key, std::string_view part);

// A key of one or more texts, in a buffer used again for every lookup. A
// key of one text is that text as it stands; every key of one map must
// have the same number of parts.
class LookupKey {
public:
    std::string_view of(std::span<const std::string_view> parts)
    {
        if (parts.size() == 1)
            return parts[0];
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
    std::string key_;
};

}  // namespace tt
