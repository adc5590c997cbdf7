#pragma once

#include "core/FileUtils.h"
#include "core/WrittenFiles.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What a clean-up of generated files must leave alone, and what no output may be written over: the
// project's original pictures, the background images a run copies from, the own first page, the
// project file with its backup, and every file of the program's data folder (a project without an
// album folder of its own points there).
namespace kelmo {

class AlbumProject;

class CleanupGuard {
public:
    CleanupGuard(const AlbumProject &project, const QString &dataFolder);

    // True when the folder must not be cleaned at all.
    bool sparesFolder(const QString &folder) const;
    // True for a protected file under any spelling: as written, through links, in other letter
    // case, or as another hard link to it.
    bool sparesFile(const QString &path) const;
    // The same, with the path's own status (links not followed) already at hand.
    bool sparesFile(const QString &path, const FileStamp &own) const;

private:
    void protect(const QString &path);
    // The path with every link resolved; empty when nothing is there. stamp is the path's own.
    QString canonicalFile(const QString &path, const FileStamp &stamp) const;

    QSet<QString> m_files;
    // The last part of every spelling in m_files.
    QSet<QString> m_names;
    QStringList m_paths;
    QString m_dataFolder;
    mutable QHash<QString, QString> m_canonicalFolders;
};

// Lower-case extensions of the pages a run writes, and of the picture kinds Kelmo writes or copies.
const QStringList &PageExtensions();
const QStringList &PictureExtensions();

// A page written, or left as it was because it held the new bytes already.
struct PageWritten {
    FileResult result;
    bool kept = false;
};

// One folder's pages (by extension, directly in it) during a run that writes pages there. Made
// before the run writes, it deletes the pages that the guard does not spare, except those the run
// writes again: each of these waits for its new page, and one that comes out with the same bytes
// is left as it is. Those the run did not write after all go with this object. Hidden files are
// never touched, and files that cannot be deleted are skipped.
class PageFolder {
public:
    PageFolder(const QString &folder, const CleanupGuard &guard, const QSet<QString> &rewritten);
    ~PageFolder();
    PageFolder(const PageFolder &) = delete;
    PageFolder &operator=(const PageFolder &) = delete;

    PageWritten write(const QString &name, const QStringList &lines);
    // Ends in a separator.
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    // Each with its status when the folder was looked through.
    QHash<QString, FileStamp> m_waiting;
};

// Deletes the pictures directly in folder that the folder's record says Kelmo wrote as kind and
// that are unchanged since, unless the guard spares them; the record follows.
int DeleteWrittenPictures(const QString &folder, WrittenKind kind, const CleanupGuard &guard);

// Deletes folder + name when the record says Kelmo wrote it as kind, it is unchanged since and the
// guard does not spare it; the record follows. True when it went.
bool DeleteWrittenFile(const QString &folder, const QString &name, WrittenKind kind, WrittenFiles &record,
                       const CleanupGuard &guard);

}
