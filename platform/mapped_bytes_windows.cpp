#include "platform/mapped_bytes.h"

#include <windows.h>

namespace tt {

void MappedBytes::release() noexcept
{
    if (data_ != nullptr)
        ::UnmapViewOfFile(data_);
}

}  // namespace tt
