/*
 * Builds the welcome panel's column of heading, introduction, two command buttons and
 * recent-projects list, and turns a click or Enter on a list entry into recentChosen. showRecent
 * fills the list and keeps the paths in m_paths, which choose indexes by row. The event filter on
 * the list and its viewport decides what counts as a choice, and choose emits the signal later
 * through the event queue. Only one of the list and the "no recent" label is visible at a time.
 */
#include "ui/WelcomePanel.h"

#include "core/TextUtils.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kelmo {

namespace {

// Scales the label's own default font size; for example, scale 2.0 turns a 9 pt font into 18 pt.
QLabel *textLabel(const QString &text, const char *name, qreal scale, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}

WelcomePanel::WelcomePanel(QAction *newAlbum, QAction *openProject, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WelcomePanel"));
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    // One part of stretch above and two below put the column somewhat above the vertical middle.
    column->addStretch(1);
    column->addWidget(textLabel(QStringLiteral("Welcome to Kelmo"), "WelcomeHeading", 2.0, true, this));
    column->addWidget(textLabel(QStringLiteral("Turn a folder of photographs into a web album: choose the folder, "
                                               "or drop it on this window."),
                                "WelcomeIntroduction", 1.1, false, this));
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(commandButton(newAlbum, "WelcomeNewAlbum", QStringLiteral("New album from a folder\u2026")));
    buttons->addWidget(commandButton(openProject, "WelcomeOpenProject", QStringLiteral("Open project\u2026")));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(16);
    column->addWidget(textLabel(QStringLiteral("Recent projects"), "WelcomeRecentCaption", 1.2, true, this));

    m_recent = new QListWidget(this);
    m_recent->setObjectName(QStringLiteral("WelcomeRecentProjects"));
    m_recent->setToolTip(QStringLiteral("Click or press Enter to open a project"));
    m_recent->setTextElideMode(Qt::ElideMiddle);
    m_recent->setIconSize(QSize(24, 24));
    m_recent->setSpacing(2);
    m_recent->setAlternatingRowColors(true);
    // As tall as its entries while there is room, scrolling when there is not.
    m_recent->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_recent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Keys reach the list itself but mouse events reach its viewport, so the filter watches both.
    m_recent->installEventFilter(this);
    m_recent->viewport()->installEventFilter(this);
    column->addWidget(m_recent);
    m_noRecent =
        textLabel(QStringLiteral("The albums you make or open will be listed here."), "WelcomeNoRecent", 1.0, false, this);
    column->addWidget(m_noRecent);
    column->addStretch(2);

    // The column keeps to the middle of a wide workspace.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addLayout(column, 0, 1);
    // Stretches of 1, 4 and 1 give the column four sixths of the width, with equal margins on each
    // side.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 1);
}

// Icon and tooltip are copied from the action once, here; a click only triggers the action, which
// does the work.
QPushButton *WelcomePanel::commandButton(QAction *action, const char *name, const QString &caption)
{
    auto *button = new QPushButton(action->icon(), caption, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(action->toolTip());
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    button->setFont(font);
    button->setIconSize(QSize(24, 24));
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void WelcomePanel::showRecent(const QStringList &recent)
{
    // The rows are rebuilt, so a press on an old row must not open the new entry at the same row.
    m_pressedRow = -1;
    m_paths = recent;
    m_recent->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString &path : recent) {
        // Two lines per entry: the file name without its extension, then its folder in native
        // separators.
        QString text = NameWithoutExtension(FileNameOf(path)) + u'\n' + QDir::toNativeSeparators(FolderOf(path));
        auto *item = new QListWidgetItem(icon, QString(), m_recent);
        item->setToolTip(QDir::toNativeSeparators(path));
        // Choosing a missing one takes it off the list, as the recent menus do.
        if (!QFileInfo(path).isFile()) {
            text += QStringLiteral("  (not found)");
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
        item->setText(text);
    }
    // Enter opens the first entry without a selection drawn before the user picks one.
    if (!recent.isEmpty())
        m_recent->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_recent->setVisible(!recent.isEmpty());
    m_noRecent->setVisible(recent.isEmpty());
}

void WelcomePanel::choose(int row)
{
    // currentRow() and indexAt() give -1 when there is no current row or the press was outside
    // every row.
    if (row < 0 || row >= m_paths.size())
        return;
    // Opening rebuilds this list; the list first finishes the event that chose the entry.
    QMetaObject::invokeMethod(
        this, [this, path = m_paths[row]] { emit recentChosen(path); }, Qt::QueuedConnection);
}

bool WelcomePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_recent && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt::Key_Enter is the keypad key and Key_Return the main one; both choose the entry.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(m_recent->currentRow());
            return true;
        }
        return false;
    }
    if (watched != m_recent->viewport())
        return false;
    const auto rowAt = [this](QEvent *mouse) {
        return m_recent->indexAt(static_cast<QMouseEvent *>(mouse)->position().toPoint()).row();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press with any button other than the left one, or one on an empty part of the
        // viewport, records -1 so its release opens nothing.
        m_pressedRow = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton ? rowAt(event) : -1;
        return false;
    case QEvent::MouseButtonRelease: {
        // The pressed row is cleared on every release, whether or not it leads to a choice.
        const int pressed = std::exchange(m_pressedRow, -1);
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && pressed >= 0 && rowAt(event) == pressed)
            choose(pressed);
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // The first click of the two has opened the entry; the second must not open another.
        m_pressedRow = -1;
        return true;
    default: return false;
    }
}

}
