#pragma once
#include <string>

namespace tt {

// What the user reads about a failed system call, in Spanish
// (Windows-1252), from the system's error code.
std::string systemErrorText(int code);

// Why the system refused a call, as far as its code tells. The words of
// a message follow it: a file someone else has open is not one we may not
// touch.
enum class Refusal {
    Other,
    Busy,           // another program (or another run of ours) has it open or locked
    Denied,         // no permission
    DeletePending,  // deleted, but still open in another program: its name is not free yet
    ReadOnly,       // a file marked read-only (Windows' attribute)
};
Refusal refusalOf(int code);

// Whether the code says that the file or folder, or a folder on its
// path, does not exist.
bool isMissingError(int code);

// Whether the code says that the system refused the access for want of
// permission (rather than for a missing file, a full or read-only disk).
bool isPermissionRefusal(int code);

// Whether a refusal with this code may pass by itself within a second or
// two. On Windows, scanners, indexers and sync clients open a file for a
// moment as soon as it is closed, often without letting it be renamed or
// deleted meanwhile: a sharing or lock violation, a pending deletion, and
// an access denied (what renaming over a file open that way gives) are
// retried. Elsewhere only a busy file is.
bool mayPassSoon(int code);

// The error code of this thread's last failed system call (errno, or
// GetLastError on Windows, where an access denied that the system gave
// for a pending deletion is told as such), and setting it.
int lastSystemError();
void setLastSystemError(int code);

// An error code of this system that gives the refusal (Other: an I/O
// error), for tests that make calls fail; 0 when the system has none.
int systemCodeOf(Refusal refusal);

}  // namespace tt
