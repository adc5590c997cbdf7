/*
 * Paints the project's pictures as a scrollable grid of panels, drawn by hand on a
 * QAbstractScrollArea viewport. A separate QListWidget with one row per picture holds the
 * selection and the current row. The grid reads the selection from that list and writes it back on
 * clicks and keys. CellGeometry turns the largest thumbnail size, the spacing and the name-label
 * setting into panel rectangles. rebuild caches each thumbnail's header and label text keyed by
 * thumbnail path, and pixels are loaded only when a panel is first painted. Reorders, sorts and
 * deletions change the project, then refill the list, relayout and emit picturesChanged. While a
 * command runs, a grabbed image of the viewport is shown instead, and rebuilds, resizes and
 * tooltips are held back.
 */
#include "ui/ThumbnailGrid.h"

#include "commands/ProjectLifecycle.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/TextUtils.h"
#include "ui/UiColors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>
#include <qdrawutil.h>

namespace kelmo {

namespace {

// The name labels' colour.
const QColor kLabelColour(255, 209, 89);
// Upper bound for the program's spacing setting, which geometryNow clamps to 0..100.
constexpr int kMaxSpacing = 100;
// Stored as the sortedBy text by afterReorder whenever a picture is moved by hand.
constexpr char kNoName[] = "     ";

// The style row holding the column count, read at construction and rewritten by updateColumnCount.
StyleKey ColumnsKey()
{
    return keys::workspaceColumns;
}

}

// Columns start one spacing in from the left and step by spacing plus panel width. With spacing 10
// and panel width 120, column 2 starts at 130 * 2 + 10 = 270. Rows step the same way downward,
// with a leading spacing at the top only when name labels are off.
QRect CellGeometry::panel(int column, int row) const
{
    const int left = (spacing + panelWidth()) * column + spacing;
    const int top = nameLabel ? (spacing + panelHeight()) * row : (spacing + panelHeight()) * row + spacing;
    return QRect(left, top, panelWidth(), panelHeight());
}

// Centres the thumbnail in a box of the largest thumbnail size plus kMargin, then lowers it by 5
// pixels (the +10 is halved). A thumbnail as wide as the largest one sits kMargin / 2 from the
// panel's left.
QPoint CellGeometry::thumbnailOffset(QSize thumbnail) const
{
    return QPoint((kMargin + width - thumbnail.width()) / 2, (kMargin + height - thumbnail.height() + 10) / 2);
}

int CellGeometry::columnsFor(int gridWidth) const
{
    // Each column is reckoned 5 pixels wider than its real step, and at least one column is
    // returned even for a zero or tiny width. For example, width 800 with spacing 10 and panel
    // width 120 gives 800 / 135 = 5 columns.
    return std::max(1, gridWidth / (spacing + panelWidth() + 5));
}

ThumbnailGrid::ThumbnailGrid(ProgramSession &session, ProjectLifecycle &lifecycle, QListWidget *list, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_session(session)
    , m_lifecycle(lifecycle)
    , m_list(list)
    , m_selectionLabel(new QLabel)
    , m_infoLabel(new QLabel)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    m_selectionLabel->setObjectName(QStringLiteral("LLabel6"));
    m_infoLabel->setObjectName(QStringLiteral("LLabelInfo"));
    // A long file name must not widen the window.
    m_infoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Strong focus lets keys reach keyPressEvent, and the current panel's dotted frame is painted
    // only while the grid has focus.
    setFocusPolicy(Qt::StrongFocus);
    // With tracking off, move events arrive only while a button is held, which is all
    // mouseMoveEvent uses.
    viewport()->setMouseTracking(false);
    // The horizontal range stays empty until updateScrollRange first runs.
    horizontalScrollBar()->setRange(0, 0);
    // The saved column count is clamped to at least 1, because panelRect and the other
    // index-to-row steps divide by m_columns.
    m_columns = std::clamp(session.project().style.integer(ColumnsKey()), 1, 10000);
    // Fires for selection changes made both here and in the list widget itself, so the count label
    // and the panel highlights always follow the list.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        m_selectionLabel->setText(selectionText());
        viewport()->update();
    });
    // Carries a current-row change made in the list widget over to the grid. setCurrent blocks the
    // list's signals while it sets the row, so the grid's own changes do not come back through
    // here.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_current)
            setCurrent(row);
    });
}

// Rebuilt on every call from the project's largest thumbnail size and the program's spacing and
// label settings, so changed settings take effect at the next paint or layout without a rebuild.
CellGeometry ThumbnailGrid::geometryNow() const
{
    const AlbumProject &project = m_session.project();
    const ProgramSettings &settings = m_session.settings();
    return CellGeometry{project.style.integer(keys::largestThumbnailWidth), project.style.integer(keys::largestThumbnailHeight),
                        std::clamp(settings.workspaceSpacing, 0, kMaxSpacing), settings.workspaceNameLabels};
}

int ThumbnailGrid::count() const
{
    return int(m_session.project().images.size());
}

QRect ThumbnailGrid::panelRect(int index) const
{
    // Row-major order: with 3 columns, index 7 lies in column 1 of row 2.
    return geometryNow().panel(index % m_columns, index / m_columns);
}

QRect ThumbnailGrid::thumbnailRect(int index) const
{
    const Cell *cell = cellOf(index);
    // A picture without a cell gets an empty size, so its thumbnail rectangle is empty.
    const QSize size = cell ? cell->size : QSize();
    const QRect panel = panelRect(index);
    return QRect(panel.topLeft() + geometryNow().thumbnailOffset(size), size);
}

const ThumbnailGrid::Cell *ThumbnailGrid::cellOf(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    // Cells are keyed by thumbnail path, so two entries with the same path share one cell.
    const auto it = m_cells.constFind(m_session.project().images[std::size_t(index)].thumbnailPath);
    return it == m_cells.cend() ? nullptr : &*it;
}

// The index must be valid. operator[] inserts an empty cell for a path that is not cached yet. The
// pixels are read once, on first paint, and only for cells whose header could be read. A failed
// load stays a null pixmap and is not retried, because loaded is set either way.
const QPixmap &ThumbnailGrid::pixmapOf(int index)
{
    Cell &cell = m_cells[m_session.project().images[std::size_t(index)].thumbnailPath];
    if (!cell.loaded && cell.found) {
        cell.pixmap = QPixmap(m_session.project().images[std::size_t(index)].thumbnailPath);
        cell.loaded = true;
    }
    return cell.pixmap;
}

void ThumbnailGrid::rebuild()
{
    // A rebuild requested while a command runs is dropped, not deferred.
    if (m_commandRunning)
        return;
    const AlbumProject &project = m_session.project();
    const QString dateFormat = m_session.settings().dateFormat;
    // The old cache is swapped out so that unchanged thumbnails can lend it their data. Cells for
    // paths no longer in the project are discarded with it.
    QHash<QString, Cell> previous;
    previous.swap(m_cells);
    for (const ImageEntry &entry : project.images) {
        Cell cell;
        cell.stamp = QFileInfo(entry.thumbnailPath).lastModified();
        // A thumbnail unchanged since it was read keeps its pixels.
        const auto old = previous.constFind(entry.thumbnailPath);
        // Reuse requires the old cell to have been found, so a thumbnail missing last time is read
        // again even when its stamp compares equal.
        if (old != previous.cend() && old->stamp == cell.stamp && old->found) {
            cell.size = old->size;
            cell.found = true;
            cell.loaded = old->loaded;
            cell.pixmap = old->pixmap;
        } else {
            // Only the header now; the pixels when the cell is first seen.
            QImageReader reader(entry.thumbnailPath);
            cell.size = reader.size();
            // A thumbnail counts as found only when its header gives a valid size and the reader
            // can decode the format.
            cell.found = cell.size.isValid() && reader.canRead();
        }
        if (cell.found) {
            const QString date = OriginalDateText(entry.originalPath, dateFormat);
            const QString size = FileSizeTextOf(entry.originalPath);
            // Three label lines, each led by a space: the file name, the original's date and the
            // original's file size.
            cell.label = u' ' + entry.fileName + QStringLiteral("\n ") + date + QStringLiteral("\n ") + size;
            cell.labelTip =
                QStringLiteral("name: ") + entry.fileName + QStringLiteral("\ndate: ") + date + QStringLiteral("\nsize: ") + size;
        } else {
            cell.size = QSize();
            cell.label = QStringLiteral("File Not Found");
        }
        m_cells.insert(entry.thumbnailPath, cell);
    }
    // A rebuild recounts the columns even at the same width.
    m_lastWidth = -1;
    // The list is refilled first so that its rows and selection match the new pictures. The column
    // count needs the picture count, and relayout then uses both.
    fillList();
    updateColumnCount();
    relayout();
}

void ThumbnailGrid::setCommandRunning(bool running)
{
    if (running == m_commandRunning)
        return;
    if (running) {
        // A drag in progress is dropped, so that no drop can land once the command has started.
        m_dragging = false;
        m_dragSource = -1;
        viewport()->unsetCursor();
        // The grab is taken before the flag is set, so the paint it triggers still draws the real
        // grid into the held picture.
        m_heldPicture = viewport()->grab();
    } else {
        m_heldPicture = QPixmap();
    }
    m_commandRunning = running;
    viewport()->update();
}

void ThumbnailGrid::fillList()
{
    // The selection is saved by row index and restored to the same indexes, so after a reorder the
    // same rows stay selected, not the same pictures. Blocking the list's signals keeps the clear
    // and refill from reaching the grid's handlers.
    const QList<int> selected = selectedPictures();
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const ImageEntry &entry : m_session.project().images)
        m_list->addItem(entry.fileName);
    for (const int index : selected) {
        if (QListWidgetItem *item = m_list->item(index))
            item->setSelected(true);
    }
    // The current index is clamped to the last row, and it becomes -1 when the project has no
    // pictures.
    if (m_current >= count())
        m_current = count() - 1;
    if (m_current >= 0)
        m_list->setCurrentRow(m_current, QItemSelectionModel::NoUpdate);
    m_selectionLabel->setText(selectionText());
}

void ThumbnailGrid::relayout()
{
    updateScrollRange();
    m_selectionLabel->setText(selectionText());
    viewport()->update();
}

void ThumbnailGrid::updateScrollRange()
{
    const CellGeometry cells = geometryNow();
    // Content height runs to the last row's bottom plus one closing spacing. For example, 7
    // pictures in 3 columns make 3 rows. Each range is the content size minus the viewport,
    // floored at zero.
    const int rows = (count() + m_columns - 1) / m_columns;
    const int height = rows == 0 ? 0 : cells.panel(0, rows - 1).bottom() + 1 + cells.spacing;
    verticalScrollBar()->setSingleStep(cells.scrollStep());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    const int width = cells.panel(m_columns - 1, 0).right() + 1 + cells.spacing;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

bool ThumbnailGrid::updateColumnCount()
{
    const int width = viewport()->width();
    const int spacing = geometryNow().spacing;
    // Returns true only when the column count changed. Nothing is recounted while neither width
    // nor spacing changed since the last count, or while the project is empty, which leaves
    // m_columns as it was.
    if ((width == m_lastWidth && spacing == m_lastSpacing) || count() == 0)
        return false;
    m_lastWidth = width;
    m_lastSpacing = spacing;
    const int columns = geometryNow().columnsFor(width);
    if (columns == m_columns)
        return false;
    m_columns = columns;
    // The new count goes to both the project's style and the program settings, and the view
    // scrolls back to the top because every row has moved.
    m_session.project().style.setInteger(ColumnsKey(), columns);
    m_session.settings().workspaceColumns = columns;
    verticalScrollBar()->setValue(0);
    relayout();
    return true;
}

// ---- selection ------------------------------------------------------------------------------

QList<int> ThumbnailGrid::selectedPictures() const
{
    QList<int> selected;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            selected << row;
    }
    return selected;
}

// For example "Selected :2 # 7", or "Selected : all" when every row is chosen, and empty text for
// an empty list.
QString ThumbnailGrid::selectionText() const
{
    const int total = m_list->count();
    if (total == 0)
        return {};
    const int chosen = int(m_list->selectedItems().size());
    if (chosen == total)
        return QStringLiteral("Selected : all");
    return QStringLiteral("Selected :%1 # %2").arg(chosen).arg(total);
}

void ThumbnailGrid::selectOnly(int index)
{
    // An index outside the list only clears the selection.
    m_list->clearSelection();
    if (QListWidgetItem *item = m_list->item(index))
        item->setSelected(true);
}

void ThumbnailGrid::selectRange(int from, int to)
{
    m_list->clearSelection();
    // Both ends are included, in either order.
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
        if (QListWidgetItem *item = m_list->item(row))
            item->setSelected(true);
    }
}

void ThumbnailGrid::setCurrent(int index)
{
    // An invalid index changes nothing and emits nothing.
    if (index < 0 || index >= count())
        return;
    m_current = index;
    {
        // Blocked so that the list's currentRowChanged does not run setCurrent again through the
        // constructor's connection.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    showPictureInfo(index);
    viewport()->update();
    emit currentPictureChanged(index);
}

void ThumbnailGrid::press(int index, Qt::KeyboardModifiers modifiers)
{
    // Ctrl toggles only the clicked picture, and the index must have a list row. Shift selects
    // from the anchor to the clicked picture. Any other click selects the clicked picture alone.
    if (modifiers & Qt::ControlModifier) {
        QListWidgetItem *item = m_list->item(index);
        item->setSelected(!item->isSelected());
    } else if ((modifiers & Qt::ShiftModifier) && m_lastClicked >= 0) {
        selectRange(m_lastClicked, index);
    } else {
        selectOnly(index);
    }
    // A Shift click keeps the anchor, so successive Shift clicks all extend from the same start.
    if (!(modifiers & Qt::ShiftModifier) || m_lastClicked < 0)
        m_lastClicked = index;
    setCurrent(index);
}

QString ThumbnailGrid::infoText(int index) const
{
    // Gives the thumbnail's file name, its pixel size and its file size, then the original's file
    // size. The text is empty when the picture has no cell.
    const Cell *cell = cellOf(index);
    if (!cell)
        return {};
    const ImageEntry &entry = m_session.project().images[std::size_t(index)];
    return QStringLiteral("[ info:  %1,  %2 x %3,  %4,  original: %5 ]")
        .arg(FileNameOf(entry.thumbnailPath))
        .arg(cell->size.width())
        .arg(cell->size.height())
        .arg(FileSizeTextOf(entry.thumbnailPath), FileSizeTextOf(entry.originalPath));
}

void ThumbnailGrid::showPictureInfo(int index)
{
    m_infoLabel->setText(infoText(index));
    scrollIntoView(index);
}

void ThumbnailGrid::scrollIntoView(int index)
{
    const QRect panel = panelRect(index);
    const int spacing = geometryNow().spacing;
    const int top = panel.top() - verticalScrollBar()->value();
    const int below = viewport()->height() - (top + panel.height());
    // Scrolls only when the panel is cut off. A panel above the view is brought to one spacing
    // below the top edge, and one below the view to one spacing above the bottom edge.
    if (top < 0)
        verticalScrollBar()->setValue(panel.top() - spacing);
    else if (below < 0)
        verticalScrollBar()->setValue(panel.bottom() + 1 + spacing - viewport()->height());
}

// ---- commands -------------------------------------------------------------------------------

void ThumbnailGrid::afterReorder(int current)
{
    // The view first jumps to the top, then setCurrent scrolls the moved picture back into view.
    // The selection collapses to the moved picture, which also becomes the Shift anchor.
    verticalScrollBar()->setValue(0);
    m_session.project().style.setText(keys::sortedBy, QLatin1String(kNoName));
    fillList();
    selectOnly(current);
    m_lastClicked = current;
    relayout();
    setCurrent(current);
    emit picturesChanged();
}

void ThumbnailGrid::dropThumbnail(int source, int target)
{
    // A drop onto the source itself, or off any thumbnail (target -1), does nothing. A completed
    // drop is saved through autoSave, while the move buttons only mark the project modified.
    if (source == target || source < 0 || target < 0 || source >= count() || target >= count())
        return;
    m_session.project().movePicture(source, target);
    afterReorder(target);
    m_lifecycle.autoSave();
}

void ThumbnailGrid::moveUp()
{
    // Uses the list's current row, not m_current, so the first row cannot move up and no current
    // row moves nothing.
    const int index = m_list->currentRow();
    if (index <= 0 || index >= count())
        return;
    m_session.project().movePicture(index, index - 1);
    afterReorder(index - 1);
    m_lifecycle.markModified();
}

void ThumbnailGrid::moveDown()
{
    const int index = m_list->currentRow();
    if (index < 0 || index >= count() - 1)
        return;
    m_session.project().movePicture(index, index + 1);
    afterReorder(index + 1);
    m_lifecycle.markModified();
}

void ThumbnailGrid::sort(SortKey key)
{
    if (count() == 0)
        return;
    // The wait cursor is restored at the end, with no early return in between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    verticalScrollBar()->setValue(0);
    // The current picture is remembered by thumbnail path. With no current picture the path is
    // empty, and m_current ends as -1 unless some entry has an empty path.
    const QString currentThumbnail =
        m_current >= 0 ? m_session.project().images[std::size_t(m_current)].thumbnailPath : QString();
    SortPictures(m_session.project(), key, m_session.settings().dateFormat);
    // The current picture stays current wherever it went.
    const auto &images = m_session.project().images;
    const auto found = std::find_if(images.begin(), images.end(),
                                    [&](const ImageEntry &entry) { return entry.thumbnailPath == currentThumbnail; });
    m_current = found == images.end() ? -1 : int(found - images.begin());
    m_list->clearSelection();
    fillList();
    relayout();
    m_lifecycle.markModified();
    QApplication::restoreOverrideCursor();
    emit picturesChanged();
}

void ThumbnailGrid::deleteSelected()
{
    // selectedPictures lists rows in ascending order, so front() is the lowest selected row.
    const QList<int> selected = selectedPictures();
    if (selected.isEmpty())
        return;
    if (m_session.prompts().message(MessageKind::Confirmation, QStringLiteral("Are you sure to delete the selected thumbnails"),
                                    Buttons::YesNo) != Answer::Yes)
        return;
    DeletePictures(m_session.project(), selected, m_session.folders().dataFolder);
    m_list->clearSelection();
    // Deleting rows 2 and 5 of 7 pictures leaves 5, with row 2 current. Deleting every picture
    // gives -1, and no picture is made current.
    m_current = std::min(selected.front(), count() - 1);
    m_lastClicked = -1;
    rebuild();
    // With its last picture gone the album keeps only its stylesheet: no page may link a deleted file.
    if (m_session.project().state.isOpen())
        m_lifecycle.createAllPages();
    m_lifecycle.imageCommands().updateStatusTotals();
    m_lifecycle.autoSave();
    if (m_current >= 0)
        setCurrent(m_current);
    emit picturesChanged();
}

void ThumbnailGrid::nextPicture()
{
    // With no current row (-1) this goes to row 0. On the last row nothing happens.
    const int index = m_list->currentRow();
    if (index + 1 >= count())
        return;
    selectOnly(index + 1);
    setCurrent(index + 1);
}

void ThumbnailGrid::previousPicture()
{
    // On row 0, or with no current row, this selects row 0 again. An empty list does nothing.
    const int index = std::max(0, m_list->currentRow() - 1);
    if (index >= count())
        return;
    selectOnly(index);
    setCurrent(index);
}

// ---- painting and input ---------------------------------------------------------------------

QPoint ThumbnailGrid::scrolled(QPoint viewportPoint) const
{
    // Turns viewport coordinates into content coordinates by adding both scroll offsets.
    return viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

int ThumbnailGrid::pictureAt(QPoint viewportPoint, bool thumbnailOnly) const
{
    const QPoint at = scrolled(viewportPoint);
    const CellGeometry cells = geometryNow();
    // Column and row come from integer division. The panel check below then rejects points in the
    // spacing gaps, and the explicit x < spacing test catches the left margin, which division
    // would round into column 0. The row step used is scrollStep.
    const int column = (at.x() - cells.spacing) / (cells.spacing + cells.panelWidth());
    const int row = (at.y() - (cells.nameLabel ? 0 : cells.spacing)) / cells.scrollStep();
    if (at.x() < cells.spacing || column >= m_columns || at.y() < 0)
        return -1;
    const int index = row * m_columns + column;
    if (index >= count() || !panelRect(index).contains(at))
        return -1;
    if (thumbnailOnly && !thumbnailRect(index).contains(at))
        return -1;
    return index;
}

void ThumbnailGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const ProgramSettings &settings = m_session.settings();
    // The whole viewport is first filled with the workspace scroll colour, which shows in the gaps
    // and beyond the last panel.
    painter.fillRect(viewport()->rect(), colorOf(settings.workspaceScrollColour.bgr));
    if (m_commandRunning) {
        painter.drawPixmap(0, 0, m_heldPicture);
        return;
    }
    if (count() == 0)
        return;
    const CellGeometry cells = geometryNow();
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    // Painting runs from one row above the first visible row to one row below the last, so partly
    // visible rows at both edges are drawn.
    const int firstRow = std::max(0, offset.y() / cells.scrollStep() - 1);
    const int lastRow = (offset.y() + viewport()->height()) / cells.scrollStep() + 1;
    const QColor background = colorOf(settings.workspaceBackgroundColour.bgr);
    const QColor selected = colorOf(settings.workspaceSelectionColour.bgr);
    for (int index = firstRow * m_columns; index < std::min(count(), (lastRow + 1) * m_columns); ++index) {
        const QRect panel = panelRect(index);
        const QListWidgetItem *item = m_list->item(index);
        const QColor face = item && item->isSelected() ? selected : background;
        painter.fillRect(panel, face);
        if (settings.workspaceLook == WorkspaceLook::Raised)
            qDrawShadePanel(&painter, panel, palette(), false, 2);
        const QPixmap &pixmap = pixmapOf(index);
        if (!pixmap.isNull()) {
            const QRect thumbnail = thumbnailRect(index);
            // The dragged picture's own panel fades to 0.4 while a copy follows the cursor at 0.7.
            painter.setOpacity(m_dragging && index == m_dragSource ? 0.4 : 1.0);
            painter.drawPixmap(thumbnail.topLeft(), pixmap);
            painter.setOpacity(1.0);
        }
        if (cells.nameLabel) {
            const QRect label(panel.left() + 2, panel.bottom() + 1 - CellGeometry::kLabelHeight, panel.width() - 4,
                              CellGeometry::kLabelHeight - 2);
            painter.fillRect(label, kLabelColour);
            painter.setPen(Qt::black);
            // Long names are cut with an ellipsis rather than at the label's edge.
            QStringList lines = cellOf(index)->label.split(u'\n');
            for (QString &line : lines)
                line = painter.fontMetrics().elidedText(line, Qt::ElideRight, label.width());
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, lines.join(u'\n'));
        }
        if (index == m_current && hasFocus()) {
            painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
            painter.drawRect(panel.adjusted(1, 1, -2, -2));
        }
    }
    if (m_dragging && m_dragSource >= 0) {
        // The floating copy is drawn in viewport coordinates, centred on the cursor.
        painter.resetTransform();
        const QPixmap &pixmap = pixmapOf(m_dragSource);
        painter.setOpacity(0.7);
        painter.drawPixmap(m_dragPoint - QPoint(pixmap.width() / 2, pixmap.height() / 2), pixmap);
    }
}

QSize ThumbnailGrid::sizeHint() const
{
    const CellGeometry cells = geometryNow();
    const int frame = 2 * frameWidth();
    // Asks for room for five columns and two rows, plus the frame on both sides.
    return QSize(cells.panel(4, 0).right() + 1 + cells.spacing + frame, 2 * cells.scrollStep() + cells.spacing + frame);
}

void ThumbnailGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // While a command runs, columns and ranges are not updated, and the held picture keeps being
    // shown.
    if (m_commandRunning)
        return;
    updateColumnCount();
    updateScrollRange();
}

void ThumbnailGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    // A press on the thumbnail itself can start a drag. A press elsewhere on the panel only
    // selects, and a right click off the thumbnail does nothing.
    const int onThumbnail = pictureAt(event->position().toPoint(), true);
    const int onPanel = pictureAt(event->position().toPoint(), false);
    if (onThumbnail >= 0) {
        m_dragSource = onThumbnail;
        m_pressPoint = event->position().toPoint();
        // A right click on a picture of the selection keeps the selection for the pop-up menu.
        const QListWidgetItem *item = m_list->item(onThumbnail);
        if (event->button() != Qt::RightButton || !item->isSelected())
            press(onThumbnail, event->modifiers());
        else
            setCurrent(onThumbnail);
        // The pop-up opens only when a menu has been set.
        if (event->button() == Qt::RightButton && m_popup)
            m_popup->popup(event->globalPosition().toPoint());
    } else if (onPanel >= 0 && event->button() != Qt::RightButton) {
        m_dragSource = -1;
        press(onPanel, event->modifiers());
    }
}

void ThumbnailGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_dragSource < 0)
        return;
    const QPoint point = event->position().toPoint();
    const QPoint moved = point - m_pressPoint;
    // A drag starts only after the pointer has moved at least kDragThreshold pixels along either
    // axis from the press point.
    if (!m_dragging && (std::abs(moved.x()) >= kDragThreshold || std::abs(moved.y()) >= kDragThreshold))
        m_dragging = true;
    if (m_dragging) {
        m_dragPoint = point;
        const bool onThumbnail = pictureAt(point, true) >= 0;
        viewport()->setCursor(onThumbnail ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        // Near the edges the grid scrolls, so that a far place can be reached.
        if (point.y() < 10)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - 20);
        else if (point.y() > viewport()->height() - 10)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + 20);
        viewport()->update();
    }
}

void ThumbnailGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_dragging = false;
        viewport()->unsetCursor();
        // The drop target must be a thumbnail, so a release in a gap or a label gives -1, and
        // dropThumbnail ignores it.
        const int target = pictureAt(event->position().toPoint(), true);
        const int source = m_dragSource;
        m_dragSource = -1;
        viewport()->update();
        dropThumbnail(source, target);
    }
    // Also clears the source after a plain click that never became a drag.
    m_dragSource = -1;
}

void ThumbnailGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = pictureAt(event->position().toPoint(), true);
    if (index >= 0 && event->button() == Qt::LeftButton)
        emit pictureDoubleClicked(index);
}

void ThumbnailGrid::keyPressEvent(QKeyEvent *event)
{
    // An empty grid passes every key on to the base class.
    if (count() == 0)
        return QAbstractScrollArea::keyPressEvent(event);
    const int pageRows = std::max(1, viewport()->height() / geometryNow().scrollStep());
    // Moves start from the current picture, or from 0 when there is none. Page keys jump by as
    // many whole rows as fit in the viewport.
    const int from = std::max(0, m_current);
    int to = from;
    switch (event->key()) {
    case Qt::Key_Left: to = from - 1; break;
    case Qt::Key_Right: to = from + 1; break;
    case Qt::Key_Up: to = from - m_columns; break;
    case Qt::Key_Down: to = from + m_columns; break;
    case Qt::Key_PageUp: to = from - pageRows * m_columns; break;
    case Qt::Key_PageDown: to = from + pageRows * m_columns; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count() - 1; break;
    case Qt::Key_Delete: deleteSelected(); return;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            m_list->selectAll();
            return;
        }
        return QAbstractScrollArea::keyPressEvent(event);
    default: return QAbstractScrollArea::keyPressEvent(event);
    }
    // Targets are clamped into range. With 3 columns, 9 pictures and picture 7 current, Down gives
    // 10, clamped to 8.
    to = std::clamp(to, 0, count() - 1);
    // Shift extends the selection from the anchor, which is set to the start point if there is
    // none. Ctrl moves only the current picture and leaves the selection unchanged. A plain key
    // selects the target alone and makes it the anchor.
    if (event->modifiers() & Qt::ShiftModifier) {
        if (m_lastClicked < 0)
            m_lastClicked = from;
        selectRange(m_lastClicked, to);
    } else if (!(event->modifiers() & Qt::ControlModifier)) {
        selectOnly(to);
        m_lastClicked = to;
    }
    setCurrent(to);
}

QString ThumbnailGrid::tipOf(int index) const
{
    const Cell *cell = cellOf(index);
    // "not found" is shown even when the info pop-up flag is off. Otherwise the tip is empty while
    // the flag is off.
    if (!cell || !cell->found)
        return QStringLiteral("not found");
    if (!m_session.project().style.flag(keys::thumbnailInfoPopup))
        return {};
    const AlbumProject &project = m_session.project();
    const ImageEntry &entry = project.images[std::size_t(index)];
    return QStringList{QStringLiteral("number:    %1").arg(index + 1),
                       QStringLiteral("name:      ") + FileNameOf(entry.thumbnailPath),
                       QStringLiteral("size:      %1 x %2").arg(cell->size.width()).arg(cell->size.height()),
                       QStringLiteral("file size: ") + FileSizeTextOf(entry.thumbnailPath),
                       QStringLiteral("short:     ") + project.shortDescription(index),
                       QStringLiteral("long:      ") + project.longDescription(index)}
        .join(u'\n');
}

bool ThumbnailGrid::viewportEvent(QEvent *event)
{
    // Tooltips are hidden and swallowed while a command runs.
    if (event->type() == QEvent::ToolTip && m_commandRunning) {
        QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint point = help->pos();
        const int index = pictureAt(point, false);
        QString tip;
        // The full tip appears over the thumbnail. Elsewhere on the panel the label's tip appears,
        // but only when name labels are shown and the info pop-up flag is on. Every tooltip event
        // is consumed here, and an empty tip hides any tooltip that is showing.
        if (index >= 0 && thumbnailRect(index).contains(scrolled(point))) {
            tip = tipOf(index);
        } else if (index >= 0 && geometryNow().nameLabel && m_session.project().style.flag(keys::thumbnailInfoPopup)) {
            tip = cellOf(index)->labelTip;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}
