#pragma once
// The colours the window paints with, for every face: the design's, or the
// system's alone. The design sets fixed light backgrounds (the gradients,
// the lists) under text of the system's colour; under a high-contrast or a
// dark theme that text would be light on light. So the window draws with the
// system's colours only under a high-contrast theme, and wherever the
// system's text colour would not stand out on the design's backgrounds.
#include "form/window_layout.h"

namespace tt::form {

// The system colours a face knows by these names (GetSysColor, QPalette).
enum class SystemColour { Window, WindowText, ButtonFace, ButtonText, Highlight, HighlightText, GrayText };

// One of the design's colours, or one of the system's.
struct Paint {
    bool fromSystem = false;
    SystemColour system = SystemColour::Window;
    layout::DesignColour design{0};

    static constexpr Paint of(SystemColour colour) { return {true, colour, {0}}; }
    static constexpr Paint of(layout::DesignColour colour) { return {false, SystemColour::Window, colour}; }
    bool operator==(const Paint&) const = default;
};

struct WindowColours {
    bool gradients = true;       // the panels' gradients; without them, the panels in `panel`
    Paint panel;
    Paint captionText;           // the two direction captions (Label3, Label4)
    Paint folderCaptionText;     // "Carpeta en la que…" and "Ruta Actual:" (Label5, Label6)
    Paint folderCaptionBackground;
    Paint pathText;              // the current folder (Label2)
    Paint versionText;           // Label1
    Paint listBackground;        // the folder, drive and report lists
    Paint listText;
    Paint warningText;           // a warning of the report
    Paint selectionBackground;   // the selected entry of a list
    Paint selectionText;
    Paint glyph;                 // the button glyphs (the tick, the door)
    Paint disabledGlyph;         // the tick of a disabled button
};

WindowColours windowColours(bool systemColoursOnly);

// A colour as red, green and blue from 0 to 255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The contrast ratio of two colours, from 1 to 21, as the accessibility
// guidelines (WCAG 2) measure it.
double contrastRatio(Rgb a, Rgb b);

// Whether to draw with the system's colours only: under a high-contrast
// theme, or when text of `systemText` would have less contrast than 4.5:1
// (the guidelines' least for text) on one of the design's backgrounds.
bool systemColoursOnly(bool highContrastTheme, Rgb systemText);

}  // namespace tt::form
