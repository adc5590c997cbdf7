#pragma once

#include <QTreeWidget>

// The collector's album list: reports a row dragged onto another row of the same list. Only the
// pressed row is dragged, however many rows are selected.
namespace kelmo {

class AlbumRowList : public QTreeWidget {
    Q_OBJECT
public:
    explicit AlbumRowList(QWidget *parent = nullptr);

    // Drops the pressed row at a point of the viewport; false when that changes nothing (no row
    // pressed, no row there, or the pressed row itself).
    bool dropPressedRowAt(const QPoint &at);

signals:
    void rowDropped(int from, int onto);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint m_pressedAt;
    int m_pressedRow = -1;
};

}
