#pragma once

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

private:
    void protect(const QString &path);
    // The path with every link resolved; empty when nothing is there.
    QString canonicalFile(const QString &path) const;

    QSet<QString> m_files;
    QStringList m_paths;
    QString m_dataFolder;
    mutable QHash<QString, QString> m_canonicalFolders;
};

// Lower-case extensions of the pages a run writes, and of the picture kinds Kelmo writes or copies.
const QStringList &PageExtensions();
const QStringList &PictureExtensions();

// Deletes the pages (by extension) directly in folder that the guard does not spare; hidden files
// are never touched, and files that cannot be deleted are skipped. Returns how many went.
int DeletePages(const QString &folder, const CleanupGuard &guard);

// Deletes the pictures directly in folder that the folder's record says Kelmo wrote as kind and
// that are unchanged since, unless the guard spares them; the record follows.
int DeleteWrittenPictures(const QString &folder, WrittenKind kind, const CleanupGuard &guard);

}
