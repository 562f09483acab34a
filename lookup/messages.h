#pragma once
// What this room tells the user, in one place to be read and reviewed
// together (Windows-1252, see text/cp1252_literal.h).
#include "text/cp1252_literal.h"

namespace tt::messages {

inline constexpr const char* kLookupTooLarge = "Demasiados datos para una tabla de búsqueda"_cp1252;

}  // namespace tt::messages
