#pragma once
// What this room tells the user, in one place to be read and reviewed
// together. Texts are written here in UTF-8 and kept as Windows-1252 bytes
// (text/cp1252_literal.h), as every message of the program is.
#include <string>
#include <string_view>

#include "text/bytes.h"
#include "text/cp1252_literal.h"

namespace tt::messages {

// A text that should have been a number, in the words users know from the
// programs of the platform this one replaces.
inline std::string notAnInteger(std::string_view text)
{
    return concat("'", text, "' no es un valor entero válido"_cp1252);
}
inline std::string notAFloat(std::string_view text)
{
    return concat("'", text, "' no es un valor punto flotante válido"_cp1252);
}

}  // namespace tt::messages
