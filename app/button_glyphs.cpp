#include "app/button_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tt::app {

namespace {

constexpr int kGlyphSize = 18;

QPixmap emptyGlyph()
{
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap tick(const QColor& colour)
{
    QPixmap pixmap = emptyGlyph();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(3, 9);
    path.lineTo(7, 14);
    path.lineTo(15, 3);
    painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.end();
    return pixmap;
}

}  // namespace

QIcon checkMarkGlyph(const QColor& colour, const QColor& disabled)
{
    QIcon icon(tick(colour));
    icon.addPixmap(tick(disabled), QIcon::Disabled);
    return icon;
}

QIcon doorGlyph(const std::optional<QColor>& only)
{
    QPixmap pixmap = emptyGlyph();
    {
        QPainter painter(&pixmap);
        // The doorway, its opening behind it, and the door swung open
        // towards the viewer, with its knob.
        QPolygon door;
        door << QPoint(5, 2) << QPoint(11, 4) << QPoint(11, 17) << QPoint(5, 15);
        if (only) {
            painter.setPen(*only);
            painter.drawRect(QRect(4, 1, 10, 15));
            painter.setBrush(*only);
            painter.drawPolygon(door);
        } else {
            painter.fillRect(QRect(4, 1, 11, 16), QColor(0x00, 0x00, 0x00));
            painter.fillRect(QRect(5, 2, 9, 14), QColor(0x40, 0x40, 0x40));
            painter.setPen(QColor(0x80, 0x80, 0x00));
            painter.setBrush(QColor(0xFF, 0xFF, 0x00));
            painter.drawPolygon(door);
            painter.fillRect(QRect(9, 10, 1, 2), QColor(0x00, 0x00, 0x00));
        }
    }
    return QIcon(pixmap);
}

}  // namespace tt::app
