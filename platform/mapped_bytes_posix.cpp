#include "platform/mapped_bytes.h"

#include <sys/mman.h>

namespace tt {

void MappedBytes::release() noexcept
{
    if (data_ != nullptr)
        ::munmap(const_cast<char*>(data_), mapped_);  // NOLINT(cppcoreguidelines-pro-type-const-cast): munmap's signature
}

}  // namespace tt
