#include "lookup/code_list.h"

#include <algorithm>

namespace tt {

CodeList::CodeList() = default;

void CodeList::reserve(std::size_t values)
{
    items_.reserve(values);
    firstByKey_.reserve(values);
}

void CodeList::add(std::string_view value)
{
    firstByKey_.insert(comparison_.sortKeyView(value), items_.size());
    items_.emplace_back(value);
}

bool CodeList::addIfAbsent(std::string_view value)
{
    return addIfAbsent(value, std::nullopt);
}

bool CodeList::addIfAbsent(std::string_view value, std::optional<std::string_view> key)
{
    if (!firstByKey_.insert(key ? *key : comparison_.sortKeyView(value), items_.size()))
        return false;
    items_.emplace_back(value);
    return true;
}

std::optional<std::size_t> CodeList::find(std::string_view value) const
{
    return firstByKey_.find(comparison_.sortKeyView(value));
}

SortedCodeList::SortedCodeList() = default;

namespace {

template <typename Items>
auto lowerBoundByKey(Items& items, std::string_view key)
{
    return std::lower_bound(items.begin(), items.end(), key,
                            [](const auto& item, std::string_view k) { return std::string_view(item.key) < k; });
}

}  // namespace

void SortedCodeList::add(std::string_view value)
{
    const std::string_view key = comparison_.sortKeyView(value);
    // Values often come in order: appending then needs no search.
    if (items_.empty() || std::string_view(items_.back().key) < key) {
        items_.push_back(Item{std::string(key), std::string(value)});
        return;
    }
    const auto position = lowerBoundByKey(items_, key);
    if (position != items_.end() && position->key == key)
        return;
    items_.insert(position, Item{std::string(key), std::string(value)});
}

std::optional<std::size_t> SortedCodeList::find(std::string_view value) const
{
    const std::string_view key = comparison_.sortKeyView(value);
    const auto position = lowerBoundByKey(items_, key);
    if (position == items_.end() || position->key != key)
        return std::nullopt;
    return static_cast<std::size_t>(position - items_.begin());
}

}  // namespace tt
