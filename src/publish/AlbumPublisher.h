#pragma once

#include "core/FileResult.h"
#include "publish/FtpClient.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// Publish Album: the album folder tree to the account's remote folder, only what changed since the
// last publish to the same place. A manifest of content hashes and sizes beside the project file
// (one per project and account) says what an earlier publish uploaded: only those files are ever
// replaced or deleted, and only while the server still holds them as uploaded. Every folder a run
// writes into is listed first. Every file is stored under a temporary name and renamed into place,
// pictures and the stylesheet before the pages; the temporary names of a run are recorded before
// it starts, so an interrupted run resumes and cleans up after itself.
namespace kelmo {

struct PublishOptions {
    // Takes over the remote files in the way (not Kelmo's, or changed on the server): they are
    // replaced or deleted like Kelmo's own and are Kelmo's from then on.
    bool replaceExisting = false;
    // The same for these album paths only (the ones the user agreed to).
    QStringList replace;
    // Compares every folder of the manifest with the server, not only those the run writes into.
    bool verify = false;

    bool mayReplace(const QString &file) const { return replaceExisting || replace.contains(file); }
};

struct PublishPlan {
    QStringList upload; // relative paths, in upload order
    QStringList unchanged;
    QStringList remove; // uploaded earlier, gone from the album
    // From the server's listings (empty in a plan made without them):
    QStringList notOurs; // on the server but not put there by Kelmo: left as they are
    QStringList changedOnServer; // uploaded by Kelmo, since changed by someone else: left as they are
    QStringList missingOnServer; // uploaded by Kelmo, gone from the server: uploaded again
    bool manifestFound = false; // an earlier publish of this project to this place is recorded
    QString remoteFolder; // the absolute remote folder
    QString stopReason; // the server could not be checked: nothing is written

    // The files the run leaves on the server that the user may take over.
    QStringList inTheWay() const { return notOurs + changedOnServer; }
};

struct PublishSummary {
    int uploaded = 0;
    int skipped = 0;
    int deleted = 0;
    int failed = 0;
    QStringList failures; // "path: reason"
    QStringList notOurs; // as in PublishPlan
    QStringList changedOnServer;
    bool manifestFound = true;
    QString manifestPath;
    QString remoteFolder; // absolute; empty when it could not be known
    bool stopped = false; // the connection was lost or the user cancelled
    bool complete() const { return failed == 0 && !stopped && notOurs.isEmpty() && changedOnServer.isEmpty(); }
    QString text() const;
};

// What stands in the way of a publish, in words: which files were left and why.
QString InTheWayText(const QStringList &notOurs, const QStringList &changedOnServer, bool manifestFound,
                     const QString &manifestPath);

// The album folder a project file stores (keys::albumFolder); empty when it names none.
QString ProjectAlbumFolder(const QString &projectFile);

class AlbumPublisher {
public:
    // Where the remote side lives; a manifest for another place does not count.
    struct Target {
        QString server;
        int port = 21;
        QString userName;
        QString remoteDir; // absolute, or relative to the login folder; empty: the login folder
        bool binary = true; // text transfers change sizes on some servers: sizes are not compared then

        static Target ofAccount(const FtpAccount &account);
    };

    AlbumPublisher(const QString &projectFile, const QString &albumFolder, const QString &accountName, const Target &target);

    static QString manifestPath(const QString &projectFile, const QString &accountName);
    QString manifestFile() const { return m_manifestPath; }
    // The prefix of the temporary names under which files are stored before their rename.
    static QString temporaryPrefix() { return QStringLiteral(".kelmo-part-"); }

    // What a run would do, computed from the album folder and the manifest alone.
    PublishPlan plan();
    // The same, checked against the listings of the remote folders (read-only).
    PublishPlan check(FtpClient &client, const PublishOptions &options);
    // Checks, then publishes on a connected client. progress gets the file and its position in the
    // upload list.
    PublishSummary run(FtpClient &client, const PublishOptions &options = {}, const std::atomic<bool> *cancel = nullptr,
                       const std::function<void(const QString &file, int index, int total)> &progress = {});

private:
    using Listing = QHash<QString, RemoteEntry>;

    void loadManifest();
    FileResult saveManifest();
    // Saves at most once a second while files go up; an interrupted run is covered by its pending names.
    FileResult saveManifestNowAndThen();
    void scanAlbum();
    std::optional<QString> remoteRoot(const FtpClient &client) const;
    QString remotePath(const QString &relative) const;
    QString temporaryPath(const QString &file) const;
    bool listFolders(FtpClient &client, const QStringList &files, QString *error);
    void compareWithServer(PublishPlan &plan, const QStringList &written, const PublishOptions &options);
    bool makeRoot(FtpClient &client, const QString &folder);
    bool makeFolders(FtpClient &client, const QString &file);
    FileResult storeOne(FtpClient &client, const QString &file, const std::atomic<bool> *cancel);
    void cleanLeftovers(FtpClient &client, const PublishPlan &work);

    QString m_projectFile;
    QString m_albumFolder;
    QString m_manifestPath;
    Target m_target;
    QString m_root; // the absolute remote folder, once known
    QHash<QString, QString> m_album; // relative path -> content hash
    QHash<QString, qint64> m_albumSizes;
    QHash<QString, QString> m_uploaded; // from the manifest
    QHash<QString, qint64> m_uploadedSizes;
    bool m_manifestFound = false;
    QStringList m_folders; // remote folders made by an earlier publish
    QStringList m_pending; // files whose temporary names may be on the server
    QHash<QString, std::optional<Listing>> m_listings; // relative folder -> entries; none: not on the server
    QElapsedTimer m_lastSave;
};

}
