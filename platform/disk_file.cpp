// What DiskFile does alike on every system; the system calls are in
// disk_file_posix.cpp and disk_file_windows.cpp.
#include "platform/disk_file.h"

#include <cstdint>
#include <utility>

namespace tt {

bool DiskFile::readAll(ByteBuffer& bytes)
{
    std::uint64_t size = 0;
    if (!currentSize(size))
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    if (!readAt(0, bytes.data(), bytes.size(), done))
        return false;
    bytes.resize(done);  // the file shrank meanwhile
    return true;
}

bool DiskFile::mapForReading(MappedBytes& bytes, std::uint64_t smallest)
{
    bytes.reset();
    std::uint64_t size = 0;
    if (!currentSize(size))
        return false;
    if (size < smallest || size == 0 || size > SIZE_MAX)
        return true;  // to be read instead
    return mapWhole(bytes, static_cast<std::size_t>(size));
}

DiskFile::~DiskFile()
{
    close();
}

DiskFile::DiskFile(DiskFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      path_(std::move(other.path_)),
      writable_(other.writable_),
      created_(other.created_),
      sharedWithNobody_(other.sharedWithNobody_),
      emptySinceCreated_(other.emptySinceCreated_),
      busy_(other.busy_),
      missing_(other.missing_),
      alreadyExists_(other.alreadyExists_),
      failure_(std::move(other.failure_))
{
}

DiskFile& DiskFile::operator=(DiskFile&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kNoHandle);
        path_ = std::move(other.path_);
        writable_ = other.writable_;
        created_ = other.created_;
        sharedWithNobody_ = other.sharedWithNobody_;
        emptySinceCreated_ = other.emptySinceCreated_;
        busy_ = other.busy_;
        missing_ = other.missing_;
        alreadyExists_ = other.alreadyExists_;
        failure_ = std::move(other.failure_);
    }
    return *this;
}

bool DiskFile::adopt(std::intptr_t handle, const std::string& path, bool writable, bool created)
{
    if (handle == kNoHandle)
        return fail();
    handle_ = handle;
    path_ = path;
    writable_ = writable;
    created_ = created;
    sharedWithNobody_ = false;
    emptySinceCreated_ = created;
    return true;
}

}  // namespace tt
