#include "ui/ScrollbarPreview.h"

#include "site/ScrollbarColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace kelmo {

namespace {

constexpr int kBarWidth = 22;

}

ScrollbarPreview::ScrollbarPreview(QWidget *parent)
    : QWidget(parent)
{
    setToolTip(QStringLiteral("Click a part to choose its colour"));
    setMinimumSize(sizeHint());
}

void ScrollbarPreview::setColours(const QStringList &colours)
{
    m_colours = colours;
    update();
}

QColor ScrollbarPreview::colourOf(const char *part) const
{
    for (std::size_t i = 0; i < kScrollbarParts.size(); ++i) {
        if (std::strcmp(kScrollbarParts[i].key, part) == 0)
            return QColor(m_colours.value(qsizetype(i), QString::fromLatin1(kScrollbarParts[i].readDefault)));
    }
    return {};
}

QRect ScrollbarPreview::barRect() const
{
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
    return {bar.left(), bar.bottom() - kBarWidth + 1, kBarWidth, kBarWidth};
}

QRect ScrollbarPreview::thumb() const
{
    const QRect bar = barRect();
    const int trackHeight = bar.height() - 2 * kBarWidth;
    return {bar.left(), bar.top() + kBarWidth + trackHeight / 4, kBarWidth, trackHeight / 3};
}

const char *ScrollbarPreview::partAt(QPoint point) const
{
    const QRect up = upButton();
    const QRect down = downButton();
    for (const QRect &button : {up, down, thumb()}) {
        if (!button.contains(point))
            continue;
        const QRect inner = button.adjusted(2, 2, -2, -2);
        if (!inner.contains(point))
            return point.x() <= button.left() + 1 || point.y() <= button.top() + 1 ? "highlight" : "dshadow";
        if (button != thumb() && inner.adjusted(4, 4, -4, -4).contains(point))
            return "arrow";
        return "face";
    }
    return barRect().contains(point) ? "track" : "";
}

void ScrollbarPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(barRect(), colourOf("track"));
    const auto drawRaised = [&](const QRect &box) {
        painter.fillRect(box, colourOf("face"));
        painter.setPen(colourOf("highlight"));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(colourOf("3dcolor"));
        painter.drawLine(box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1));
        painter.drawLine(box.topLeft() + QPoint(1, 1), box.bottomLeft() + QPoint(1, -1));
        painter.setPen(colourOf("dshadow"));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.setPen(colourOf("shadow"));
        painter.drawLine(box.bottomLeft() + QPoint(1, -1), box.bottomRight() + QPoint(-1, -1));
        painter.drawLine(box.topRight() + QPoint(-1, 1), box.bottomRight() + QPoint(-1, -1));
    };
    const auto drawArrow = [&](const QRect &box, bool up) {
        const QPoint c = box.center();
        const int d = up ? -1 : 1;
        const QPolygon arrow({c + QPoint(-4, -2 * d), c + QPoint(4, -2 * d), c + QPoint(0, 2 * d)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf("arrow"));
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
    const char *part = partAt(event->position().toPoint());
    if (*part)
        emit partClicked(part);
}

}
