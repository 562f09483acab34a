#pragma once
// The glyphs of the bitmap buttons, drawn rather than loaded: the check
// mark of an OK button, in its colour and, on a disabled button, greyed;
// and the door of a close button, in its colours or, under a high-contrast
// theme, in the one colour given.
#include <QColor>
#include <QIcon>

#include <optional>

namespace tt::app {

QIcon checkMarkGlyph(const QColor& colour, const QColor& disabled);
QIcon doorGlyph(const std::optional<QColor>& only = std::nullopt);

}  // namespace tt::app
