#pragma once

#include "commands/PictureOrder.h"

#include <QWidget>

class QAction;
class QListWidget;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The main window's side panel (`LeftPanel`): its tool bar (`ToolBar2`: delete, sort, move up and
// down), the picture list with the description editors above the page control `PageControl4`,
// whose "Text" page holds the settings tree. What the panel's controls ask for goes out as signals.
namespace kelmo {

class DescriptionPanel;
class ProgramSession;
class ProjectLifecycle;

class SidePanel : public QWidget {
    Q_OBJECT
public:
    // Narrower, the settings tree's names and the side tool bar are cut off.
    static constexpr int kMinimumWidth = 220;

    // deleteThumbnails: the window's command, which leads the tool bar.
    SidePanel(ProgramSession &session, ProjectLifecycle &lifecycle, QAction *deleteThumbnails, QWidget *parent = nullptr);

    QToolBar *toolBar() const { return m_toolBar; }
    QListWidget *pictureList() const { return m_pictureList; }
    DescriptionPanel *descriptions() const { return m_descriptions; }
    // The picture list above, the page control below.
    QSplitter *listSplitter() const { return m_listSplitter; }
    QTabWidget *pages() const { return m_pages; }

signals:
    // A node of the settings tree was clicked or became the current one.
    void settingsPageChosen(int page);
    void sortRequested(SortKey key);
    void moveUpRequested();
    void moveDownRequested();

private:
    void buildToolBar(QAction *deleteThumbnails);
    void markSelectedNode(QTreeWidgetItem *item);

    ProgramSession &m_session;
    QToolBar *m_toolBar = nullptr;
    QSplitter *m_listSplitter = nullptr;
    QListWidget *m_pictureList = nullptr;
    DescriptionPanel *m_descriptions = nullptr;
    QTabWidget *m_pages = nullptr;
    QTreeWidget *m_tree = nullptr;
};

}
