#pragma once
// The bytes of a whole file mapped into memory for reading. A large table
// read only is used in place, where the system keeps the file anyway:
// copying it into fresh memory (which the system first fills with zeros)
// cost three times as long as the walk over its records.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace tt {

class MappedBytes {
public:
    MappedBytes() = default;
    // Takes over a mapping of `size` bytes at `data` (none when null).
    MappedBytes(const char* data, std::size_t size) : data_(data), mapped_(size), used_(size) {}
    ~MappedBytes() { release(); }
    MappedBytes(MappedBytes&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          mapped_(std::exchange(other.mapped_, 0)),
          used_(std::exchange(other.used_, 0))
    {
    }
    MappedBytes& operator=(MappedBytes&& other) noexcept
    {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            mapped_ = std::exchange(other.mapped_, 0);
            used_ = std::exchange(other.used_, 0);
        }
        return *this;
    }
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    std::string_view view() const { return std::string_view(data_, used_); }
    // Only the first `size` bytes are used from now on (the mapping stays whole).
    void keepFirst(std::size_t size) { used_ = std::min(size, used_); }
    // The first `size` bytes are done with: the system may take their
    // pages back from this process, so that a walk over a large file does
    // not hold all of it at once. They stay readable (read again from the
    // file, more slowly).
    void doneWithFirst(std::size_t size) noexcept;  // one for each system
    // Unmaps the bytes; views of them are no longer valid.
    void reset() { *this = MappedBytes(); }

private:
    void release() noexcept;  // one for each system

    const char* data_ = nullptr;
    std::size_t mapped_ = 0;
    std::size_t used_ = 0;
};

}  // namespace tt
