#include "platform/file_replace.h"

#include "platform/messages.h"
#include "platform/system_error_text.h"
#include "text/error.h"

namespace tt {

void ReplacingFile::fail(Failed what, int code) const
{
    const char* action = what == Failed::Creating  ? messages::kCreate
                         : what == Failed::Writing ? messages::kWrite
                                                   : messages::kReplace;
    const std::string text = messages::cannotDoWithFile(action, path_, systemErrorText(code));
    // Only a refused creation is the folder's refusal: a refused rename
    // over the old file says why in its own code (busy, read-only...).
    if (what == Failed::Creating && isPermissionRefusal(code))
        throw FileWriteRefused(text);
    throw Error(text);
}

void ReplacingFile::write(std::string_view bytes)
{
    buffer_ += bytes;
    if (buffer_.size() >= kReplacingBufferSize)
        flush();
}

void ReplacingFile::handOver()
{
    stage();
    committed_ = true;
    removedOnInterruption_.reset();
}

void replaceFileContents(const std::string& path, std::string_view bytes)
{
    ReplacingFile file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace tt
