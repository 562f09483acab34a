#include "platform/mapped_bytes.h"

#include <windows.h>

namespace tt {

void MappedBytes::release() noexcept
{
    if (data_ != nullptr)
        ::UnmapViewOfFile(data_);
}

void MappedBytes::doneWithFirst(std::size_t size) noexcept
{
    // Unlocking pages that are not locked takes them out of the working
    // set (and answers that they were not locked).
    if (data_ != nullptr && size > 0)
        ::VirtualUnlock(const_cast<char*>(data_), std::min(size, used_));  // NOLINT(cppcoreguidelines-pro-type-const-cast): its signature
}

}  // namespace tt
