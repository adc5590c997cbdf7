#include "site/CleanupGuard.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelmo {

namespace {

// Both spellings of a path: as written (made absolute) and with links resolved; letter case is
// ignored so that a file differing only in case from a protected one is spared, not lost.
QStringList spellings(const QString &path)
{
    const QFileInfo info(path);
    QStringList forms{QDir::cleanPath(info.absoluteFilePath()).toCaseFolded()};
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        forms << canonical.toCaseFolded();
    return forms;
}

}

CleanupGuard::CleanupGuard(const AlbumProject &project, const QString &dataFolder)
    : m_dataFolder(dataFolder)
{
    for (const ImageEntry &image : project.images)
        protect(image.originalPath);
    protect(project.style.text(styleKey("Framed", "ohtmlf")));
    if (project.state.isOpen()) {
        protect(project.state.path());
        protect(QFileInfo(project.state.path()).path() + u'/' + QFileInfo(project.state.path()).completeBaseName() +
                QStringLiteral(".bak"));
    }
}

void CleanupGuard::protect(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String(kNone))
        return;
    for (const QString &form : spellings(path))
        m_files.insert(form);
}

bool CleanupGuard::sparesFolder(const QString &folder) const
{
    if (folder.isEmpty() || m_dataFolder.isEmpty())
        return true;
    const QStringList target = spellings(folder);
    for (const QString &form : spellings(m_dataFolder)) {
        if (target.contains(form))
            return true;
    }
    return false;
}

bool CleanupGuard::sparesFile(const QString &path) const
{
    for (const QString &form : spellings(path)) {
        if (m_files.contains(form))
            return true;
    }
    return false;
}

int DeleteGeneratedFiles(const QString &folder, const QStringList &patterns, const CleanupGuard &guard)
{
    if (guard.sparesFolder(folder))
        return 0;
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    int deleted = 0;
    // Without QDir::CaseSensitive the name filters ignore letter case.
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        if (!guard.sparesFile(path) && QFile::remove(path))
            ++deleted;
    }
    return deleted;
}

}
