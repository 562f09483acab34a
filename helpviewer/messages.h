#pragma once
// What the help viewer's own window says, in one place to be read and
// reviewed together (Windows-1252, see text/cp1252_literal.h); the help
// file brings every other text it shows.
#include "text/cp1252_literal.h"

namespace tt::help::messages {

// The buttons that go through the pages already seen.
inline constexpr const char* kBackButton = "Atrás"_cp1252;
inline constexpr const char* kForwardButton = "Adelante"_cp1252;
// The window's title while neither the help file nor its page has one.
inline constexpr const char* kUntitledHelp = "Ayuda"_cp1252;

}  // namespace tt::help::messages
