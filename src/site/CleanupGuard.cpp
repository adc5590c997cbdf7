#include "site/CleanupGuard.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProjectFile.h"
#include "core/TextUtils.h"
#include "site/PagePieces.h"

#include <QDir>
#include <QDirIterator>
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
// spares the folder or the file; each with its own status (links not followed).
QHash<QString, FileStamp> candidates(const QString &folder, const QStringList &extensions, const CleanupGuard &guard)
{
    QHash<QString, FileStamp> found;
    if (guard.sparesFolder(folder))
        return found;
    // Unsorted: an album folder can hold many thousand files.
    QDirIterator files(folder, QDir::Files | QDir::System);
    while (files.hasNext()) {
        files.next();
        if (!hasExtension(files.fileName(), extensions))
            continue;
        const FileStamp stamp = StampOf(files.filePath(), Links::Keep);
        if (!guard.sparesFile(files.filePath(), stamp))
            found.insert(files.fileName(), stamp);
    }
    return found;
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
        protect(BackupPathOf(project.state.path()));
    }
}

void CleanupGuard::protect(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String(kNone))
        return;
    m_paths << path;
    for (const QString &form : spellings(path, canonicalFile(path, StampOf(path, Links::Keep)))) {
        m_files.insert(form);
        m_names.insert(FileNameOf(form));
    }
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
QString CleanupGuard::canonicalFile(const QString &path, const FileStamp &stamp) const
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (stamp.kind == FileStamp::Kind::Link || name.isEmpty() || name == u'.' || name == QLatin1String(".."))
        return info.canonicalFilePath();
    if (stamp.kind == FileStamp::Kind::Missing)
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
    return sparesFile(path, StampOf(path, Links::Keep));
}

bool CleanupGuard::sparesFile(const QString &path, const FileStamp &stamp) const
{
    // A path that is no link ends in its own name under both spellings: a name no protected file
    // has settles it without working the spellings out.
    const QString name = FileNameOf(path);
    const bool plainName = !name.isEmpty() && name != u'.' && name != QLatin1String("..");
    if (stamp.kind == FileStamp::Kind::Link || !plainName || m_names.contains(name.toCaseFolded())) {
        for (const QString &form : spellings(path, canonicalFile(path, stamp))) {
            if (m_files.contains(form))
                return true;
        }
    }
    // Another hard link to a protected file is that file: only such files need the slower test.
    const qint64 names = stamp.kind == FileStamp::Kind::Link ? StampOf(path).names : stamp.names;
    if (names < 2)
        return false;
    std::error_code code;
    const fs::path file = FsPath(path);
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

PageFolder::PageFolder(const QString &folder, const CleanupGuard &guard, const QSet<QString> &rewritten)
    : m_folder(NormalizeFolder(folder))
{
    const QHash<QString, FileStamp> pages = candidates(folder, PageExtensions(), guard);
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
        if (rewritten.contains(page.key()))
            m_waiting.insert(page.key(), page.value());
        else
            QFile::remove(m_folder + page.key());
    }
}

PageFolder::~PageFolder()
{
    for (auto page = m_waiting.cbegin(); page != m_waiting.cend(); ++page)
        QFile::remove(m_folder + page.key());
}

PageWritten PageFolder::write(const QString &name, const QStringList &lines)
{
    const QString path = m_folder + name;
    const QByteArray bytes = PageBytes(lines);
    if (const auto waiting = m_waiting.constFind(name); waiting != m_waiting.cend()) {
        const FileStamp stamp = *waiting;
        m_waiting.erase(waiting);
        if (FileHolds(path, bytes, stamp))
            return {FileResult::success(), true};
        // Gone before the new page comes: on ext4 a rename over an existing file starts writing the
        // new one to disk at once, which makes a run many times slower.
        QFile::remove(path);
    }
    return {ReplaceFile(path, bytes)};
}

int DeleteWrittenPictures(const QString &folder, WrittenKind kind, const CleanupGuard &guard)
{
    WrittenFiles written(folder);
    int deleted = 0;
    const QHash<QString, FileStamp> pictures = candidates(folder, PictureExtensions(), guard);
    for (auto picture = pictures.cbegin(); picture != pictures.cend(); ++picture) {
        const QString &name = picture.key();
        if (written.wrote(name, kind, picture.value()) && QFile::remove(QDir(folder).filePath(name))) {
            written.remove(name);
            ++deleted;
        }
    }
    (void)written.store();
    return deleted;
}

bool DeleteWrittenFile(const QString &folder, const QString &name, WrittenKind kind, WrittenFiles &record,
                       const CleanupGuard &guard)
{
    const QString path = folder + name;
    if (name.isEmpty() || !record.wrote(name, kind) || guard.sparesFile(path) || !QFile::remove(path))
        return false;
    record.remove(name);
    return true;
}

}
