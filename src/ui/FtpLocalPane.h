#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QSplitter;
class QTreeView;
class QTreeWidget;

// The FTP window's local side: the listed folder's path, the folder tree, the recent projects
// chooser and the file list, which sorts by the clicked column. The window decides when to list.
namespace kelmo {

class FtpLocalPane : public QWidget {
    Q_OBJECT
public:
    // tools: the commands of the tool bar under the file list.
    explicit FtpLocalPane(const QList<QAction *> &tools, QWidget *parent = nullptr);

    // Fills the chooser in their order, the first selected; the drop-down is widened to fit them.
    void setRecentProjects(const QStringList &projects);
    void setProjectsEnabled(bool enabled);
    // "Selected Project: " and the name; an empty name leaves "Selected Project:" alone.
    void showProjectName(const QString &name);

    // The folder tree moves to folder.
    void selectFolder(const QString &folder);
    // The folder's files, in the order the folder gives them; folder becomes the listed one.
    void listFolder(const QString &folder);
    // The listed folder, ending in "/"; empty before the first listing.
    const QString &folder() const { return m_folder; }
    // The full paths of the selected files, top to bottom.
    QStringList selectedFiles() const;
    // No files and the path "..", as when no connection is open.
    void clear();

    int folderTreeHeight() const;
    // The rest of the window's height goes to the list.
    void setFolderTreeHeight(int height);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

signals:
    void folderClicked(const QString &folder);
    void projectChosen(const QString &projectFile);

private:
    void sortBy(int column);

    QString m_folder;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder; // so the first click sorts ascending

    QLabel *m_path = nullptr;
    QSplitter *m_splitter = nullptr;
    QFileSystemModel *m_folderModel = nullptr;
    QTreeView *m_folderTree = nullptr;
    QLabel *m_projectLabel = nullptr;
    QComboBox *m_projects = nullptr;
    QTreeWidget *m_files = nullptr;
};

}
