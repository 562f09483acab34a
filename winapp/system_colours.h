#pragma once
// The window's colours on Windows: whether to paint with the system's
// colours alone (a high-contrast theme, or system text that would not stand
// out on the design's panels; form/window_colours.h decides), and a colour
// of the form's as the system gives it.
#include "form/window_colours.h"

#include <windows.h>

namespace tt::win {

// The colours to paint with now, by the system's settings.
form::WindowColours currentWindowColours();

COLORREF colourOf(const form::Paint& paint);
COLORREF colourOf(form::layout::DesignColour colour);

}  // namespace tt::win
