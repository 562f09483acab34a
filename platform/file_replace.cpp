#include "platform/file_replace.h"

#include "platform/messages.h"
#include "platform/system_error_text.h"
#include "text/error.h"

namespace tt {

void ReplacingFile::fail(const char* what, int code) const
{
    const std::string text = messages::cannotDoWithFile(what, path_, systemErrorText(code));
    if (isPermissionRefusal(code))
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
