#include "importar/first_record_lookup.h"

namespace tt {

FirstRecordLookup::FirstRecordLookup(Table& table, std::initializer_list<const char*> keyFields,
                                     const char* valueField)
{
    std::vector<FieldHandle> keys;
    for (const char* field : keyFields)
        keys.push_back(table.field(field));
    const FieldHandle value = table.field(valueField);
    std::vector<std::string_view> parts(keys.size());
    LookupKey key;
    index_.reserve(table.recordCount());
    std::vector<std::size_t> ends;  // of each value in texts_, while it may still move
    for (table.first(); !table.atEnd(); table.next()) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            parts[i] = table.getText(keys[i]);
        if (index_.insert(key.of(parts), ends.size())) {
            const std::string text = table.getString(value);
            texts_.insert(texts_.end(), text.begin(), text.end());
            ends.push_back(texts_.size());
        }
    }
    values_.reserve(ends.size());
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        values_.emplace_back(texts_.data() + start, end - start);
        start = end;
    }
}

}  // namespace tt
