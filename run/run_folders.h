#pragma once
// The folders a run writes in, held for the run's whole length: a second
// run on one of them is refused at its start, before it touches anything.
// Holding a folder also finishes the step of putting tables in place that
// a killed run left half done, and then removes the temporary files and
// unfinished backups that killed runs left in it.
#include <string>
#include <vector>

#include "platform/folder_lock.h"

namespace tt {

class RunFolders {
public:
    // Throws tt::Error naming the folder when another run holds it, or
    // the system refuses to let it be held (saying why). A folder that
    // cannot be held for being missing is left to the run, which reports
    // it as it always did.
    void hold(const std::string& folder);

private:
    std::vector<std::string> folders_;
    std::vector<FolderLock> locks_;
};

// At the start of the program: finishes the step that a run stopped or
// killed in it left pending in `folder`, if there is one and no other run
// holds the folder. Throws IncompleteStep when it cannot be finished.
void finishPendingStep(const std::string& folder);

}  // namespace tt
