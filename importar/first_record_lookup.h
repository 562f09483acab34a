#pragma once
// A value of the first record of every key of a working table, as a walk
// from the first record would find it.
#include "dbase/table_store.h"
#include "lookup/first_index_map.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class FirstRecordLookup {
public:
    FirstRecordLookup() = default;  // knows no key
    FirstRecordLookup(Table& table, std::initializer_list<std::string_view> keyFields, std::string_view valueField);

    // The value field of the first record with this key; null when none has it.
    const std::string_view* find(std::string_view key) const
    {
        const auto position = index_.find(key);
        return position ? &values_[*position] : nullptr;
    }
    // Starts fetching what a find of the key will read.
    void prefetch(std::string_view key) const { index_.prefetch(key); }

private:
    FirstIndexMap index_;
    // The values, views into one string: a walk finds them at random, and
    // a few thousand short codes kept this close stay in the caches while
    // the table being walked streams past (as strings of their own, twice
    // the size, they missed there on most lookups). A vector, whose bytes
    // stay where they are when the lookup is moved, as a short string's
    // would not.
    std::vector<char> texts_;
    std::vector<std::string_view> values_;
};

}  // namespace tt
