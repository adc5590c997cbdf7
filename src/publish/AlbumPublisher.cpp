/*
 * Publishes a local album folder to a folder on an FTP server. A manifest per project and account
 * records each uploaded file's content hash and size, the folders made, and files whose temporary
 * uploads may still be on the server. plan() compares the album's hashes with the manifest.
 * check() adds the server's listings and holds back files that are not Kelmo's or were changed
 * there. run() makes the remote folder, clears old temporaries, stores each file under a temporary
 * name and renames it, and deletes old files only after a complete upload.
 */
#include "publish/AlbumPublisher.h"

#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"
#include "core/TextUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace kelmo {

namespace {

QString contentHash(const QString &path)
{
    QFile file(path);
    // An unreadable file gets an empty hash, which plan() never counts as unchanged.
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
        // Rank 0 is for non-pages and rank 2 for index pages in the top folder ("Index.HTM" too).
        // Rank 1 is for other pages, such as "sub/index.html". Equal ranks sort by name.
        return !path.contains(QLatin1Char('/')) && path.startsWith(QLatin1String("index"), Qt::CaseInsensitive) ? 2 : 1;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    return a < b;
}

QString parentOf(const QString &relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    // "a/b/c.jpg" gives "a/b"; a name without a slash gives the empty string, which is the remote
    // folder itself.
    return slash < 0 ? QString() : relative.left(slash);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    // A trailing slash is not doubled: join("/", "x") gives "/x".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The manifest is a file from outside: only plain paths below the remote folder count.
bool isPlainRelative(const QString &path)
{
    // Rejects absolute paths, ".." steps at the front, and any path that cleanPath would change,
    // such as "a/../b", "./a" or "a//b".
    return !path.isEmpty() && QDir::cleanPath(path) == path && !path.startsWith(QLatin1Char('/')) &&
        path != QLatin1String("..") && !path.startsWith(QLatin1String("../"));
}

QString nameOf(const QString &relative)
{
    // lastIndexOf gives -1 when there is no slash, so the whole path is kept.
    return relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList toList(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        // A non-string item reads as an empty string and is dropped along with the other rejected
        // paths.
        if (isPlainRelative(item.toString()))
            list << item.toString();
    }
    return list;
}

// A file, its folder and every folder above it, up to the remote folder itself ("").
QStringList foldersAbove(const QStringList &files)
{
    // ["a/b/x.jpg", "c.html"] gives ["", "a", "a/b"].
    QStringList folders{QString()};
    for (const QString &file : files) {
        for (QString folder = parentOf(file); !folder.isEmpty(); folder = parentOf(folder))
            folders << folder;
    }
    folders.removeDuplicates();
    // A folder sorts before everything below it.
    folders.sort();
    return folders;
}

void appendNames(QString &text, const QStringList &names)
{
    for (const QString &name : names)
        text += QStringLiteral("\n  ") + PrintableText(name);
}

}

QString ProjectAlbumFolder(const QString &projectFile)
{
    const QString folder = StoredText(Utf16IniFile(projectFile), keys::albumFolder).value_or(QString());
    // The stored kNone marker means no album folder and becomes an empty string.
    return folder == QLatin1String(kNone) ? QString() : folder;
}

AlbumPublisher::Target AlbumPublisher::Target::ofAccount(const FtpAccount &account)
{
    const FtpLogin login = FtpLogin::fromAccount(account);
    return {login.server, login.port, login.userName, account.remoteDir, login.binary};
}

QString InTheWayText(const QStringList &notOurs, const QStringList &changedOnServer, bool manifestFound,
                     const QString &manifestPath)
{
    QString text;
    if (!notOurs.isEmpty()) {
        // Without a manifest every file found counts as not Kelmo's, so the wording says why.
        text = manifestFound
            ? QStringLiteral("These files on the server were not put there by Kelmo:")
            : QStringLiteral("No earlier publish of this project with this account is recorded (%1 is missing), so no "
                             "file on the server is known to be Kelmo's. These files are on the server:")
                  .arg(PrintableText(manifestPath));
        appendNames(text, notOurs);
    }
    if (!changedOnServer.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QStringLiteral("These files were changed on the server since Kelmo uploaded them:");
        appendNames(text, changedOnServer);
    }
    return text;
}

QString PublishSummary::text() const
{
    QString text = QStringLiteral("Publish %1: %2 uploaded, %3 skipped, %4 deleted, %5 failed")
                       .arg(stopped ? QStringLiteral("stopped") : QStringLiteral("finished"))
                       .arg(uploaded)
                       .arg(skipped)
                       .arg(deleted)
                       .arg(failed);
    appendNames(text, failures);
    const QString inTheWay = InTheWayText(notOurs, changedOnServer, manifestFound, manifestPath);
    if (!inTheWay.isEmpty())
        text += QLatin1Char('\n') + inTheWay + QStringLiteral("\nThey were left as they are.");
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
    // '.' and the listed characters are percent-encoded along with everything toPercentEncoding
    // always encodes. Account "web site.1" becomes "web%20site%2E1", and project "Trip.kelmo" then
    // gives "./.Trip.web%20site%2E1.kelmo-publish".
    const QString account = QString::fromLatin1(QUrl::toPercentEncoding(accountName, QByteArray(), "/\\.:*?\"<>|"));
    return project.path() + QStringLiteral("/.") + project.completeBaseName() + QLatin1Char('.') + account +
        QStringLiteral(".kelmo-publish");
}

void AlbumPublisher::loadManifest()
{
    // Cleared first, so a missing, unreadable or mismatched manifest leaves no earlier state
    // behind.
    m_uploaded.clear();
    m_uploadedSizes.clear();
    m_folders.clear();
    m_pending.clear();
    m_manifestFound = false;
    QFile file(m_manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // A manifest for another server, port, user or remote folder is ignored. Every album file then
    // counts as new, and nothing on the server counts as Kelmo's.
    const bool samePlace = root.value(QLatin1String("server")).toString() == m_target.server &&
        root.value(QLatin1String("port")).toInt() == m_target.port &&
        root.value(QLatin1String("user")).toString() == m_target.userName &&
        root.value(QLatin1String("remoteDir")).toString() == m_target.remoteDir;
    if (!samePlace)
        return;
    m_manifestFound = true;
    const QJsonObject files = root.value(QLatin1String("files")).toObject();
    const QJsonObject sizes = root.value(QLatin1String("sizes")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        // Keys come from outside too, so they get the same path check.
        if (!isPlainRelative(it.key()))
            continue;
        m_uploaded.insert(it.key(), it.value().toString());
        // Manifests of earlier versions hold no sizes: those files are not compared.
        if (const QJsonValue size = sizes.value(it.key()); size.isDouble())
            m_uploadedSizes.insert(it.key(), qint64(size.toDouble()));
    }
    m_folders = toList(root.value(QLatin1String("folders")));
    m_pending = toList(root.value(QLatin1String("pending")));
}

FileResult AlbumPublisher::saveManifest()
{
    QJsonObject files;
    QJsonObject sizes;
    for (auto it = m_uploaded.begin(); it != m_uploaded.end(); ++it) {
        files.insert(it.key(), it.value());
        if (m_uploadedSizes.contains(it.key()))
            sizes.insert(it.key(), double(m_uploadedSizes.value(it.key())));
    }
    QJsonObject root{{QLatin1String("server"), m_target.server},
                     {QLatin1String("port"), m_target.port},
                     {QLatin1String("user"), m_target.userName},
                     {QLatin1String("remoteDir"), m_target.remoteDir},
                     {QLatin1String("files"), files},
                     {QLatin1String("sizes"), sizes},
                     {QLatin1String("folders"), QJsonArray::fromStringList(m_folders)},
                     {QLatin1String("pending"), QJsonArray::fromStringList(m_pending)}};
    // The throttle counts from this attempt, whether or not the write below succeeds.
    m_lastSave.start();
    // It names the account's server, user and folders: for the owner's eyes only.
    if (const FileResult made = MakeOwnerOnlyFile(m_manifestPath); !made.ok())
        return made;
    return WriteFileAtomically(m_manifestPath, QJsonDocument(root).toJson());
}

FileResult AlbumPublisher::saveManifestNowAndThen()
{
    // Skips a save less than a second after the last one. run() saves again at the end, so a
    // skipped save is only put off.
    if (m_lastSave.isValid() && m_lastSave.elapsed() < 1000)
        return FileResult::success();
    return saveManifest();
}

void AlbumPublisher::scanAlbum()
{
    m_album.clear();
    m_albumSizes.clear();
    const QDir album(m_albumFolder);
    // Hidden files and folders are Kelmo's bookkeeping (and the user's), never the album's.
    QDirIterator it(m_albumFolder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = album.relativeFilePath(path);
        const QStringList parts = relative.split(QLatin1Char('/'));
        // A leading dot in any path part excludes the file, which also drops everything inside
        // hidden folders; symbolic links are skipped below.
        const bool hidden =
            std::any_of(parts.begin(), parts.end(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); });
        if (!hidden && !it.fileInfo().isSymLink()) {
            m_album.insert(relative, contentHash(path));
            m_albumSizes.insert(relative, it.fileInfo().size());
        }
    }
}

PublishPlan AlbumPublisher::plan()
{
    loadManifest();
    scanAlbum();
    PublishPlan plan;
    plan.manifestFound = m_manifestFound;
    for (auto it = m_album.begin(); it != m_album.end(); ++it) {
        // A file is unchanged only if the manifest's hash equals the album's and is not empty.
        // Files found only in the manifest are the ones to delete.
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

std::optional<QString> AlbumPublisher::remoteRoot(const FtpClient &client) const
{
    if (m_target.remoteDir.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(m_target.remoteDir);
    // Below the login folder: only where the server named it.
    if (client.loginDirectory().isEmpty())
        return std::nullopt;
    // A login folder "/home" and a remote folder "album" give "/home/album".
    return QDir::cleanPath(join(client.loginDirectory(), m_target.remoteDir));
}

QString AlbumPublisher::remotePath(const QString &relative) const
{
    return join(m_root, relative);
}

QString AlbumPublisher::temporaryPath(const QString &file) const
{
    // The temporary sits beside the final file: "a/b.jpg" is stored in root/a/ under
    // temporaryPrefix() + "b.jpg".
    return join(remotePath(parentOf(file)), temporaryPrefix() + nameOf(file));
}

bool AlbumPublisher::listFolders(FtpClient &client, const QStringList &files, QString *error)
{
    m_listings.clear();
    // foldersAbove puts each parent before its children, so the parent's listing is known when a
    // folder is reached. A nullopt in m_listings means the folder is known to be absent or could
    // not be listed.
    for (const QString &folder : foldersAbove(files)) {
        if (!folder.isEmpty()) {
            // Below a folder that is not there, nothing is; a link or a name of unknown kind may
            // be a folder.
            const std::optional<Listing> above = m_listings.value(parentOf(folder));
            if (!above || !above->contains(nameOf(folder)) || above->value(nameOf(folder)).type == QLatin1String("File")) {
                m_listings.insert(folder, std::nullopt);
                continue;
            }
        }
        std::optional<QList<RemoteEntry>> entries = client.list(remotePath(folder));
        // A LIST line that no listing style reads must not hide a file: the bare names tell (as
        // entries of unknown size and kind, in the way unless Kelmo's).
        std::optional<QStringList> names;
        // Without MLSD, the LIST result is paired with the names from NLST. If NLST fails, the
        // folder counts as unlisted.
        if (entries && !client.offersMlsd() && !(names = client.listNames(remotePath(folder))))
            entries.reset();
        // Only the remote folder itself may stay unlisted while the connection holds. Any other
        // folder that should exist and cannot be listed stops the check.
        if (!entries && (!folder.isEmpty() || !client.isConnected())) {
            *error = QStringLiteral("%1: the remote folder cannot be listed: %2").arg(remotePath(folder), client.lastError());
            return false;
        }
        // The remote folder itself may be missing (a first publish) or unreadable: the run tells
        // which before it writes.
        std::optional<Listing> listing;
        if (entries) {
            listing.emplace();
            for (const RemoteEntry &entry : *entries)
                listing->insert(entry.name, entry);
            for (const QString &name : names.value_or(QStringList())) {
                if (!listing->contains(name))
                    listing->insert(name, RemoteEntry{name});
            }
        }
        m_listings.insert(folder, listing);
    }
    return true;
}

void AlbumPublisher::compareWithServer(PublishPlan &plan, const QStringList &written, const PublishOptions &options)
{
    // Only the folders written into count: the folders above them were listed on the way.
    QSet<QString> compared;
    for (const QString &file : written)
        compared.insert(parentOf(file));
    const auto isListed = [&](const QString &file) { return compared.contains(parentOf(file)); };
    const auto remoteEntry = [&](const QString &file) -> std::optional<RemoteEntry> {
        const std::optional<Listing> listing = m_listings.value(parentOf(file));
        if (!listing || !listing->contains(nameOf(file)))
            return std::nullopt;
        return listing->value(nameOf(file));
    };
    const auto isOurs = [&](const QString &file) { return m_uploaded.contains(file) || m_pending.contains(file); };
    // File times differ between servers and clocks; the size is what a transfer keeps.
    const auto changedThere = [&](const QString &file, const RemoteEntry &entry) {
        // Sizes are compared only for binary transfers, since an ASCII transfer may change line
        // endings, and only when both sizes are known. A recorded 1200 bytes against 1180 listed
        // counts as changed.
        return m_target.binary && entry.size >= 0 && m_uploadedSizes.contains(file) && m_uploadedSizes.value(file) != entry.size;
    };

    QStringList upload;
    for (const QString &file : std::as_const(plan.upload)) {
        const std::optional<RemoteEntry> entry = remoteEntry(file);
        // A file is uploaded when it is absent on the server or the options allow replacing it. A
        // folder of that name, or a file neither in the manifest nor pending, is not Kelmo's. A
        // size that differs from the record holds the file back; otherwise it is replaced.
        if (!entry || options.mayReplace(file))
            upload << file;
        else if (entry->isFolder || !isOurs(file))
            plan.notOurs << file;
        else if (changedThere(file, *entry))
            plan.changedOnServer << file;
        else
            upload << file;
    }
    QStringList unchanged;
    for (const QString &file : std::as_const(plan.unchanged)) {
        const std::optional<RemoteEntry> entry = remoteEntry(file);
        // Unchanged files in folders that were not listed are taken on trust. In listed folders, a
        // missing file is uploaded again and a changed one is replaced only if allowed.
        if (!isListed(file)) {
            unchanged << file;
        } else if (!entry) {
            plan.missingOnServer << file;
            upload << file;
        } else if (changedThere(file, *entry)) {
            if (options.mayReplace(file))
                upload << file;
            else
                plan.changedOnServer << file;
        } else {
            unchanged << file;
        }
    }
    QStringList remove;
    for (const QString &file : std::as_const(plan.remove)) {
        const std::optional<RemoteEntry> entry = remoteEntry(file);
        // A file already gone from a listed folder just leaves the manifest. One changed on the
        // server stays unless replacing is allowed. The rest are deleted, including files in
        // folders that were not listed.
        if (isListed(file) && !entry)
            m_uploaded.remove(file); // gone already
        else if (entry && changedThere(file, *entry) && !options.mayReplace(file))
            plan.changedOnServer << file;
        else
            remove << file;
    }
    std::sort(upload.begin(), upload.end(), uploadsBefore);
    plan.upload = upload;
    plan.unchanged = unchanged;
    plan.remove = remove;
}

PublishPlan AlbumPublisher::check(FtpClient &client, const PublishOptions &options)
{
    PublishPlan work = plan();
    const std::optional<QString> root = remoteRoot(client);
    if (!root) {
        work.stopReason = QStringLiteral("The remote folder \"%1\" lies below the login folder, but the server's answer to "
                                         "PWD does not name the login folder; give the account an absolute remote folder.")
                              .arg(m_target.remoteDir);
        return work;
    }
    m_root = *root;
    work.remoteFolder = m_root;
    // Pending files count as written, so their folders are listed and cleanLeftovers can see their
    // temporaries. verify adds every uploaded file, so all their folders are listed and checked.
    QStringList written = work.upload + work.remove + m_pending;
    if (options.verify)
        written += m_uploaded.keys();
    // With nothing to write or clean, no folder is listed.
    if (written.isEmpty())
        return work;
    if (QString error; !listFolders(client, written, &error)) {
        work.stopReason = error;
        return work;
    }
    compareWithServer(work, written, options);
    return work;
}

bool AlbumPublisher::makeRoot(FtpClient &client, const QString &folder)
{
    if (client.makeDirectory(folder))
        return true;
    // Its parent may be missing too.
    const QString parent = QDir::cleanPath(folder + QStringLiteral("/.."));
    // Makes missing parents first, one level up per call. "/" cleaned with "/.." stays "/", which
    // ends the recursion, as does a lost connection.
    return client.isConnected() && parent != folder && makeRoot(client, parent) && client.makeDirectory(folder);
}

bool AlbumPublisher::makeFolders(FtpClient &client, const QString &file)
{
    QStringList chain;
    for (QString folder = parentOf(file); !folder.isEmpty(); folder = parentOf(folder))
        chain.prepend(folder);
    for (const QString &folder : std::as_const(chain)) {
        // Folders listed (or made) are there; only the others are made, from the top down.
        if (m_listings.value(folder))
            continue;
        if (!client.makeDirectory(remotePath(folder)))
            return false;
        // The empty listing marks the folder as made for later files in it; m_folders keeps it in
        // the manifest.
        m_listings.insert(folder, Listing());
        if (!m_folders.contains(folder))
            m_folders << folder;
    }
    return true;
}

FileResult AlbumPublisher::storeOne(FtpClient &client, const QString &file, const std::atomic<bool> *cancel)
{
    const QString finalPath = remotePath(file);
    const QString temporary = temporaryPath(file);
    if (!makeFolders(client, file))
        return FileResult::failure(client.lastError());
    // Stored under the temporary name first, so an interrupted transfer never replaces the live
    // file.
    if (client.storeFile(QDir(m_albumFolder).filePath(file), temporary, cancel)) {
        if (client.rename(temporary, finalPath))
            return FileResult::success();
        // Some servers refuse to rename over a file; only a file of ours may make room.
        if (m_uploaded.contains(file) && client.deleteFile(finalPath) && client.rename(temporary, finalPath))
            return FileResult::success();
    }
    // What a refused rename or a cut transfer left goes now (a full disk needs the room); what
    // cannot go stays pending for the next run.
    const FileResult failed = FileResult::failure(client.lastError());
    // The file stays pending unless its temporary is deleted, so the next run's cleanLeftovers
    // tries again.
    if (client.isConnected() && client.deleteFile(temporary))
        m_pending.removeAll(file);
    return failed;
}

void AlbumPublisher::cleanLeftovers(FtpClient &client, const PublishPlan &work)
{
    // Iterates over a copy, because entries are removed inside the loop.
    for (const QString &file : QStringList(m_pending)) {
        if (work.upload.contains(file))
            continue; // stored again under the same temporary name
        const std::optional<Listing> listing = m_listings.value(parentOf(file));
        // Listings without hidden files (LIST on many servers) cannot tell that it is gone.
        const bool gone = !listing || (client.offersMlsd() && !listing->contains(temporaryPrefix() + nameOf(file)));
        // A folder without a listing is taken as absent, so there is nothing to delete. Otherwise
        // a deletion is tried, and the file stays pending if it fails.
        if (gone || client.deleteFile(temporaryPath(file)))
            m_pending.removeAll(file);
    }
}

PublishSummary AlbumPublisher::run(FtpClient &client, const PublishOptions &options, const std::atomic<bool> *cancel,
                                   const std::function<void(const QString &, int, int)> &progress)
{
    PublishSummary summary;
    summary.manifestPath = m_manifestPath;
    const PublishPlan work = check(client, options);
    summary.skipped = int(work.unchanged.size());
    summary.notOurs = work.notOurs;
    summary.changedOnServer = work.changedOnServer;
    summary.manifestFound = work.manifestFound;
    summary.remoteFolder = work.remoteFolder;
    // Marks the run stopped, records the reason and returns the summary as filled so far.
    const auto stop = [&](const QString &reason) {
        summary.failures << reason;
        summary.stopped = true;
        return summary;
    };
    const auto stopOnManifest = [&](const FileResult &saved) {
        return stop(QStringLiteral("%1: %2").arg(m_manifestPath, saved.error));
    };
    if (!work.stopReason.isEmpty())
        return stop(work.stopReason);
    if (work.upload.isEmpty() && work.remove.isEmpty() && m_pending.isEmpty()) {
        // There is nothing to upload, delete or clean, but compareWithServer may have dropped
        // files already gone, so the manifest is still saved.
        if (const FileResult saved = saveManifest(); !saved.ok())
            return stopOnManifest(saved);
        return summary;
    }

    if (const std::optional<Listing> listed = m_listings.value(QString()); !listed || listed->isEmpty()) {
        // Some servers (vsftpd) list a missing folder as an empty one: only entering it tells.
        const bool there = client.changeDirectory(m_root);
        // A folder that can be entered but was never listed cannot be compared, so the run stops.
        // A missing folder is made, parents included, and then counts as empty.
        if (there && !listed)
            return stop(QStringLiteral("%1: the remote folder cannot be listed").arg(m_root));
        if (!there && !makeRoot(client, m_root))
            return stop(QStringLiteral("%1: the remote folder cannot be made: %2").arg(m_root, client.lastError()));
        m_listings.insert(QString(), Listing());
    }
    cleanLeftovers(client, work);

    // Every temporary name of the run is on record before the first is used.
    for (const QString &file : work.upload) {
        if (!m_pending.contains(file))
            m_pending << file;
    }
    // Saving here puts the pending names on disk before any transfer, so an interrupted run leaves
    // them for the next run's cleanLeftovers.
    if (const FileResult saved = saveManifest(); !saved.ok())
        return stopOnManifest(saved);

    for (int i = 0; i < work.upload.size(); ++i) {
        const QString &file = work.upload.at(i);
        // Cancellation is checked between files. progress gets the file, its index and the total.
        if (cancel && cancel->load())
            break;
        if (progress)
            progress(file, i, int(work.upload.size()));
        if (const FileResult stored = storeOne(client, file, cancel); stored.ok()) {
            m_pending.removeAll(file);
            // The manifest takes the hash and size from the album scan made by plan().
            m_uploaded.insert(file, m_album.value(file));
            m_uploadedSizes.insert(file, m_albumSizes.value(file));
            ++summary.uploaded;
        } else {
            ++summary.failed;
            summary.failures << file + QLatin1String(": ") + stored.error;
        }
        if (const FileResult saved = saveManifestNowAndThen(); !saved.ok())
            return stopOnManifest(saved);
        // A lost connection ends the loop; the files not yet stored stay in the album for the next
        // run's plan.
        if (!client.isConnected())
            break;
    }
    // A stopped or cancelled run deletes nothing, and neither does one with any failed upload.
    if (!client.isConnected() || (cancel && cancel->load())) {
        summary.stopped = true;
        if (cancel && cancel->load())
            summary.failures << QStringLiteral("Cancelled");
    } else if (summary.failed == 0) {
        // Old files go only once the new album is complete on the server.
        for (const QString &file : work.remove) {
            if (client.deleteFile(remotePath(file))) {
                ++summary.deleted;
                m_uploaded.remove(file);
                m_uploadedSizes.remove(file);
            } else {
                ++summary.failed;
                summary.failures << file + QLatin1String(": ") + client.lastError();
            }
        }
    }
    // A final full save, since saveManifestNowAndThen may have skipped the latest changes.
    if (const FileResult saved = saveManifest(); !saved.ok())
        return stopOnManifest(saved);
    return summary;
}

}
