/*
 * Builds the local half of the FTP window: a folder tree backed by a file system model, split
 * vertically from a lower part with the recent-projects chooser, the file list and a tool bar.
 * Clicks in the tree and choices in the chooser leave only as signals that carry a path or a
 * project file; the window answers by calling selectFolder and listFolder. listFolder fills the
 * list and remembers the folder, and selectedFiles puts that folder in front of each selected
 * name. Rows are sorted only on header clicks, through sortBy and the row type's comparison.
 */
#include "ui/FtpLocalPane.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// Raw values are kept beside the shown text, because the time and size cells hold localized
// strings that would not compare correctly as text.
constexpr int kNameRole = Qt::UserRole;
constexpr int kTimeRole = Qt::UserRole + 1;
constexpr int kSizeRole = Qt::UserRole + 2;

// A row of the file list, ordered by the clicked column; ties fall back to the name.
class LocalItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Columns 1 and 2 compare the stored QDateTime and byte count. Ties, and column 0, compare
    // names case-insensitively, so "a.jpg" comes before "B.jpg".
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int byName = text(0).compare(other.text(0), Qt::CaseInsensitive);
        switch (treeWidget() ? treeWidget()->sortColumn() : 0) {
        case 1: {
            const QDateTime a = data(1, kTimeRole).toDateTime();
            const QDateTime b = other.data(1, kTimeRole).toDateTime();
            return a != b ? a < b : byName < 0;
        }
        case 2: {
            const qint64 a = data(2, kSizeRole).toLongLong();
            const qint64 b = other.data(2, kSizeRole).toLongLong();
            return a != b ? a < b : byName < 0;
        }
        default: return byName < 0;
        }
    }
};

}

FtpLocalPane::FtpLocalPane(const QList<QAction *> &tools, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Local System"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(title);
    m_path = new QLabel(QStringLiteral(".."), this);
    m_path->setMinimumWidth(40);
    layout->addWidget(m_path);
    m_splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(m_splitter, 1);
    m_folderModel = new QFileSystemModel(this);
    // Only folders and drives, without . and ..; the files belong to the list below.
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folderModel->setRootPath(QDir::rootPath());
    m_folderTree = new QTreeView(m_splitter);
    m_folderTree->setObjectName(QStringLiteral("ShellTreeView1"));
    m_folderTree->setModel(m_folderModel);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folderTree->hideColumn(column);
    m_folderTree->setHeaderHidden(true);
    // The model reads folders lazily: follow the chosen folder as its parents arrive.
    connect(m_folderModel, &QFileSystemModel::directoryLoaded, this,
            [this] { m_folderTree->scrollTo(m_folderTree->currentIndex()); });
    // Sends the clicked folder's path; the window decides whether to list it.
    connect(m_folderTree, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { emit folderClicked(m_folderModel->filePath(index)); });

    auto *lower = new QWidget(m_splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_projectLabel = new QLabel(QStringLiteral("Selected Project:"), lower);
    lowerLayout->addWidget(m_projectLabel);
    m_projects = new QComboBox(lower);
    m_projects->setObjectName(QStringLiteral("cbMRUProjects"));
    m_projects->setToolTip(QStringLiteral("Select one of the Last Used Projects"));
    // The chooser stays narrow, about ten characters wide; setRecentProjects widens only its
    // drop-down.
    m_projects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_projects->setMinimumContentsLength(10);
    lowerLayout->addWidget(m_projects);
    // activated fires only on a user's choice, not when setRecentProjects sets the index, so
    // filling the chooser emits nothing.
    connect(m_projects, &QComboBox::activated, this, [this](int index) { emit projectChosen(m_projects->itemText(index)); });
    m_files = new QTreeWidget(lower);
    m_files->setObjectName(QStringLiteral("ListView1"));
    m_files->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Modified"), QStringLiteral("Size [Bytes]")});
    m_files->setRootIsDecorated(false);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->header()->setSectionsClickable(true);
    m_files->header()->setSortIndicatorShown(true);
    // Sorting is driven only from here, and setSortingEnabled is not called, so newly listed rows
    // keep the folder's order.
    connect(m_files->header(), &QHeaderView::sectionClicked, this, &FtpLocalPane::sortBy);
    lowerLayout->addWidget(m_files, 1);
    auto *toolBar = new QToolBar(lower);
    // Under the icons, so that both captions fit the default pane width.
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->addActions(tools);
    lowerLayout->addWidget(toolBar);
}

void FtpLocalPane::setRecentProjects(const QStringList &projects)
{
    m_projects->addItems(projects);
    // The drop-down gets the chooser's own width or the widest name plus 25 pixels, whichever is
    // larger. For example, a 150-pixel chooser and a name 200 pixels wide give 225.
    int widest = m_projects->width();
    for (const QString &project : projects)
        widest = std::max(widest, m_projects->fontMetrics().horizontalAdvance(project) + 25);
    m_projects->view()->setMinimumWidth(widest);
    m_projects->setCurrentIndex(projects.isEmpty() ? -1 : 0);
}

void FtpLocalPane::setProjectsEnabled(bool enabled)
{
    m_projects->setEnabled(enabled);
}

void FtpLocalPane::showProjectName(const QString &name)
{
    m_projectLabel->setText(name.isEmpty() ? QStringLiteral("Selected Project:") : QStringLiteral("Selected Project: ") + name);
}

void FtpLocalPane::selectFolder(const QString &folder)
{
    // The model may not have read the folder's parents yet; the directoryLoaded handler in the
    // constructor scrolls again as they arrive.
    m_folderTree->setCurrentIndex(m_folderModel->index(folder));
    m_folderTree->scrollTo(m_folderModel->index(folder));
}

void FtpLocalPane::listFolder(const QString &folder)
{
    m_files->clear();
    // The folder is kept with a trailing slash so that selectedFiles can append bare names:
    // "C:/pics" becomes "C:/pics/".
    m_folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // At least 120 pixels, since the label may be narrower before the window is laid out. The full
    // path stays in the tooltip.
    m_path->setText(m_path->fontMetrics().elidedText(m_folder, Qt::ElideMiddle, std::max(120, m_path->width())));
    m_path->setToolTip(m_folder);
    const QLocale locale;
    const QString timeFormat = locale.dateFormat(QLocale::ShortFormat) + QStringLiteral(" hh:mm:ss:zzz");
    QFileIconProvider icons;
    // Files, hidden ones included, but no folders; folders belong to the tree above.
    for (const QFileInfo &info : QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        const QDateTime modified = info.lastModified();
        auto *item =
            new LocalItem(m_files, {info.fileName(), locale.toString(modified, timeFormat), locale.toString(info.size())});
        // The raw name, time and size go into the roles that LocalItem compares and that
        // selectedFiles reads.
        item->setData(0, kNameRole, info.fileName());
        item->setData(1, kTimeRole, modified);
        item->setData(2, kSizeRole, info.size());
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setIcon(0, icons.icon(info));
    }
}

QStringList FtpLocalPane::selectedFiles() const
{
    QStringList paths;
    // Walks the rows in their shown order and joins each selected name to the listed folder.
    for (int row = 0; row < m_files->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_files->topLevelItem(row);
        if (item->isSelected())
            paths << m_folder + item->data(0, kNameRole).toString();
    }
    return paths;
}

void FtpLocalPane::clear()
{
    m_files->clear();
    // m_folder stays as it was, so folder() still returns the last listing.
    m_path->setText(QStringLiteral(".."));
}

void FtpLocalPane::sortBy(int column)
{
    // A second click on the same column while it is ascending turns it to descending; any other
    // click sorts ascending. For example, clicking Size twice sorts small to large, then large to
    // small, and clicking Name next sorts A to Z.
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_files->sortItems(column, m_sortOrder);
}

int FtpLocalPane::folderTreeHeight() const
{
    return m_splitter->sizes().value(0);
}

void FtpLocalPane::setFolderTreeHeight(int height)
{
    // The list gets the window's height minus the tree, but at least 100; the splitter then fits
    // the pair to its actual height.
    m_splitter->setSizes({height, std::max(100, window()->height() - height)});
}

int FtpLocalPane::columnWidth(int column) const
{
    return m_files->columnWidth(column);
}

void FtpLocalPane::setColumnWidth(int column, int width)
{
    m_files->setColumnWidth(column, width);
}

}
