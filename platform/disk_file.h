#pragma once
// One open file of the working folder, with the lock that keeps other
// programs out of a table while we use it. The operating system calls live
// in one source file per system (disk_file_posix.cpp, disk_file_windows.cpp),
// so the rest of the table code does not depend on them.
#include <cstdint>
#include <initializer_list>

#include "platform/large_buffer.h"
#include "platform/mapped_bytes.h"
#include <string>
#include <string_view>

namespace tt {

enum class LockKind { Shared, Exclusive };

class DiskFile {
public:
    DiskFile() = default;
    ~DiskFile();
    DiskFile(DiskFile&& other) noexcept;
    DiskFile& operator=(DiskFile&& other) noexcept;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    // Each operation answers false on failure; failure() then says why in
    // Spanish (Windows-1252 bytes) and missing() whether the file or its
    // folder did not exist.
    bool openExisting(const std::string& path, bool writable);
    // Opens the file to be locked for exclusive use: for writing where
    // the file allows it, as a writer's lock keeps every other program
    // out; else for reading.
    bool openForExclusiveLock(const std::string& path);
    // Creates the file, which must not exist yet, for writing.
    bool createNew(const std::string& path);
    // Takes the lock without waiting; false when another holder has it
    // (then busy() is true) or on failure. The lock is the one that other
    // programs of the system see, those under Wine included, and covers the
    // whole file.
    bool tryLock(LockKind kind);
    bool readAll(ByteBuffer& bytes);
    // The file's length now.
    bool currentSize(std::uint64_t& size);
    // Maps the whole file for reading, if it holds at least `smallest`
    // bytes; a smaller file leaves `bytes` empty, to be read instead. The
    // mapping may outlive the file's handle. While it is used, the file
    // must keep its length: Windows refuses to cut a mapped file short,
    // and the lock keeps other programs of this system away from it.
    bool mapForReading(MappedBytes& bytes, std::uint64_t smallest);
    // Reads up to `size` bytes from `offset` on; `got` says how many there
    // were (fewer at the end of the file).
    bool readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got);
    // Replaces the whole content of the file with the parts, one after another.
    bool rewrite(std::initializer_list<std::string_view> parts);
    // Writes the bytes from `offset` on, over what is there and past the
    // end; the rest of the file stays as it is.
    bool writeAt(std::uint64_t offset, std::string_view bytes);
    // Gives this file the permission bits of the other one. On Windows a
    // new file takes the rights of its folder, as the old one did.
    bool takePermissionsOf(const DiskFile& other);
    bool sync();
    void close();

    bool isOpen() const { return handle_ != kNoHandle; }
    bool busy() const { return busy_; }
    bool missing() const { return missing_; }
    bool alreadyExists() const { return alreadyExists_; }
    const std::string& failure() const { return failure_; }

private:
    // The whole file of `size` bytes mapped for reading; one for each system.
    bool mapWhole(MappedBytes& bytes, std::size_t size);
    bool fail();
    bool markBusy();
    // Keeps the system's handle of a successful open; answers for a failed one.
    bool adopt(std::intptr_t handle, const std::string& path, bool writable, bool created);

    // The system's handle of the open file (a descriptor on POSIX, a
    // HANDLE on Windows), kNoHandle when closed.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    // How the file was opened: Windows reopens it with the sharing of the
    // lock, except a file made by createNew, which is ours from the start,
    // and one opened for an exclusive lock, which has that sharing already.
    std::string path_;
    bool writable_ = false;
    bool created_ = false;
    bool sharedWithNobody_ = false;
    // Made by createNew and not written since: Windows writes it without
    // cutting it to size afterwards, as there is nothing beyond the bytes.
    bool emptySinceCreated_ = false;
    bool busy_ = false;
    bool missing_ = false;
    bool alreadyExists_ = false;
    std::string failure_;
};

// Renames a file over another (atomically where the system allows it).
bool replaceFile(const std::string& from, const std::string& to, std::string& failure);

// Deletes a file; false when it could not be deleted.
bool removeFile(const std::string& path);

// Whether the system would let the file be renamed over, moved away or
// deleted now: 0 when it would, else the error code that says why not (a
// read-only file on Windows, a file that another program keeps open
// without letting it go, no permission in its folder). Looked at before a
// step that replaces files, so that a refusal that would come back on
// every run stops it before it moves anything.
int replacementRefusal(const std::string& path);

// Makes a finished rename in the folder durable; failures are ignored.
void syncFolder(const std::string& folder);


}  // namespace tt
