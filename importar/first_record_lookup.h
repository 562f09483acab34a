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
    FirstRecordLookup(Table& table, std::initializer_list<const char*> keyFields, const char* valueField);

    // The value field of the first record with this key; null when none has it.
    const std::string* find(std::string_view key) const
    {
        const auto position = index_.find(key);
        return position ? &values_[*position] : nullptr;
    }
    // Starts fetching what a find of the key will read.
    void prefetch(std::string_view key) const { index_.prefetch(key); }

private:
    FirstIndexMap index_;
    std::vector<std::string> values_;
};

}  // namespace tt
