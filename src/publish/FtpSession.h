#pragma once

#include "publish/AlbumPublisher.h"
#include "publish/FtpClient.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>

// The FTP client on a thread of its own: the window calls the slots (queued), the client's events
// come back as signals. Keeps the connection alive while idle.
namespace kelmo {

class FtpSession : public QObject {
    Q_OBJECT
public:
    explicit FtpSession(QObject *parent = nullptr);

    // Stops the running transfer or publish; safe from any thread.
    void cancel() { m_cancel = true; }
    void setTimings(const FtpTimings &timings) { m_client.setTimings(timings); }

public slots:
    void connectTo(const kelmo::FtpLogin &login);
    void disconnectFromServer();
    void refresh();
    void changeDirectory(const QString &folder);
    void parentDirectory();
    void makeDirectory(const QString &name);
    // Files first, then the folder (when not empty).
    void deleteEntries(const QStringList &files, const QString &folder);
    // Local paths, each stored under its file name in the current folder; a failed file is skipped.
    void upload(const QStringList &localPaths);
    // Lists the remote folders first: publishChecked tells what stands in the way (or published
    // why the check could not be made), so that the window can ask before anything is written.
    void checkPublish(const QString &projectFile, const QString &albumFolder, const QString &accountName,
                      const kelmo::AlbumPublisher::Target &target);
    void publish(const QString &projectFile, const QString &albumFolder, const QString &accountName,
                 const kelmo::AlbumPublisher::Target &target, const kelmo::PublishOptions &options);

signals:
    void loggedIn();
    void ready();
    void busy();
    void changed();
    void quit();
    void info(int info, qint64 value);
    void needInfo(int need);
    void error(const QString &message);
    void log(const QString &line);
    void listed(const QList<kelmo::RemoteEntry> &entries, const QString &currentDirectory);
    void transfersDone();
    void publishChecked(const QStringList &inTheWay, const QString &text);
    void published(const QString &summary, bool complete);

private:
    void list();

    FtpClient m_client;
    QTimer m_keepAlive;
    std::atomic<bool> m_cancel = false;
};

}
