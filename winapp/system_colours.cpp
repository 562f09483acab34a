#include "winapp/system_colours.h"

namespace tt::win {

namespace {

int systemIndexOf(form::SystemColour colour)
{
    switch (colour) {
    case form::SystemColour::Window:
        return COLOR_WINDOW;
    case form::SystemColour::WindowText:
        return COLOR_WINDOWTEXT;
    case form::SystemColour::ButtonFace:
        return COLOR_BTNFACE;
    case form::SystemColour::ButtonText:
        return COLOR_BTNTEXT;
    case form::SystemColour::Highlight:
        return COLOR_HIGHLIGHT;
    case form::SystemColour::HighlightText:
        return COLOR_HIGHLIGHTTEXT;
    case form::SystemColour::GrayText:
        break;
    }
    return COLOR_GRAYTEXT;
}

}  // namespace

form::WindowColours currentWindowColours()
{
    HIGHCONTRASTW highContrast{sizeof highContrast, 0, nullptr};
    const bool on = ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast, &highContrast, 0) &&
                    (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    return form::windowColours(form::systemColoursOnly(on, {GetRValue(text), GetGValue(text), GetBValue(text)}));
}

COLORREF colourOf(const form::Paint& paint)
{
    return paint.fromSystem ? ::GetSysColor(systemIndexOf(paint.system)) : colourOf(paint.design);
}

COLORREF colourOf(form::layout::DesignColour colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

}  // namespace tt::win
