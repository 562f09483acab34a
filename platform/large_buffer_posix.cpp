#include "platform/large_buffer.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace tt {

namespace {
// Below this size a buffer comes from the ordinary heap.
constexpr std::size_t kLargeSize = 64u << 10;
// A huge page, and the size from which a buffer asks for them: the system
// gives one only to a whole, aligned 2 MiB of the mapping.
constexpr std::size_t kHugePage = 2u << 20;

void* mapAnonymous(std::size_t bytes, int flags)
{
    // cppcheck-suppress invalidFunctionArg ; no file behind anonymous memory: -1 is the rule
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return memory;
}

// BYTES starting on a huge page's boundary: a mapping a huge page longer,
// its ends cut off.
void* mapAligned(std::size_t bytes)
{
    auto* const mapped = static_cast<char*>(mapAnonymous(bytes + kHugePage, 0));
    const auto address = reinterpret_cast<std::uintptr_t>(mapped);
    const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head > 0)
        ::munmap(mapped, head);
    ::munmap(mapped + head + bytes, kHugePage - head);
    // cppcheck-suppress deallocret ; only the pages before and after the aligned part were unmapped
    return mapped + head;
}
}  // namespace

void* allocateLarge(std::size_t bytes)
{
    if (bytes < kLargeSize)
        return ::operator new(bytes);
    // Smaller buffers get all their pages at once, in one call, rather
    // than one fault at a time; larger ones ask for huge pages.
    if (bytes < kHugePage)
        return mapAnonymous(bytes, MAP_POPULATE);
    void* memory = mapAligned(bytes);
#ifdef MADV_HUGEPAGE
    ::madvise(memory, bytes, MADV_HUGEPAGE);  // only a wish: without huge pages the buffer works the same
#endif
    return memory;
}

void releaseLarge(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kLargeSize)
        ::operator delete(memory);
    else
        ::munmap(memory, bytes);
}

}  // namespace tt
