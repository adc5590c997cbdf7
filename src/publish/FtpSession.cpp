/*
 * Runs the blocking FtpClient inside a QObject. The constructor forwards each client event to the
 * signal of the same name, and each slot makes one or more client calls, then, on success, lists
 * the current folder so the window receives `listed` with the entries and the path. The atomic
 * m_cancel is handed to the client as its stop flag and passed to storeFile and the publisher.
 * connectTo, upload and publish reset it to false before they start, so an earlier cancel does not
 * end a new operation. A timer drives keepAlive once a login has succeeded.
 */
#include "publish/FtpSession.h"

namespace kelmo {

FtpSession::FtpSession(QObject *parent)
    : QObject(parent)
    , m_keepAlive(this)
{
    // A reference, so the assignments below fill the client's own callbacks; each lambda captures
    // this and emits on whichever thread the client is running on.
    FtpClient::Events &events = m_client.events;
    events.loggedIn = [this] { emit loggedIn(); };
    events.ready = [this] { emit ready(); };
    events.busy = [this] { emit busy(); };
    // The kind of change is dropped: the changed signal carries no argument.
    events.changed = [this](FtpClient::Change) { emit changed(); };
    events.quit = [this] { emit quit(); };
    events.info = [this](int code, qint64 value) { emit info(code, value); };
    events.needInfo = [this](int need) { emit needInfo(need); };
    events.error = [this](const QString &message) { emit error(message); };
    events.log = [this](const QString &line) { emit log(line); };
    // The client sends NOOP only once the connection has been idle for its keep-alive time.
    m_client.setStopFlag(&m_cancel);
    // Five seconds is only the polling step; with the default keep-alive of 60 seconds, the NOOP
    // goes out on the first tick after 60 idle seconds.
    m_keepAlive.setInterval(5000);
    // Ticks are handled by this object's event loop, so a keepAlive call does not start while one
    // of the slots below is still in a client call.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { m_client.keepAlive(); });
}

void FtpSession::list()
{
    // On nullopt no listed signal is sent, so the window keeps its previous listing.
    if (const auto entries = m_client.list())
        emit listed(*entries, m_client.currentDirectory());
}

void FtpSession::connectTo(const FtpLogin &login)
{
    // Reset first, because the same flag also ends the client's connect retries and the waits
    // between them.
    m_cancel = false;
    if (m_client.connectTo(login)) {
        list();
        m_keepAlive.start();
    }
}

void FtpSession::disconnectFromServer()
{
    // Stopped first, so no keepAlive call reaches the client after QUIT.
    m_keepAlive.stop();
    m_client.disconnect();
}

void FtpSession::refresh()
{
    list();
}

void FtpSession::changeDirectory(const QString &folder)
{
    if (m_client.changeDirectory(folder))
        list();
}

void FtpSession::parentDirectory()
{
    if (m_client.parentDirectory())
        list();
}

void FtpSession::makeDirectory(const QString &name)
{
    if (m_client.makeDirectory(name))
        list();
}

void FtpSession::deleteEntries(const QStringList &files, const QString &folder)
{
    // Each result is ignored: a file that fails to delete does not stop the others, the folder
    // removal is still tried, and the listing is refreshed once at the end.
    for (const QString &file : files)
        m_client.deleteFile(file);
    if (!folder.isEmpty())
        m_client.removeDirectory(folder);
    list();
}

void FtpSession::upload(const QStringList &localPaths)
{
    m_cancel = false;
    for (const QString &path : localPaths) {
        // Checked before each file, so a cancel or a lost connection skips the remaining files,
        // while a store that merely fails lets the loop go on.
        if (m_cancel || !m_client.isConnected())
            break;
        // The text after the last '/', e.g. "/home/a/pic.jpg" gives "pic.jpg"; a path without '/'
        // is used whole.
        m_client.storeFile(path, path.section(QLatin1Char('/'), -1), &m_cancel);
    }
    emit transfersDone();
    list();
}

void FtpSession::checkPublish(const QString &projectFile, const QString &albumFolder, const QString &accountName,
                              const AlbumPublisher::Target &target)
{
    AlbumPublisher publisher(projectFile, albumFolder, accountName, target);
    const PublishPlan plan = publisher.check(m_client, {});
    // A stop reason ends the check: the window gets transfersDone and published with complete set
    // to false, and publishChecked is not sent.
    if (!plan.stopReason.isEmpty()) {
        emit transfersDone();
        emit published(plan.stopReason, false);
        return;
    }
    emit publishChecked(plan.inTheWay(),
                        InTheWayText(plan.notOurs, plan.changedOnServer, plan.manifestFound,
                                     AlbumPublisher::manifestPath(projectFile, accountName)));
}

void FtpSession::publish(const QString &projectFile, const QString &albumFolder, const QString &accountName,
                         const AlbumPublisher::Target &target, const PublishOptions &options)
{
    m_cancel = false;
    AlbumPublisher publisher(projectFile, albumFolder, accountName, target);
    // The callback ignores its two int arguments and logs each file's name as it is published.
    const PublishSummary summary = publisher.run(
        m_client, options, &m_cancel, [this](const QString &file, int, int) { emit log(QStringLiteral("Publishing ") + file); });
    emit transfersDone();
    // The remote side shows the published folder before the summary comes.
    if (m_client.isConnected() && !summary.remoteFolder.isEmpty())
        m_client.changeDirectory(summary.remoteFolder);
    if (m_client.isConnected())
        list();
    // Sent last, after the listing, with completeness taken from the summary.
    emit published(summary.text(), summary.complete());
}

}
