#pragma once
// The glyphs of the bitmap buttons, drawn rather than loaded: the check
// mark of an OK button and the door of a close button. Each icon has a
// mask that follows its drawing, so that where the system draws it greyed
// (a disabled button) the glyph's own shape is greyed, not its square.
#include <windows.h>

#include <optional>

namespace tt::win {

// Icons of `size` pixels square; the caller destroys them (DestroyIcon).
HICON checkMarkGlyph(int size, COLORREF colour);
// The door in its colours, or (under a high-contrast theme) in `only`.
HICON doorGlyph(int size, std::optional<COLORREF> only = std::nullopt);

}  // namespace tt::win
