#pragma once

#include "publish/RemoteListing.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeWidget;

// The FTP window's remote side: the remote tool bar with the " Remote Dir: " box, the current
// remote directory, the folder tree down to it and the listing. It shows what the session lists;
// the window runs the commands.
namespace kelmo {

class FtpRemotePane : public QWidget {
    Q_OBJECT
public:
    // tools go before the " Remote Dir: " box, takeAsStart after it; popup is the listing's
    // context menu.
    FtpRemotePane(const QList<QAction *> &tools, QAction *takeAsStart, const QList<QAction *> &popup, QWidget *parent = nullptr);

    void showListing(const QList<RemoteEntry> &entries, const QString &currentDirectory);
    // No listing and no current directory, as when no connection is open.
    void clear();
    const QString &currentDirectory() const { return m_currentDirectory; }

    // The " Remote Dir: " box: where the next connect starts.
    QString startDirectory() const;
    void setStartDirectory(const QString &folder);

    // The selected rows of the listing in the order they were selected: the files, and the first
    // folder (empty when none is selected).
    struct Selection {
        QStringList files;
        QString folder;
    };
    Selection selection() const;

    int treeWidth() const;
    void setTreeWidth(int width);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);

signals:
    // A folder of the tree other than the current one (its absolute path), or the first selected
    // folder of the listing after a click (its name).
    void folderClicked(const QString &folder);

private:
    void onListingClicked();

    QString m_currentDirectory;
    QLineEdit *m_startDirectory = nullptr;
    QLabel *m_currentLabel = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidget *m_listing = nullptr;
};

}
