#pragma once
// A walk over items that each look up a large index, asking a few items
// ahead for what they will look up, so that memory answers meanwhile.
#include <cstddef>

namespace tt {

// How many items ahead a walk over a large index asks for the entries it
// will look up: far enough for memory to answer meanwhile.
inline constexpr std::size_t kLookAhead = 8;

// Handles the items 0 to count - 1 in order; before item i, asks for what
// item i + kLookAhead will look up.
template <class AskAhead, class Handle>
void walkLookingAhead(std::size_t count, AskAhead&& askAhead, Handle&& handle)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kLookAhead < count)
            askAhead(i + kLookAhead);
        handle(i);
    }
}

}  // namespace tt
