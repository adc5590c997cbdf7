/*
 * Reorders the rows of a tree widget by dragging. A left press remembers the pressed row, and a
 * move of 2 pixels or more starts an internal drag with empty mime data. A drop on this same list
 * reports the pressed row and the row under the drop point through rowDropped; drags from any
 * other source are refused.
 */
#include "ui/AlbumRowList.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace kelmo {

AlbumRowList::AlbumRowList(QWidget *parent)
    : QTreeWidget(parent)
{
    setDragEnabled(false); // the drag is started here, not by the view
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

bool AlbumRowList::dropPressedRowAt(const QPoint &at)
{
    const int from = m_pressedRow;
    const int onto = indexOfTopLevelItem(itemAt(at));
    m_pressedRow = -1;
    // m_pressedRow is reset before the checks, so a stale press never reaches a later drop; the
    // count check covers rows removed during the drag.
    if (from < 0 || onto < 0 || from == onto || from >= topLevelItemCount())
        return false;
    emit rowDropped(from, onto);
    return true;
}

void AlbumRowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->position().toPoint();
        m_pressedRow = indexOfTopLevelItem(itemAt(m_pressedAt));
    }
    QTreeWidget::mousePressEvent(event);
}

void AlbumRowList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint moved = event->position().toPoint() - m_pressedAt;
    // A movement under 2 pixels on both axes stays an ordinary press, leaving clicks and selection
    // to the tree widget.
    if (!(event->buttons() & Qt::LeftButton) || m_pressedRow < 0 || (qAbs(moved.x()) < 2 && qAbs(moved.y()) < 2)) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(new QMimeData);
    // exec blocks until the drag ends; the reset after it covers drags that end anywhere other
    // than a drop on this list.
    drag->exec(Qt::MoveAction);
    m_pressedRow = -1;
}

void AlbumRowList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AlbumRowList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AlbumRowList::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    dropPressedRowAt(event->position().toPoint());
    event->acceptProposedAction();
}

}
