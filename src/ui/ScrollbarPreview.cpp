/*
 * Paints a small scrollbar (track, two arrow buttons and a thumb) in colours given as texts, and
 * maps clicks back to the part whose colour painted that spot. All geometry derives from the
 * widget's size and the fixed bar width. paintEvent and partAt use the same rectangle helpers, so
 * what is drawn and what is hit-tested stay aligned.
 */
#include "ui/ScrollbarPreview.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelmo {

namespace {

// Width of the bar in pixels. It is also the side of each square arrow button.
constexpr int kBarWidth = 22;

}

ScrollbarPreview::ScrollbarPreview(QWidget *parent)
    : QWidget(parent)
{
    setToolTip(QStringLiteral("Click a part to choose its colour"));
    // The widget never shrinks below its 60 by 170 size hint.
    setMinimumSize(sizeHint());
}

void ScrollbarPreview::setColours(const QStringList &colours)
{
    // Only schedules a repaint; the colours are parsed at paint time.
    m_colours = colours;
    update();
}

QColor ScrollbarPreview::colourOf(BarPart part) const
{
    // The part's enum value is used as its index in the list. A missing entry, such as from a
    // short or empty list, falls back to the part's readDefault text.
    return QColor(m_colours.value(qsizetype(part), QString::fromLatin1(PartOf(part).readDefault)));
}

QRect ScrollbarPreview::barRect() const
{
    // Centred horizontally with a 4-pixel margin at top and bottom. At 60 by 170 this gives x 19,
    // y 4, width 22, height 162.
    return {(width() - kBarWidth) / 2, 4, kBarWidth, height() - 8};
}

QRect ScrollbarPreview::upButton() const
{
    const QRect bar = barRect();
    return {bar.left(), bar.top(), kBarWidth, kBarWidth};
}

QRect ScrollbarPreview::downButton() const
{
    const QRect bar = barRect();
    // bottom() is the last pixel row, hence the +1. At 60 by 170, bar.bottom() is 165, so the
    // button starts at row 144 and ends at 165.
    return {bar.left(), bar.bottom() - kBarWidth + 1, kBarWidth, kBarWidth};
}

QRect ScrollbarPreview::thumb() const
{
    const QRect bar = barRect();
    const int trackHeight = bar.height() - 2 * kBarWidth;
    // The thumb sits a quarter of the way down the track between the buttons and is a third of its
    // height. At 60 by 170 the track is 162 - 44 = 118, so the thumb starts at 4 + 22 + 29 = 55
    // and is 39 pixels tall.
    return {bar.left(), bar.top() + kBarWidth + trackHeight / 4, kBarWidth, trackHeight / 3};
}

std::optional<BarPart> ScrollbarPreview::partAt(QPoint point) const
{
    const QRect up = upButton();
    const QRect down = downButton();
    // The buttons and the thumb are tested before the bar itself, because the bar rectangle
    // contains them all.
    for (const QRect &button : {up, down, thumb()}) {
        if (!button.contains(point))
            continue;
        const QRect inner = button.adjusted(2, 2, -2, -2);
        // The outer two-pixel ring of a raised box reports Highlight on its top and left edges and
        // DarkShadow elsewhere.
        if (!inner.contains(point))
            return point.x() <= button.left() + 1 || point.y() <= button.top() + 1 ? BarPart::Highlight : BarPart::DarkShadow;
        // Only the arrow buttons have an arrow zone. It is 6 pixels in from each edge, which is
        // the central 10 by 10 square of a 22-pixel button.
        if (button != thumb() && inner.adjusted(4, 4, -4, -4).contains(point))
            return BarPart::Arrow;
        return BarPart::Face;
    }
    if (barRect().contains(point))
        return BarPart::Track;
    return std::nullopt;
}

void ScrollbarPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The track is filled first; the raised boxes are painted over it.
    painter.fillRect(barRect(), colourOf(BarPart::Track));
    const auto drawRaised = [&](const QRect &box) {
        painter.fillRect(box, colourOf(BarPart::Face));
        painter.setPen(colourOf(BarPart::Highlight));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(colourOf(BarPart::Light));
        painter.drawLine(box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1));
        painter.drawLine(box.topLeft() + QPoint(1, 1), box.bottomLeft() + QPoint(1, -1));
        // The dark shadow lines come after the highlight lines, so the top-right and bottom-left
        // corner pixels take the dark shadow colour.
        painter.setPen(colourOf(BarPart::DarkShadow));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.setPen(colourOf(BarPart::Shadow));
        painter.drawLine(box.bottomLeft() + QPoint(1, -1), box.bottomRight() + QPoint(-1, -1));
        painter.drawLine(box.topRight() + QPoint(-1, 1), box.bottomRight() + QPoint(-1, -1));
    };
    const auto drawArrow = [&](const QRect &box, bool up) {
        const QPoint c = box.center();
        // d flips the triangle. For the up button the apex is 2 pixels above the centre and the
        // base 2 pixels below; the down button is the reverse.
        const int d = up ? -1 : 1;
        const QPolygon arrow({c + QPoint(-4, -2 * d), c + QPoint(4, -2 * d), c + QPoint(0, 2 * d)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(BarPart::Arrow));
        painter.drawPolygon(arrow);
        painter.setBrush(Qt::NoBrush);
    };
    drawRaised(upButton());
    drawArrow(upButton(), true);
    drawRaised(downButton());
    drawArrow(downButton(), false);
    drawRaised(thumb());
}

void ScrollbarPreview::mousePressEvent(QMouseEvent *event)
{
    // The floating-point position is rounded to a pixel. Clicks outside the bar emit nothing.
    if (const std::optional<BarPart> part = partAt(event->position().toPoint()))
        emit partClicked(*part);
}

}
