#include "gepa/line_detail.h"

#include "gepa/messages.h"

namespace tt {

std::string lineDetail(std::string_view fileName, std::size_t lineNumber, std::string_view line)
{
    return messages::whereInFile(fileName, lineNumber, line);
}

}  // namespace tt
