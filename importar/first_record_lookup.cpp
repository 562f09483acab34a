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
    for (table.first(); !table.atEnd(); table.next()) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            parts[i] = table.getText(keys[i]);
        if (index_.insert(key.of(parts), values_.size()))
            values_.push_back(table.getString(value));
    }
}

}  // namespace tt
