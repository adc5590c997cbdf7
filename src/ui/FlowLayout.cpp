/*
 * Places items left to right at their size hints and starts a new row when the next one would
 * cross the right edge. arrange() holds that rule in one place: setGeometry calls it to place the
 * items, and heightForWidth calls it only to measure the height they need.
 */
#include "ui/FlowLayout.h"

#include <QStyle>
#include <QWidget>

namespace kelmo {

FlowLayout::~FlowLayout()
{
    // The layout owns every item added to it.
    qDeleteAll(m_items);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    QSize row;
    for (const QLayoutItem *item : m_items)
        row = QSize(row.width() + (row.width() ? gap() : 0) + item->sizeHint().width(),
                    std::max(row.height(), item->sizeHint().height()));
    const QMargins margins = contentsMargins();
    return row + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const
{
    // The minimum is the widest single item, so the layout may shrink until each item sits on a
    // row of its own.
    QSize widest;
    for (const QLayoutItem *item : m_items)
        widest = widest.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::gap() const
{
    // A negative spacing means none was set. The style's horizontal spacing is then used, and it
    // also serves between rows.
    if (spacing() >= 0)
        return spacing();
    const QWidget *parent = parentWidget();
    return parent ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent) : 0;
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QSize size = item->sizeHint();
        // x > area.x() never wraps a row's first item, so an item wider than the area still gets
        // its own row. Example: in an area 100 wide with items 60 wide and a gap of 6, the second
        // item would end at 126, so it wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap();
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap();
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

}
