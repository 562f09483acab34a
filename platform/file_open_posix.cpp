#include "platform/file_open.h"

#include "platform/system_call.h"

namespace tt {

OpenFile openForReading(const std::string& path)
{
    std::FILE* file = nullptr;
    systemCall(FileCall::Open, path, Retry::WhileBusy, [&] {
        file = std::fopen(path.c_str(), "rb");
        return file != nullptr;
    });
    return OpenFile(file);
}

}  // namespace tt
