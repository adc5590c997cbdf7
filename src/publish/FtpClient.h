#pragma once

#include "publish/FtpAccounts.h"
#include "publish/RemoteListing.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

typedef void CURL;
typedef void CURLM;

// An FTP client on one libcurl handle, so one control connection serves every command while
// connected. Calls block; run them off the window's thread. Remote paths handed to the server are
// always absolute: libcurl sends quoted commands before its own CWD.
namespace kelmo {

struct CurlFunctions;

struct FtpLogin {
    QString server;
    int port = 21;
    QString userName;
    QString password;
    QString account; // sent as ACCT when the server asks for one
    bool passive = false;
    bool binary = true;
    int serverType = 0;
    FtpSecurity security = FtpSecurity::TlsIfOffered;
    QString initialDirectory; // empty: the login folder
    QString caFile; // extra trusted certificates; empty: the system's store only
    // Why the account cannot log in as it is stored (a proxy type Kelmo does not speak); connectTo
    // then sends nothing.
    QString refusal;

    // Through a "User Site" proxy: the proxy's server and port, "USER user@host[:port]" of the
    // destination and its password.
    static FtpLogin fromAccount(const FtpAccount &account);
};

struct FtpTimings {
    int keepAliveSeconds = 60;
    int retries = 3;
    int retryDelaySeconds = 15;
    int timeoutSeconds = 20;
};

class FtpClient {
public:
    enum class Change { DirectoryChanged, DirectoryCreated, DirectoryDeleted, FileDeleted, FileStored, FileRenamed };
    // The info codes of the client's info event.
    static constexpr int kInfoProgress = 7; // bytes sent so far
    static constexpr int kInfoTransferSize = 12; // a transfer starts; its size in bytes
    // The need codes of the need-info event.
    static constexpr int kNeedServer = 1;
    static constexpr int kNeedPassword = 4;
    static constexpr int kNeedUserName = 5;

    struct Events {
        std::function<void()> loggedIn;
        std::function<void()> ready;
        std::function<void()> busy;
        std::function<void(Change)> changed;
        std::function<void()> quit;
        std::function<void(int info, qint64 value)> info;
        std::function<void(int need)> needInfo;
        std::function<void(const QString &message)> error;
        // The traffic, passwords masked.
        std::function<void(const QString &line)> log;
    };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    Events events;
    void setTimings(const FtpTimings &timings) { m_timings = timings; }
    // Turning it true ends a connect, its waits between retries and a running transfer.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }

    // Logs in, retrying when the server cannot be reached; false (with the error event) otherwise.
    bool connectTo(const FtpLogin &login);
    // Closes the control connection (QUIT) and reports the end.
    void disconnect();
    bool isConnected() const { return m_connected; }
    QString lastError() const { return m_lastError; }

    // The folder the window works in; names below are relative to it unless they start with "/".
    QString currentDirectory() const { return m_currentDir; }
    // Where the server put us at login; empty when its PWD reply named no folder.
    QString loginDirectory() const { return m_loginDir; }
    QString absolutePath(const QString &name) const;
    bool offersMlsd() const { return m_mlsd; }

    std::optional<QList<RemoteEntry>> list(const QString &folder = QString());
    // The names alone (NLST): no listing style to read, so none is missed.
    std::optional<QStringList> listNames(const QString &folder);
    bool changeDirectory(const QString &folder);
    bool parentDirectory();
    bool makeDirectory(const QString &name);
    bool deleteFile(const QString &name);
    bool removeDirectory(const QString &name);
    bool rename(const QString &from, const QString &to);
    // STOR of a local file; cancel, when given, stops the transfer as soon as it turns true.
    bool storeFile(const QString &localPath, const QString &remoteName, const std::atomic<bool> *cancel = nullptr);

    // A NOOP when the connection has been idle for the keep-alive time; call it from a timer.
    void keepAlive();

private:
    struct Perform;
    bool perform(Perform &request);
    void releaseHandles();
    bool quote(const QStringList &commands, Change change, bool report = true);
    bool enterDirectory(const QStringList &commands, const QString &folder);
    std::optional<QByteArray> fetchListing(const QString &folder, const char *command);
    bool fail(const QString &message, bool connectionLost);
    QString url(const QString &absolutePath, bool folder) const;
    void applyLogin();
    void log(const QString &line);

    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onWrite(char *data, size_t size, size_t count, void *self);
    static size_t onRead(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, long long, long long, long long, long long);
    static int onDebug(CURL *, int type, char *data, size_t size, void *self);

    const CurlFunctions *m_api = nullptr; // loaded at the first connect
    CURL *m_curl = nullptr;
    CURLM *m_multi = nullptr;
    int m_newestSocket = -1; // a curl_socket_t: the socket libcurl opened last
    FtpLogin m_login;
    FtpTimings m_timings;
    bool m_connected = false;
    bool m_mlsd = false;
    QString m_currentDir = QStringLiteral("/");
    QString m_loginDir = QStringLiteral("/");
    QString m_lastError;
    QStringList m_replies; // the final reply lines of the running request
    QStringList m_replyLines;
    QByteArray m_received;
    qint64 m_bytesSent = 0;
    QElapsedTimer m_idle;
    Perform *m_running = nullptr;
    const std::atomic<bool> *m_stop = nullptr;
};

}
