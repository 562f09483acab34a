#include "exportar/table_changes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "dbase/record_reader.h"
#include "lookup/first_index_map.h"

namespace tt {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// The names of the fields of `names` that the table has.
std::vector<std::string> presentIn(const Table& table, const std::vector<std::string>& names)
{
    std::vector<std::string> present;
    for (const std::string& name : names)
        if (table.hasField(name))
            present.push_back(name);
    return present;
}

// The compared fields as one table has them.
class FieldsOf {
public:
    FieldsOf(const Table& table, const ComparedFields& fields)
        : key_(table, fields.key),  // throws when the table lacks one
          values_(table, presentIn(table, fields.values)), parts_(fields.key.size())
    {
        std::size_t present = 0;
        for (const std::string& name : fields.values)
            valueOf_.push_back(table.hasField(name) ? std::optional(present++) : std::nullopt);
    }

    // The key of the current record, valid until the next call.
    std::string_view key()
    {
        key_.getTexts(parts_);
        return lookup_.of(parts_);
    }
    // The key as the report shows it.
    std::string shownKey() const
    {
        std::string shown;
        for (std::size_t i = 0; i < key_.size(); ++i) {
            if (i > 0)
                shown += '/';
            shown += key_.getText(i);
        }
        return shown;
    }
    std::string_view value(std::size_t field) const
    {
        return valueOf_[field] ? values_.getText(*valueOf_[field]) : std::string_view();
    }
    std::size_t valueCount() const { return valueOf_.size(); }

private:
    RecordReader key_, values_;
    std::vector<std::optional<std::size_t>> valueOf_;  // the place in values_ of each value field the table has
    std::vector<std::string_view> parts_;
    LookupKey lookup_;
};

bool sameValues(const FieldsOf& before, const FieldsOf& after)
{
    for (std::size_t i = 0; i < after.valueCount(); ++i)
        if (before.value(i) != after.value(i))
            return false;
    return true;
}

// An old record that the common start did not match. The records of one
// key are chained in table order from the first, which also keeps where
// the chain ends and the first record of it not matched yet.
struct OldRecord {
    std::uint32_t position = 0;  // tables hold fewer records than 2^32
    std::uint32_t nextSameKey = kNone;
    std::uint32_t lastSameKey = kNone;     // kept by the first of a key
    std::uint32_t firstUnmatched = kNone;  // kept by the first of a key
};

class OldRecords {
public:
    void reserve(std::size_t records)
    {
        records_.reserve(records);
        index_.reserve(records);
    }
    void add(std::string_view key, std::size_t position)
    {
        const auto added = static_cast<std::uint32_t>(records_.size());
        records_.push_back({static_cast<std::uint32_t>(position), kNone, added, added});
        if (index_.insert(key, added))
            return;
        OldRecord& first = records_[*index_.find(key)];
        records_[first.lastSameKey].nextSameKey = added;
        first.lastSameKey = added;
    }
    // The place of the first old record of the key not matched yet, now
    // matched.
    std::optional<std::size_t> match(std::string_view key)
    {
        const auto found = index_.find(key);
        if (!found)
            return std::nullopt;
        OldRecord& first = records_[*found];
        if (first.firstUnmatched == kNone)
            return std::nullopt;
        const std::uint32_t matched = first.firstUnmatched;
        first.firstUnmatched = records_[matched].nextSameKey;
        if (matched_.empty())
            matched_.resize(records_.size());
        matched_[matched] = true;
        return records_[matched].position;
    }
    std::size_t size() const { return records_.size(); }
    // Starts fetching what a lookup of a key with this hash reads.
    void prefetch(std::uint32_t hash) const { index_.prefetchHash(hash); }
    // The places of the old records never matched, in table order.
    template <class Visit>
    void forEachUnmatched(Visit visit) const
    {
        for (std::size_t i = 0; i < records_.size(); ++i)
            if (matched_.empty() || !matched_[i])
                visit(records_[i].position);
    }

private:
    std::vector<OldRecord> records_;
    std::vector<bool> matched_;
    FirstIndexMap index_;
};

// The places of the records from the current one to the end.
std::vector<std::size_t> restOfWalk(Table& table)
{
    std::vector<std::size_t> positions;
    positions.reserve(table.recordCount());
    for (; !table.atEnd(); table.next())
        positions.push_back(table.position());
    return positions;
}

// How many records at the ends of the two lists of places are alike, byte
// for byte, from the last ones back.
std::size_t alikeAtTheEnd(Table& before, const std::vector<std::size_t>& old, Table& after,
                          const std::vector<std::size_t>& now)
{
    std::size_t alike = 0;
    for (; alike < old.size() && alike < now.size(); ++alike) {
        before.moveTo(old[old.size() - 1 - alike]);
        after.moveTo(now[now.size() - 1 - alike]);
        if (before.recordImage() != after.recordImage())
            break;
    }
    return alike;
}

// The keys of the records at some places, gathered first: a large index
// does not fit the caches, and each lookup can then ask for the memory of
// the one kAhead steps on while it waits for its own.
class KeysOfWalk {
public:
    KeysOfWalk(Table& table, FieldsOf& fields, std::vector<std::size_t> positions)
        : positions_(std::move(positions))
    {
        ends_.reserve(positions_.size());
        hashes_.reserve(positions_.size());
        for (std::size_t position : positions_) {
            table.moveTo(position);
            const std::string_view key = fields.key();
            bytes_ += key;
            ends_.push_back(bytes_.size());
            hashes_.push_back(FirstIndexMap::hashOf(key));
        }
    }
    std::size_t size() const { return ends_.size(); }
    std::string_view key(std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(start, ends_[i] - start);
    }
    std::size_t position(std::size_t i) const { return positions_[i]; }
    void prefetchAhead(const OldRecords& index, std::size_t i) const
    {
        if (i + kAhead < hashes_.size())
            index.prefetch(hashes_[i + kAhead]);
    }

private:
    static constexpr std::size_t kAhead = 8;
    std::string bytes_;
    std::vector<std::size_t> positions_;
    std::vector<std::size_t> ends_;
    std::vector<std::uint32_t> hashes_;
};

// The places of the records of both tables that are not alike at the
// same place at the start or at the end of both; the count of those alike.
struct UnlikeMiddle {
    std::vector<std::size_t> old, now;
    std::size_t alike = 0;
};

UnlikeMiddle unlikeMiddle(Table& before, Table& after, bool sameLayout)
{
    // A table built again from files with a few lines more or less starts
    // and ends with the same records: those need no index.
    UnlikeMiddle middle;
    before.first();
    after.first();
    if (sameLayout)
        for (; !before.atEnd() && !after.atEnd() && before.recordImage() == after.recordImage();
             before.next(), after.next())
            ++middle.alike;
    middle.old = restOfWalk(before);
    middle.now = restOfWalk(after);
    if (sameLayout) {
        const std::size_t alike = alikeAtTheEnd(before, middle.old, after, middle.now);
        middle.alike += alike;
        middle.old.resize(middle.old.size() - alike);
        middle.now.resize(middle.now.size() - alike);
    }
    return middle;
}

void indexOldRecords(OldRecords& index, const KeysOfWalk& keys)
{
    index.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys.prefetchAhead(index, i);
        index.add(keys.key(i), keys.position(i));
    }
}

}  // namespace

TableChanges compareTables(Table& before, Table& after, const ComparedFields& fields)
{
    FieldsOf old(before, fields), now(after, fields);
    const bool sameLayout = before.recordLayout() == after.recordLayout();
    UnlikeMiddle middle = unlikeMiddle(before, after, sameLayout);
    TableChanges changes;
    changes.kept = middle.alike;
    changes.before = middle.alike + middle.old.size();

    OldRecords rest;
    indexOldRecords(rest, KeysOfWalk(before, old, std::move(middle.old)));
    const KeysOfWalk keys(after, now, std::move(middle.now));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys.prefetchAhead(rest, i);
        const auto matched = rest.match(keys.key(i));
        after.moveTo(keys.position(i));
        if (!matched) {
            changes.added.addMade([&] { return now.shownKey(); });
            continue;
        }
        ++changes.kept;
        before.moveTo(*matched);
        if (!(sameLayout && before.recordImage() == after.recordImage()) && !sameValues(old, now))
            changes.changed.addMade([&] { return now.shownKey(); });
    }
    rest.forEachUnmatched([&](std::size_t position) {
        changes.removed.addMade([&] {
            before.moveTo(position);
            return old.shownKey();
        });
    });
    return changes;
}

}  // namespace tt
