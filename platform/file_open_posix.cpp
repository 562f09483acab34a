#include "platform/file_open.h"

namespace tt {

OpenFile openForReading(const std::string& path)
{
    return OpenFile(std::fopen(path.c_str(), "rb"));
}

}  // namespace tt
