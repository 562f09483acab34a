#include "run/commit_step.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/disk_file.h"
#include "platform/file_open.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/run_interruption.h"
#include "platform/temporary_files.h"
#include "run/copias.h"
#include "run/same_content.h"
#include "text/error.h"

namespace tt {

namespace {

// A copy under a temporary name in the copies folder, with its
// description; removed again unless kept.
class PendingCopy {
public:
    PendingCopy(const std::string& folder, const std::string& name, const DescripcionCopia& descripcion)
        : copies_(copiesFolderOf(folder)), path_(temporaryPathFor(copies_, name))
    {
        std::string failure;
        if (!createFolder(copies_, failure) || !createFolder(path_, failure))
            fail(failure);
        created_ = true;
        DiskFile file;
        const std::string text = descriptionText(descripcion);
        if (!file.createNew(joinPath(path_, kDescripcionCopia)) || !file.rewrite({text}) || !file.sync())
            fail(file.failure());
        file.close();
        syncFolder(path_);
        syncFolder(copies_);
    }
    ~PendingCopy()
    {
        if (created_ && !kept_) {
            removeFile(joinPath(path_, kDescripcionCopia));
            removeEmptyFolder(path_);
        }
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    std::string name() const { return fileNameOf(path_); }
    void keep() { kept_ = true; }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw Error("No se puede guardar la copia de los ficheros sustituidos en " + copies_ + ": " + why);
    }

    std::string copies_;
    std::string path_;
    bool created_ = false;
    bool kept_ = false;
};

// The files that the step replaces, described as they are now; none when
// nothing changes.
std::vector<ArchivoCopiado> filesToKeep(const std::string& folder, const std::vector<StagedReplacement>& replacements)
{
    bool changes = false;
    for (const StagedReplacement& replacement : replacements) {
        if (changes)
            break;
        const std::string target = joinPath(folder, replacement.target);
        changes = !isRegularFile(target) ||
                  !(replacement.unchanged ||
                    sameContent(joinPath(folder, replacement.staged), target, replacement.target));
    }
    // Described only when they are kept: a description reads the whole file.
    std::vector<ArchivoCopiado> kept;
    for (const StagedReplacement& replacement : replacements) {
        const std::string target = joinPath(folder, replacement.target);
        if (changes && isRegularFile(target))
            kept.push_back(describeFile(target, replacement.target));
    }
    return kept;
}

}  // namespace

std::string commitKeepingCopy(const std::string& folder, const std::vector<StagedReplacement>& replacements,
                              const CopyOrigin& origin, const std::function<void()>& handOver,
                              const std::string& restoredCopy)
{
    const InterruptionHold hold;
    // First, as Windows lets no one read a file that a run holds without
    // sharing, the old tables included.
    handOver();
    CommitPlan plan{replacements, {}, {}, restoredCopy};
    std::optional<PendingCopy> pending;
    if (auto kept = filesToKeep(folder, replacements); !kept.empty()) {
        DescripcionCopia descripcion{fechaAhora(), origin.orden, origin.origen, std::move(kept)};
        plan.copyName = nextCopyName(folder, descripcion.fecha);
        pending.emplace(folder, plan.copyName, descripcion);
        plan.pendingCopy = pending->name();
    }
    // One file that replaces another and keeps no copy is one rename, which
    // the system makes whole or not at all: it needs no journal.
    if (plan.replacements.size() == 1 && !pending && plan.restoredCopy.empty()) {
        carryOutCommit(folder, plan);
        return {};
    }
    // Killed from here on, or stopped by an error, the step is finished by
    // the next run.
    CommitJournal journal(folder, plan);
    if (pending)
        pending->keep();
    carryOutCommit(folder, plan);
    journal.finished();
    removeOlderCopies(folder);
    return plan.copyName;
}

}  // namespace tt
