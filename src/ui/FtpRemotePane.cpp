/*
 * Builds the remote half: a tool bar with the start-directory box, a title showing the current
 * remote directory, and a horizontal splitter holding a folder tree and a detailed listing.
 * showListing rebuilds both views from one directory's entries and remembers that directory, which
 * the tree's click handler uses to skip the folder already shown. Clicks in either view leave as
 * folderClicked; the tree sends absolute paths and the listing sends bare names. The window reads
 * selection and the size accessors for its commands and its saved layout.
 */
#include "ui/FtpRemotePane.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// kFolderRole marks listing rows and kPathRole marks tree nodes; they share a value but live in
// different widgets.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole;

// Shared by showListing and clear, so the label reads the same with and without a directory.
const QString kCurrentDirectory = QStringLiteral("Current Directory: ");

}

FtpRemotePane::FtpRemotePane(const QList<QAction *> &tools, QAction *takeAsStart, const QList<QAction *> &popup, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(this);
    toolBar->addActions(tools);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(QStringLiteral(" Remote Dir: "), toolBar));
    m_startDirectory = new QLineEdit(toolBar);
    m_startDirectory->setObjectName(QStringLiteral("EditRemoteDir"));
    m_startDirectory->setMaximumWidth(220);
    toolBar->addWidget(m_startDirectory);
    toolBar->addAction(takeAsStart);
    layout->addWidget(toolBar);
    auto *title = new QHBoxLayout;
    auto *site = new QLabel(QStringLiteral("Remote Site"), this);
    site->setStyleSheet(QStringLiteral("font-weight: bold"));
    title->addWidget(site);
    m_currentLabel = new QLabel(kCurrentDirectory, this);
    m_currentLabel->setObjectName(QStringLiteral("LabelRemoteDir"));
    title->addWidget(m_currentLabel, 1);
    layout->addLayout(title);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("MFtpTreeView1"));
    m_tree->setHeaderHidden(true);
    // Clicking the node of the current directory sends nothing, so the listing already shown is
    // not requested again.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QString target = item->data(0, kPathRole).toString();
        if (target != m_currentDirectory)
            emit folderClicked(target);
    });
    m_listing = new QTreeWidget(m_splitter);
    m_listing->setObjectName(QStringLiteral("MFtpListView1"));
    m_listing->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                QStringLiteral("Modified"), QStringLiteral("Attributes"), QStringLiteral("Owner"),
                                QStringLiteral("Group"), QStringLiteral("Description")});
    m_listing->setRootIsDecorated(false);
    m_listing->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The handler ignores which row was clicked and scans the whole selection; see
    // onListingClicked.
    connect(m_listing, &QTreeWidget::itemClicked, this, &FtpRemotePane::onListingClicked);
    // The popup actions appear as the listing's right-click menu.
    m_listing->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_listing->addActions(popup);
    // Extra width goes to the listing, not the tree.
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);
}

void FtpRemotePane::showListing(const QList<RemoteEntry> &entries, const QString &currentDirectory)
{
    m_currentDirectory = currentDirectory;
    m_currentLabel->setText(kCurrentDirectory + currentDirectory);
    m_listing->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QLocale locale;
    QStringList folders;
    for (const RemoteEntry &entry : entries) {
        // A negative size leaves the size cell blank.
        auto *item = new QTreeWidgetItem(m_listing,
                                         {entry.name, entry.size < 0 ? QString() : locale.toString(entry.size), entry.type,
                                          entry.modified, entry.attributes, entry.owner, entry.group, entry.description});
        item->setIcon(0, entry.isFolder ? folderIcon : fileIcon);
        // Stored so that selection and onListingClicked can tell folders from files without
        // parsing the cells.
        item->setData(0, kFolderRole, entry.isFolder);
        if (entry.isFolder)
            folders << entry.name;
    }
    // The tree: the folders down to the current one, and the current one's subfolders.
    m_tree->clear();
    auto *node = new QTreeWidgetItem(m_tree, {QStringLiteral("/")});
    node->setData(0, kPathRole, QStringLiteral("/"));
    node->setIcon(0, folderIcon);
    QString path;
    // Builds one node per path part under "/": "/pub/img" gives / (path "/"), pub ("/pub") and img
    // ("/pub/img"). For "/" there are no parts, so path stays empty and node stays the root.
    for (const QString &part : currentDirectory.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        node = new QTreeWidgetItem(node, {part});
        node->setData(0, kPathRole, path);
        node->setIcon(0, folderIcon);
    }
    for (const QString &folder : std::as_const(folders)) {
        auto *child = new QTreeWidgetItem(node, {folder});
        // At the root, path is empty, so subfolder "x" gets "/x" rather than "//x"; under /pub/img
        // it gets "/pub/img/x".
        child->setData(0, kPathRole, path + QLatin1Char('/') + folder);
        child->setIcon(0, folderIcon);
    }
    m_tree->expandAll();
    // Marks the node of the current directory.
    m_tree->setCurrentItem(node);
}

void FtpRemotePane::clear()
{
    m_currentDirectory.clear();
    m_currentLabel->setText(kCurrentDirectory);
    m_listing->clear();
    m_tree->clear();
}

QString FtpRemotePane::startDirectory() const
{
    return m_startDirectory->text();
}

void FtpRemotePane::setStartDirectory(const QString &folder)
{
    m_startDirectory->setText(folder);
}

FtpRemotePane::Selection FtpRemotePane::selection() const
{
    Selection selection;
    // Rows are split by the stored folder flag. Only the first folder met is kept; later folders
    // are dropped.
    for (const QTreeWidgetItem *item : m_listing->selectedItems()) {
        if (!item->data(0, kFolderRole).toBool())
            selection.files << item->text(0);
        else if (selection.folder.isEmpty())
            selection.folder = item->text(0);
    }
    return selection;
}

void FtpRemotePane::onListingClicked()
{
    // Scans rows top to bottom, so the first selected folder wins even if the clicked row was a
    // file. With no folder selected, nothing is sent.
    for (int row = 0; row < m_listing->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_listing->topLevelItem(row);
        if (item->isSelected() && item->data(0, kFolderRole).toBool()) {
            emit folderClicked(item->text(0));
            return;
        }
    }
}

int FtpRemotePane::treeWidth() const
{
    return m_splitter->sizes().value(0);
}

void FtpRemotePane::setTreeWidth(int width)
{
    // The listing gets the splitter's current width minus the tree, but at least 100.
    m_splitter->setSizes({width, std::max(100, m_splitter->width() - width)});
}

int FtpRemotePane::columnWidth(int column) const
{
    return m_listing->columnWidth(column);
}

void FtpRemotePane::setColumnWidth(int column, int width)
{
    m_listing->setColumnWidth(column, width);
}

}
