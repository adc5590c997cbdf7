#include "publish/AlbumPublisher.h"

#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace kelmo {

namespace {

QString contentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

bool isPage(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

// Pictures, stylesheet and the rest first, then the pages, the top folder's index pages last.
bool uploadsBefore(const QString &a, const QString &b)
{
    const auto rank = [](const QString &path) {
        if (!isPage(path))
            return 0;
        return !path.contains(QLatin1Char('/')) && path.startsWith(QLatin1String("index"), Qt::CaseInsensitive) ? 2 : 1;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    return a < b;
}

QString parentOf(const QString &relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The manifest is a file from outside: only plain paths below the remote folder count.
bool isPlainRelative(const QString &path)
{
    return !path.isEmpty() && QDir::cleanPath(path) == path && !path.startsWith(QLatin1Char('/')) &&
        path != QLatin1String("..") && !path.startsWith(QLatin1String("../"));
}

QStringList toList(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (isPlainRelative(item.toString()))
            list << item.toString();
    }
    return list;
}

}

QString ProjectAlbumFolder(const QString &projectFile)
{
    const QString folder = StoredText(Utf16IniFile(projectFile), keys::albumFolder).value_or(QString());
    return folder == QLatin1String("[none]") ? QString() : folder;
}

AlbumPublisher::Target AlbumPublisher::Target::ofAccount(const FtpAccount &account)
{
    const FtpLogin login = FtpLogin::fromAccount(account);
    return {login.server, login.port, login.userName, account.remoteDir};
}

QString PublishSummary::text() const
{
    QString text = QStringLiteral("Publish %1: %2 uploaded, %3 skipped, %4 deleted, %5 failed")
                       .arg(stopped ? QStringLiteral("stopped") : QStringLiteral("finished"))
                       .arg(uploaded)
                       .arg(skipped)
                       .arg(deleted)
                       .arg(failed);
    for (const QString &failure : failures)
        text += QStringLiteral("\n  ") + failure;
    return text;
}

AlbumPublisher::AlbumPublisher(const QString &projectFile, const QString &albumFolder, const QString &accountName,
                               const Target &target)
    : m_projectFile(projectFile)
    , m_albumFolder(albumFolder)
    , m_manifestPath(manifestPath(projectFile, accountName))
    , m_target(target)
{
}

QString AlbumPublisher::manifestPath(const QString &projectFile, const QString &accountName)
{
    // A hidden file, so that an album folder that holds the project never publishes it.
    const QFileInfo project(projectFile);
    const QString account = QString::fromLatin1(QUrl::toPercentEncoding(accountName, QByteArray(), "/\\.:*?\"<>|"));
    return project.path() + QStringLiteral("/.") + project.completeBaseName() + QLatin1Char('.') + account +
        QStringLiteral(".kelmo-publish");
}

void AlbumPublisher::loadManifest()
{
    m_uploaded.clear();
    m_folders.clear();
    m_pending.clear();
    QFile file(m_manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const bool samePlace = root.value(QLatin1String("server")).toString() == m_target.server &&
        root.value(QLatin1String("port")).toInt() == m_target.port &&
        root.value(QLatin1String("user")).toString() == m_target.userName &&
        root.value(QLatin1String("remoteDir")).toString() == m_target.remoteDir;
    if (!samePlace)
        return;
    const QJsonObject files = root.value(QLatin1String("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (isPlainRelative(it.key()))
            m_uploaded.insert(it.key(), it.value().toString());
    }
    m_folders = toList(root.value(QLatin1String("folders")));
    m_pending = toList(root.value(QLatin1String("pending")));
}

FileResult AlbumPublisher::saveManifest()
{
    QJsonObject files;
    for (auto it = m_uploaded.begin(); it != m_uploaded.end(); ++it)
        files.insert(it.key(), it.value());
    QJsonObject root{{QLatin1String("server"), m_target.server},
                     {QLatin1String("port"), m_target.port},
                     {QLatin1String("user"), m_target.userName},
                     {QLatin1String("remoteDir"), m_target.remoteDir},
                     {QLatin1String("files"), files},
                     {QLatin1String("folders"), QJsonArray::fromStringList(m_folders)},
                     {QLatin1String("pending"), QJsonArray::fromStringList(m_pending)}};
    return WriteFileAtomically(m_manifestPath, QJsonDocument(root).toJson());
}

void AlbumPublisher::scanAlbum()
{
    m_album.clear();
    const QDir album(m_albumFolder);
    // Hidden files and folders are Kelmo's bookkeeping (and the user's), never the album's.
    QDirIterator it(m_albumFolder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = album.relativeFilePath(path);
        const QStringList parts = relative.split(QLatin1Char('/'));
        const bool hidden =
            std::any_of(parts.begin(), parts.end(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); });
        if (!hidden && !QFileInfo(path).isSymLink())
            m_album.insert(relative, contentHash(path));
    }
}

PublishPlan AlbumPublisher::plan()
{
    loadManifest();
    scanAlbum();
    PublishPlan plan;
    for (auto it = m_album.begin(); it != m_album.end(); ++it) {
        if (m_uploaded.value(it.key()) == it.value() && !it.value().isEmpty())
            plan.unchanged << it.key();
        else
            plan.upload << it.key();
    }
    for (auto it = m_uploaded.begin(); it != m_uploaded.end(); ++it) {
        if (!m_album.contains(it.key()))
            plan.remove << it.key();
    }
    std::sort(plan.upload.begin(), plan.upload.end(), uploadsBefore);
    plan.unchanged.sort();
    plan.remove.sort();
    return plan;
}

bool AlbumPublisher::storeOne(FtpClient &client, const QString &root, const QString &file, const std::atomic<bool> *cancel)
{
    const QString finalPath = join(root, file);
    const QString temporary = join(join(root, parentOf(file)), temporaryPrefix() + QFileInfo(file).fileName());
    if (!client.storeFile(QDir(m_albumFolder).filePath(file), temporary, cancel))
        return false;
    if (client.rename(temporary, finalPath))
        return true;
    // Some servers refuse to rename over a file; only a file of ours may make room.
    return m_uploaded.contains(file) && client.deleteFile(finalPath) && client.rename(temporary, finalPath);
}

PublishSummary AlbumPublisher::run(FtpClient &client, const std::atomic<bool> *cancel,
                                   const std::function<void(const QString &, int, int)> &progress)
{
    PublishSummary summary;
    const PublishPlan work = plan();
    summary.skipped = int(work.unchanged.size());
    const auto stop = [&](const QString &reason) {
        summary.failures << reason;
        summary.stopped = true;
        return summary;
    };
    const auto stopOnManifest = [&](const FileResult &saved) {
        return stop(QStringLiteral("%1: %2").arg(m_manifestPath, saved.error));
    };

    QString root =
        m_target.remoteDir.startsWith(QLatin1Char('/')) ? m_target.remoteDir : join(client.loginDirectory(), m_target.remoteDir);
    QString made;
    for (const QString &part : root.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        if (!m_folders.contains(made))
            client.makeDirectory(made); // refused when it exists; the CWD below tells
    }
    if (!client.changeDirectory(root))
        return stop(QStringLiteral("%1: the remote folder cannot be opened: %2").arg(root, client.lastError()));
    root = client.currentDirectory();

    // Leftovers of a run that stopped; a file still to upload reuses its temporary name.
    for (const QString &pending : std::as_const(m_pending)) {
        if (!work.upload.contains(pending))
            client.deleteFile(join(join(root, parentOf(pending)), temporaryPrefix() + QFileInfo(pending).fileName()));
    }
    m_pending.clear();

    for (int i = 0; i < work.upload.size(); ++i) {
        const QString &file = work.upload.at(i);
        if (cancel && cancel->load())
            return stop(QStringLiteral("Cancelled"));
        if (progress)
            progress(file, i, int(work.upload.size()));
        // Folders from the top down, so that each parent exists.
        QStringList chain;
        for (QString folder = parentOf(file); !folder.isEmpty(); folder = parentOf(folder))
            chain.prepend(folder);
        for (const QString &folder : chain) {
            if (!m_folders.contains(folder)) {
                client.makeDirectory(join(root, folder)); // refused when it exists; STOR tells
                m_folders << folder;
            }
        }
        m_pending << file;
        if (const FileResult saved = saveManifest(); !saved.ok())
            return stopOnManifest(saved);
        if (storeOne(client, root, file, cancel)) {
            m_pending.removeAll(file);
            m_uploaded.insert(file, m_album.value(file));
            ++summary.uploaded;
        } else {
            ++summary.failed;
            summary.failures << file + QLatin1String(": ") + client.lastError();
        }
        if (const FileResult saved = saveManifest(); !saved.ok())
            return stopOnManifest(saved);
        if (!client.isConnected() || (cancel && cancel->load())) {
            summary.stopped = true;
            return summary;
        }
    }

    // Old files go only once the new album is complete on the server.
    if (summary.failed == 0) {
        for (const QString &file : work.remove) {
            if (client.deleteFile(join(root, file))) {
                ++summary.deleted;
                m_uploaded.remove(file);
            } else {
                ++summary.failed;
                summary.failures << file + QLatin1String(": ") + client.lastError();
            }
        }
    }
    if (const FileResult saved = saveManifest(); !saved.ok())
        return stopOnManifest(saved);
    return summary;
}

}
