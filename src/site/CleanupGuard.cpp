#include "site/CleanupGuard.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"
#include "core/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace kelmo {

namespace {

namespace fs = std::filesystem;

// Both spellings of a path: as written (made absolute) and with links resolved; letter case is
// ignored so that a file differing only in case from a protected one is spared, not lost.
QStringList spellings(const QString &path, const QString &canonical)
{
    QStringList forms{QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toCaseFolded()};
    if (!canonical.isEmpty())
        forms << canonical.toCaseFolded();
    return forms;
}

bool hasExtension(const QString &name, const QStringList &extensions)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && extensions.contains(name.mid(dot + 1).toLower());
}

// Files directly in folder (hidden ones never) with one of the extensions, unless the guard
// spares the folder or the file.
QStringList candidates(const QString &folder, const QStringList &extensions, const CleanupGuard &guard)
{
    QStringList names;
    if (guard.sparesFolder(folder))
        return names;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::System)) {
        if (hasExtension(name, extensions) && !guard.sparesFile(dir.filePath(name)))
            names << name;
    }
    return names;
}

}

CleanupGuard::CleanupGuard(const AlbumProject &project, const QString &dataFolder)
    : m_dataFolder(dataFolder)
{
    for (const ImageEntry &image : project.images)
        protect(image.originalPath);
    protect(project.style.text(keys::ownPageFile));
    // Whether or not they are in use: a run copies from them, and the user may turn them on again.
    for (const StyleKey key : {keys::indexBackgroundImage, keys::photoBackgroundImage, keys::cellBackgroundImage})
        protect(project.style.text(key));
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
    m_paths << path;
    for (const QString &form : spellings(path, canonicalFile(path)))
        m_files.insert(form);
}

bool CleanupGuard::sparesFolder(const QString &folder) const
{
    if (folder.isEmpty() || m_dataFolder.isEmpty())
        return true;
    const QStringList target = spellings(folder, QFileInfo(folder).canonicalFilePath());
    for (const QString &form : spellings(m_dataFolder, QFileInfo(m_dataFolder).canonicalFilePath())) {
        if (target.contains(form))
            return true;
    }
    return false;
}

// A name that is no link resolves to its resolved folder and the name: each folder is resolved
// once per guard, not once per file, which makes up most of a rerun's work on a large album.
QString CleanupGuard::canonicalFile(const QString &path) const
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (info.isSymLink() || name.isEmpty() || name == u'.' || name == QLatin1String(".."))
        return info.canonicalFilePath();
    if (!info.exists())
        return {};
    const QString folder = info.absolutePath();
    auto known = m_canonicalFolders.constFind(folder);
    if (known == m_canonicalFolders.constEnd())
        known = m_canonicalFolders.insert(folder, QFileInfo(folder).canonicalFilePath());
    if (known->isEmpty())
        return {};
    return *known == u'/' ? *known + name : *known + u'/' + name;
}

bool CleanupGuard::sparesFile(const QString &path) const
{
    for (const QString &form : spellings(path, canonicalFile(path))) {
        if (m_files.contains(form))
            return true;
    }
    // Another hard link to a protected file is that file: only such files need the slower test.
    std::error_code code;
    const fs::path file = FsPath(path);
    if (fs::hard_link_count(file, code) < 2 || code)
        return false;
    for (const QString &protectedPath : m_paths) {
        if (fs::equivalent(file, FsPath(protectedPath), code))
            return true;
    }
    return false;
}

const QStringList &PageExtensions()
{
    static const QStringList extensions{QStringLiteral("htm"), QStringLiteral("html")};
    return extensions;
}

const QStringList &PictureExtensions()
{
    static const QStringList extensions =
        QStringLiteral("jpg jpeg jpe jfif jp2 jpc j2k png pcx pbm pgm ppm pnm gif bmp tif tiff").split(u' ');
    return extensions;
}

int DeletePages(const QString &folder, const CleanupGuard &guard)
{
    int deleted = 0;
    for (const QString &name : candidates(folder, PageExtensions(), guard))
        deleted += QFile::remove(QDir(folder).filePath(name)) ? 1 : 0;
    return deleted;
}

int DeleteWrittenPictures(const QString &folder, WrittenKind kind, const CleanupGuard &guard)
{
    WrittenFiles written(folder);
    int deleted = 0;
    for (const QString &name : candidates(folder, PictureExtensions(), guard)) {
        if (written.wrote(name, kind) && QFile::remove(QDir(folder).filePath(name))) {
            written.remove(name);
            ++deleted;
        }
    }
    (void)written.store();
    return deleted;
}

}
