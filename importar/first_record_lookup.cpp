/*
 * Builds an index from each key to the value field of the first record that has it, packing all
 * the values into one character vector.
 */
#include "importar/first_record_lookup.h"

#include "dbase/record_reader.h"

namespace tt {

FirstRecordLookup::FirstRecordLookup(Table& table, std::initializer_list<std::string_view> keyFields,
                                     std::string_view valueField)
{
    const RecordReader keys(table, keyFields);
    const RecordReader value(table, {valueField});
    std::vector<std::string_view> parts(keys.size());
    LookupKey key;
    index_.reserve(table.recordCount());
    std::vector<std::size_t> ends;  // of each value in texts_, while it may still move
    for (table.first(); !table.atEnd(); table.next()) {
        keys.getTexts(parts);
        // Only a key's first record inserts, so the values of later duplicates are never read; the
        // number mapped is the value's position in ends.
        if (index_.insert(key.of(parts), ends.size())) {
            const std::string_view text = value.getText(0);
            texts_.insert(texts_.end(), text.begin(), text.end());
            ends.push_back(texts_.size());
        }
    }
    // Views are made only after the last append, because texts_ could move as it grew; for
    // example, values "AB" and "C" give ends {2, 3} and views over [0,2) and [2,3).
    values_.reserve(ends.size());
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        values_.emplace_back(texts_.data() + start, end - start);
        start = end;
    }
}

}  // namespace tt
