#pragma once
// Mending a compiled help file after its compiler: the compiler writes the
// folder it compiled in into the names of the context table, which only
// our own viewer can look past. These functions rewrite those names so that
// every topic name is root-relative ("/ventana.htm"), for every viewer.
#include <functional>
#include <string>
#include <string_view>

namespace tt::help {

// The string table /#STRINGS with every name that names no object, but
// whose tail does once leading folders are dropped, replaced by that
// object's path. Each name keeps its place and the table its length (the
// rest of a shortened name is filled with NULs), so that no offset into the
// table changes.
std::string rootRelativeStrings(std::string_view strings, const std::function<bool(const std::string&)>& exists);

// The archive with object `path` holding `bytes` (of the object's present
// length) in the uncompressed section, appended at its end; the directory
// entry is rewritten in place. Throws std::runtime_error when the archive
// is not one this can rewrite (more than one directory chunk, no such
// object, another length, a chunk too full).
std::string withObjectReplaced(std::string archive, std::string_view path, std::string_view bytes);

}  // namespace tt::help
