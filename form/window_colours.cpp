#include "form/window_colours.h"

#include <algorithm>
#include <cmath>

namespace tt::form {

namespace {

constexpr double kLeastTextContrast = 4.5;

// The relative luminance of a colour of the sRGB space.
double luminance(Rgb colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

Rgb rgbOf(layout::DesignColour colour) { return {colour.red(), colour.green(), colour.blue()}; }

}  // namespace

WindowColours windowColours(bool systemColoursOnly)
{
    using S = SystemColour;
    if (systemColoursOnly)
        return {false,
                Paint::of(S::ButtonFace),
                Paint::of(S::ButtonText),
                Paint::of(S::ButtonText),
                Paint::of(S::ButtonFace),
                Paint::of(S::ButtonText),
                Paint::of(S::ButtonText),
                Paint::of(S::Window),
                Paint::of(S::WindowText),
                Paint::of(S::WindowText),
                Paint::of(S::Highlight),
                Paint::of(S::HighlightText),
                Paint::of(S::ButtonText),
                Paint::of(S::GrayText)};
    return {true,
            Paint::of(S::ButtonFace),
            Paint::of(S::WindowText),
            Paint::of(layout::kBlue),
            Paint::of(layout::kFolderPanelGradient.background),
            Paint::of(layout::kRed),
            Paint::of(layout::kRed),
            Paint::of(layout::kListBackground),
            Paint::of(S::WindowText),
            Paint::of(layout::kWarningText),
            Paint::of(S::Highlight),
            Paint::of(S::HighlightText),
            Paint::of(layout::kTickColour),
            Paint::of(S::GrayText)};
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool systemColoursOnly(bool highContrastTheme, Rgb systemText)
{
    if (highContrastTheme)
        return true;
    // The backgrounds under text of the system's colour: the top band's
    // gradient (the captions) and the lists.
    const layout::Gradient& band = layout::kTopBandGradient;
    for (layout::DesignColour background : {band.start, band.middle, band.end, layout::kListBackground})
        if (contrastRatio(systemText, rgbOf(background)) < kLeastTextContrast)
            return true;
    return false;
}

}  // namespace tt::form
