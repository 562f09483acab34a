#pragma once
// Holds a folder for one run of ours, so that a second run on the same
// folder (another command-line tool, another window) is told at its start
// that the folder is taken. Other programs are not affected.
#include <cstdint>
#include <string>

namespace tt {

class FolderLock {
public:
    enum class Outcome {
        Held,         // the folder is ours until this object goes away
        Busy,         // another run holds it
        Refused,      // the system refuses to let it be held: failureCode() says why
        Unavailable,  // it cannot be held (missing): the run finds out for itself
    };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome outcome() const { return outcome_; }
    // The system's error code when the folder was refused.
    int failureCode() const { return failureCode_; }

private:
    std::intptr_t handle_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    int failureCode_ = 0;
};

}  // namespace tt
