#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What a clean-up of generated files must leave alone: the project's original pictures, the own
// first page, the project file with its backup, and every file of the program's data folder (a
// project without an album folder of its own points there).
namespace kelmo {

class AlbumProject;

class CleanupGuard {
public:
    CleanupGuard(const AlbumProject &project, const QString &dataFolder);

    // True when the folder must not be cleaned at all.
    bool sparesFolder(const QString &folder) const;
    bool sparesFile(const QString &path) const;

private:
    void protect(const QString &path);

    QSet<QString> m_files;
    QString m_dataFolder;
};

// Deletes the files directly in folder whose names match one of the patterns (letter case ignored)
// and that the guard does not spare; files that cannot be deleted are skipped. Returns how many
// went.
int DeleteGeneratedFiles(const QString &folder, const QStringList &patterns, const CleanupGuard &guard);

}
