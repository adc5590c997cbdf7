#pragma once

#include "commands/PictureOrder.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QHash>
#include <QPixmap>

class QLabel;
class QListWidget;
class QMenu;

// The thumbnail workspace (`ScrollBox1`): one painted widget draws only the visible cells, each
// thumbnail is read once and kept by its path, so reordering moves nothing but the project's
// entries. The picture list box beside it holds the selection; grid and list stay in step.
namespace kelmo {

class ProgramSession;
class ProjectLifecycle;

// Where a cell and its thumbnail stand, from the cell size, the spacing and the name label switch.
struct CellGeometry {
    static constexpr int kMargin = 20;
    static constexpr int kLabelHeight = 3 * 18;
    // Room below the picture when there is no name label.
    static constexpr int kNoLabelRoom = 10;

    int width = 25;
    int height = 25;
    int spacing = 2;
    bool nameLabel = true;

    int panelWidth() const { return width + kMargin; }
    int panelHeight() const { return height + kMargin + (nameLabel ? kLabelHeight : kNoLabelRoom); }
    QRect panel(int column, int row) const;
    QPoint thumbnailOffset(QSize thumbnail) const;
    int scrollStep() const { return spacing + panelHeight(); }
    // Whole columns in a grid of that width; at least one.
    int columnsFor(int gridWidth) const;
};

class ThumbnailGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The drag starts this far (horizontally or vertically) from where the button went down.
    static constexpr int kDragThreshold = 8;

    ThumbnailGrid(ProgramSession &session, ProjectLifecycle &lifecycle, QListWidget *list, QWidget *parent = nullptr);

    // "Selected :" label and the information line, for the window to place.
    QLabel *selectionLabel() const { return m_selectionLabel; }
    QLabel *infoLabel() const { return m_infoLabel; }
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    // Room for two rows of cells.
    QSize sizeHint() const override;

    CellGeometry geometryNow() const;
    int columns() const { return m_columns; }
    int currentPicture() const { return m_current; }
    // The panel of picture index in content coordinates (not scrolled).
    QRect panelRect(int index) const;
    QRect thumbnailRect(int index) const;

    // Reads every thumbnail again and lays the grid out; the list box follows the project.
    void rebuild();
    // While a command runs on another thread the grid reads nothing of the project: it shows the
    // picture it had when the command started, drops a drag begun before, shows no pop-up texts and
    // neither rebuilds nor recounts its columns until the command has ended.
    void setCommandRunning(bool running);
    // Places the cells again after a change of order, columns or label switch.
    void relayout();
    // Columns from the viewport's width; true when the count changed.
    bool updateColumnCount();

    QList<int> selectedPictures() const;
    void selectOnly(int index);
    void setCurrent(int index);
    QString selectionText() const;
    QString infoText(int index) const;

    // The commands of the workspace.
    void dropThumbnail(int source, int target);
    void moveUp();
    void moveDown();
    void sort(SortKey key);
    void deleteSelected();
    void nextPicture();
    void previousPicture();

signals:
    // A thumbnail was double-clicked.
    void pictureDoubleClicked(int index);
    // The current picture changed: its descriptions and EXIF text are to be shown.
    void currentPictureChanged(int index);
    // Order or membership of the pictures changed.
    void picturesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Cell {
        QSize size;
        QDateTime stamp;
        bool found = false;
        bool loaded = false;
        QPixmap pixmap;
        QString label;
        QString labelTip;
    };

    const Cell *cellOf(int index) const;
    const QPixmap &pixmapOf(int index);
    int count() const;
    int pictureAt(QPoint viewportPoint, bool thumbnailOnly) const;
    QPoint scrolled(QPoint viewportPoint) const;
    void fillList();
    void press(int index, Qt::KeyboardModifiers modifiers);
    void selectRange(int from, int to);
    void showPictureInfo(int index);
    void scrollIntoView(int index);
    void updateScrollRange();
    void afterReorder(int current);
    QString tipOf(int index) const;

    ProgramSession &m_session;
    ProjectLifecycle &m_lifecycle;
    QListWidget *m_list;
    QLabel *m_selectionLabel;
    QLabel *m_infoLabel;
    QMenu *m_popup = nullptr;
    QHash<QString, Cell> m_cells;
    int m_columns = 5;
    int m_lastWidth = -1;
    int m_lastSpacing = -1;
    int m_current = -1;
    int m_lastClicked = -1;
    int m_dragSource = -1;
    QPoint m_pressPoint;
    bool m_dragging = false;
    QPoint m_dragPoint;
    bool m_commandRunning = false;
    QPixmap m_heldPicture;
};

}
