#include "platform/file_open.h"

#include "platform/wide_text.h"

namespace tt {

OpenFile openForReading(const std::string& path)
{
    return OpenFile(::_wfopen(toWide(path).c_str(), L"rb"));
}

}  // namespace tt
