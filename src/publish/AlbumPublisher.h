#pragma once

#include "core/FileResult.h"
#include "publish/FtpClient.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Publish Album: the album folder tree to the account's remote folder, only what changed since the
// last publish to the same place. A manifest of content hashes beside the project file (one per
// project and account) says what an earlier publish uploaded; only those files are ever deleted.
// Every file is stored under a temporary name and renamed into place, pictures and the stylesheet
// before the pages; the manifest is written after each file, so an interrupted run resumes.
namespace kelmo {

struct PublishSummary {
    int uploaded = 0;
    int skipped = 0;
    int deleted = 0;
    int failed = 0;
    QStringList failures; // "path: reason"
    bool stopped = false; // the connection was lost or the user cancelled
    QString text() const;
};

struct PublishPlan {
    QStringList upload; // relative paths, in upload order
    QStringList unchanged;
    QStringList remove; // uploaded earlier, gone from the album
};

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

        static Target ofAccount(const FtpAccount &account);
    };

    AlbumPublisher(const QString &projectFile, const QString &albumFolder, const QString &accountName, const Target &target);

    static QString manifestPath(const QString &projectFile, const QString &accountName);
    // The prefix of the temporary names under which files are stored before their rename.
    static QString temporaryPrefix() { return QStringLiteral(".kelmo-part-"); }

    // What a run would do now, computed from the album folder and the manifest alone.
    PublishPlan plan();
    // Runs on a connected client. progress gets the file and its position in the upload list.
    PublishSummary run(FtpClient &client, const std::atomic<bool> *cancel = nullptr,
                       const std::function<void(const QString &file, int index, int total)> &progress = {});

private:
    void loadManifest();
    FileResult saveManifest();
    void scanAlbum();
    bool storeOne(FtpClient &client, const QString &root, const QString &file, const std::atomic<bool> *cancel);

    QString m_projectFile;
    QString m_albumFolder;
    QString m_manifestPath;
    Target m_target;
    QHash<QString, QString> m_album; // relative path -> content hash
    QHash<QString, QString> m_uploaded; // from the manifest
    QStringList m_folders; // remote folders made by an earlier publish
    QStringList m_pending; // temporary names of a run that stopped
};

}
