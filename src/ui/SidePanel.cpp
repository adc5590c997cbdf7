/*
 * Builds the side panel. A tool bar sits on top, above a vertical splitter. The splitter's upper
 * part holds the picture list over the description panel, and its lower part is a tab widget whose
 * first tab holds the settings tree. Clicks and key moves in the tree emit settingsPageChosen with
 * the node's page. The tool bar's buttons emit the sort and move signals. The sort menu reads the
 * project's ascending flags each time it opens, so its arrows follow the current style.
 */
#include "ui/SidePanel.h"

#include "core/ProgramSession.h"
#include "ui/DescriptionPanel.h"
#include "ui/NamedWidget.h"
#include "ui/SettingsTree.h"

#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace kelmo {

namespace {

// The sort menu's items; each shows which way its next sort goes.
struct SortItem {
    const char *objectName;
    const char *caption;
    SortKey key;
    StyleKey ascending;
};
// Each row pairs a menu caption with the sort key it requests and the style flag whose value picks
// the item's arrow icon.
constexpr SortItem kSortItems[] = {
    {"SortbyName1", "Sort by Name", SortKey::Name, keys::sortNameAscending},
    {"SortbyDate1", "Sort by Date", SortKey::Date, keys::sortDateAscending},
    {"SortbySize1", "Sort by Size", SortKey::Size, keys::sortSizeAscending},
};

}

SidePanel::SidePanel(ProgramSession &session, ProjectLifecycle &lifecycle, QAction *deleteThumbnails, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("LeftPanel"));
    setMinimumWidth(kMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_toolBar->setIconSize(QSize(16, 16));
    layout->addWidget(m_toolBar);

    m_listSplitter = new QSplitter(Qt::Vertical, this);
    m_listSplitter->setObjectName(QStringLiteral("Splitter2"));
    // With collapsing off, neither the list half nor the page control can be dragged down to
    // nothing.
    m_listSplitter->setChildrenCollapsible(false);
    QWidget *upper = NamedWidget("PanelList");
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    m_pictureList = new QListWidget(upper);
    m_pictureList->setObjectName(QStringLiteral("ListBox"));
    m_pictureList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With stretch factors 1 here and 2 for the descriptions, the list gets about a third of the
    // upper part's spare height and the descriptions two thirds.
    upperLayout->addWidget(m_pictureList, 1);
    QWidget *descriptions = NamedWidget("PanelDescriptions", upper);
    m_descriptions = new DescriptionPanel(session, lifecycle, descriptions);
    (new QVBoxLayout(descriptions))->addWidget(m_descriptions);
    descriptions->layout()->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(descriptions, 2);
    m_listSplitter->addWidget(upper);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl4"));
    QWidget *textPage = NamedWidget("TabSheetText");
    auto *textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(textPage);
    m_tree->setObjectName(QStringLiteral("TV"));
    FillSettingsTree(m_tree);
    textLayout->addWidget(m_tree);
    m_pages->addTab(textPage, QStringLiteral("Text"));
    m_pages->addTab(NamedWidget("TabSheetNotFramed"), QStringLiteral("Not Framed"));
    m_pages->addTab(NamedWidget("TabSheetFramed"), QStringLiteral("Framed"));
    m_listSplitter->addWidget(m_pages);
    layout->addWidget(m_listSplitter, 1);

    // itemClicked also fires for the node that is already current, which currentItemChanged does
    // not, so clicking that node again still shows its page. A click on a new node can emit the
    // same page twice, once through each connection.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            emit settingsPageChosen(SettingsPageOf(item));
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &SidePanel::markSelectedNode);
    buildToolBar(deleteThumbnails);
}

void SidePanel::buildToolBar(QAction *deleteThumbnails)
{
    m_toolBar->addAction(deleteThumbnails);
    auto *sort = new QToolButton(m_toolBar);
    sort->setObjectName(QStringLiteral("BtnSort"));
    sort->setToolTip(QStringLiteral("sort"));
    sort->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    auto *sortMenu = new QMenu(sort);
    sortMenu->setObjectName(QStringLiteral("MenuSort"));
    // The pairs of menu action and flag are captured by value in the aboutToShow handler below, so
    // they outlive this function.
    std::vector<std::pair<QAction *, StyleKey>> directions;
    for (const SortItem &row : kSortItems) {
        QAction *item = sortMenu->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QLatin1String(row.objectName));
        connect(item, &QAction::triggered, this, [this, key = row.key] { emit sortRequested(key); });
        directions.emplace_back(item, row.ascending);
    }
    // The icons are set only when the menu is about to open. A true flag shows a down arrow and a
    // false flag an up arrow, so a flag changed by a sort shows at the next opening.
    connect(sortMenu, &QMenu::aboutToShow, this, [this, directions] {
        for (const auto &[item, ascending] : directions)
            item->setIcon(
                style()->standardIcon(m_session.project().style.flag(ascending) ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    });
    sort->setMenu(sortMenu);
    // In this mode the button's arrow part opens the sort menu.
    sort->setPopupMode(QToolButton::MenuButtonPopup);
    m_toolBar->addWidget(sort);
    m_toolBar->addSeparator();
    m_toolBar->addSeparator();
    // Both buttons come from a two-entry list of object name, tooltip, standard icon and the
    // signal to emit. Each button's clicked signal is connected straight to that signal member.
    for (const auto &[name, hint, icon, signal] :
         {std::tuple{"BtnLBUp", "move selected item up", QStyle::SP_ArrowUp, &SidePanel::moveUpRequested},
          std::tuple{"BtnLBDown", "move selected item down", QStyle::SP_ArrowDown, &SidePanel::moveDownRequested}}) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QLatin1String(hint));
        button->setIcon(style()->standardIcon(icon));
        connect(button, &QToolButton::clicked, this, signal);
        m_toolBar->addWidget(button);
    }
}

void SidePanel::markSelectedNode(QTreeWidgetItem *item)
{
    // Walks every node in the tree, making only the new current node bold. A null item leaves no
    // node bold.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QFont font = (*it)->font(0);
        font.setBold(*it == item);
        (*it)->setFont(0, font);
    }
    // Keys move the current node; its page follows.
    if (item)
        emit settingsPageChosen(SettingsPageOf(item));
}

}
