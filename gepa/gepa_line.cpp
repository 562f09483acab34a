#include "gepa/gepa_line.h"

namespace tt {

std::string trimmedField(std::string_view line, std::size_t p, std::size_t n)
{
    return std::string(trimmedFieldView(line, p, n));
}

}  // namespace tt
