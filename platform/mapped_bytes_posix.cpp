#include "platform/mapped_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

namespace tt {

void MappedBytes::release() noexcept
{
    if (data_ != nullptr)
        ::munmap(const_cast<char*>(data_), mapped_);  // NOLINT(cppcoreguidelines-pro-type-const-cast): munmap's signature
}

void MappedBytes::doneWithFirst(std::size_t size) noexcept
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t whole = std::min(size, used_) / page * page;  // the mapping starts on a page
    if (data_ != nullptr && whole > 0)
        ::madvise(const_cast<char*>(data_), whole, MADV_DONTNEED);  // NOLINT(cppcoreguidelines-pro-type-const-cast): madvise's signature
}

}  // namespace tt
