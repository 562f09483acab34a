#include "tables/folder_lookup.h"

#include "gepafiles/file_finder.h"

namespace tt {

std::optional<std::string> findFileIgnoringCase(const std::string& folder, const std::string& fileName)
{
    return findFile(makeRuta(folder), fileName);
}

}  // namespace tt
