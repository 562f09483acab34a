#pragma once
// Code lists: lists of strings compared as the user's locale compares
// them, ignoring letter case (secondary strength): "abcd" = "ABCD",
// "Ñ" = "ñ", "a" ≠ "á". Lookups are hashed or binary searches, never scans.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/first_index_map.h"
#include "platform/locale_comparison.h"

namespace tt {

// An unsorted list kept in the order of adding; find gives the position
// of the first item equal to the value.
class CodeList {
public:
    CodeList();
    // Room for this many values in all without growing on the way.
    void reserve(std::size_t values);
    void add(std::string_view value);
    std::optional<std::size_t> find(std::string_view value) const;
    bool contains(std::string_view value) const { return find(value).has_value(); }
    // Adds the value unless an equal one is already there; answers whether
    // it was added. One sort key instead of the two of contains and add.
    bool addIfAbsent(std::string_view value);
    // The same, with the value's sort key made before (CodeKeys); without
    // one, it is made now.
    bool addIfAbsent(std::string_view value, std::optional<std::string_view> key);
    std::size_t size() const { return items_.size(); }
    const std::string& operator[](std::size_t i) const { return items_[i]; }

private:
    LocaleComparison comparison_;
    std::vector<std::string> items_;
    FirstIndexMap firstByKey_;  // sort key -> position of the first item with it
};

// A list kept in ascending order; adding a value it already holds does
// nothing; find gives the position by binary search.
class SortedCodeList {
public:
    SortedCodeList();
    void add(std::string_view value);
    std::optional<std::size_t> find(std::string_view value) const;
    std::size_t size() const { return items_.size(); }
    const std::string& operator[](std::size_t i) const { return items_[i].text; }

private:
    struct Item {
        std::string key;
        std::string text;
    };
    LocaleComparison comparison_;
    std::vector<Item> items_;
};

}  // namespace tt
