#pragma once
// The glyphs of the bitmap buttons, drawn rather than loaded: the green
// check mark of an OK button and the door of a close button.
#include <windows.h>

namespace tt::win {

// Icons of `size` pixels square; the caller destroys them (DestroyIcon).
HICON checkMarkGlyph(int size);
HICON doorGlyph(int size);

}  // namespace tt::win
