/*
 * Drives an FTP session through a libcurl that is loaded at run time. connectTo logs in with PWD
 * and FEAT sent as quoted commands, then records the login folder and whether MLSD is offered.
 * Each later command, listing or upload is one perform on a single easy handle run inside a multi
 * handle, whose connection cache keeps the control connection between performs. The current folder
 * is tracked on the client side in m_currentDir, and most commands carry absolute paths built from
 * it. While m_running points at the request under way, libcurl's header, write, read, progress and
 * debug callbacks fill the reply lists, the received bytes and the log.
 */
#include "publish/FtpClient.h"

#include "core/FileResult.h"
#include "core/TextUtils.h"
#include "publish/CurlLibrary.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

namespace kelmo {

namespace {

// Errors after which the control connection is gone (and a connect may be tried again).
bool isConnectionError(CURLcode code)
{
    // A true result makes fail clear m_connected and fire events.quit, so the next command needs
    // connectTo again. Quote, fetchListing and storeFile consult this list.
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_PARTIAL_FILE: return true;
    default: return false;
    }
}

// Only connectTo's retry loop uses this. A denied login, a TLS failure or an odd reply is not in
// the list, so it ends the attempts at once.
bool mayRetry(CURLcode code)
{
    return code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_GOT_NOTHING ||
        code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR;
}

// Names go into command lines: a line break would start a command of the server's choosing.
bool isSafeName(const QString &name)
{
    // Carriage return, line feed and NUL are each refused.
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0));
}

int replyCode(const QString &line)
{
    // Example: "550 No such file" gives 550. A line whose first three characters are no number
    // gives 0, which the checks against 400 count as success.
    return line.left(3).toInt();
}

// The folder of a 257 reply, quotes inside it doubled.
std::optional<QString> replyPath(const QString &reply)
{
    // Example: 257 "/a ""b""" is current captures /a ""b"", which the replace turns into /a "b".
    static const QRegularExpression pwd(QStringLiteral("^257 \"((?:[^\"]|\"\")*)\""));
    const auto m = pwd.match(reply);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\""));
}

// A transfer the server gave up on while writing: the usual cause is a full disk or quota.
bool mayBeFullDisk(int code)
{
    // Called only by storeFile, with the code of the last reply of a failed upload.
    return code == 426 || code == 451 || code == 452 || code == 552;
}

// Installed as the socket-option callback, so it runs for each socket libcurl creates. It writes
// the socket into m_newestSocket, so performOnMulti knows about a data connection as soon as it is
// opened.
int rememberSocket(void *newest, curl_socket_t socket, curlsocktype)
{
    *static_cast<curl_socket_t *>(newest) = socket;
    return CURL_SOCKOPT_OK;
}

// newestSocket: the socket libcurl opened last, kept up to date while the transfer runs.
CURLcode performOnMulti(const CurlFunctions &api, CURLM *multi, CURL *easy, const curl_socket_t &newestSocket)
{
    // libcurl 7.88 leaves a data connection that is still being made out of its poll set after
    // EPSV and then sleeps up to a second (about every file under load); curl_easy_perform cannot be
    // told otherwise. Here, while libcurl watches no socket, the wait is for the newest socket to
    // connect, a millisecond at most.
    constexpr int kBlindWaitMs = 1;
    // Used when libcurl watches sockets of its own; the poll returns earlier when one of them is
    // ready.
    constexpr int kWaitMs = 1000;
    // If the handle cannot be added, nothing has run and the request fails as an init failure.
    if (api.multiAddHandle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    CURLMcode state = CURLM_OK;
    // Each pass first lets libcurl advance the transfer. The loop ends on a multi error, including
    // one from the poll, or when no transfer is running any more.
    while (state == CURLM_OK && (state = api.multiPerform(multi, &running)) == CURLM_OK && running > 0) {
        fd_set read;
        fd_set write;
        fd_set error;
        FD_ZERO(&read);
        FD_ZERO(&write);
        FD_ZERO(&error);
        int maxFd = -1;
        // The sets serve only to learn whether libcurl watches any socket: maxFd stays -1 when it
        // watches none.
        api.multiFdset(multi, &read, &write, &error, &maxFd);
        int ready = 0;
        curl_waitfd connecting{newestSocket, CURL_WAIT_POLLOUT, 0};
        // Blind means libcurl watches nothing, yet a socket exists. The wait is then for that
        // socket to become writable, that is, connected. Otherwise libcurl's own sockets are
        // polled.
        const bool blind = maxFd < 0 && newestSocket != CURL_SOCKET_BAD;
        state = api.multiPoll(multi, blind ? &connecting : nullptr, blind ? 1 : 0, blind ? kBlindWaitMs : kWaitMs, &ready);
    }
    // A multi-level failure with no result of its own reads as a receive error, which
    // isConnectionError and mayRetry treat as a lost connection.
    CURLcode result = state == CURLM_OK ? CURLE_OK : CURLE_RECV_ERROR;
    int left = 0;
    // Drains every queued message but keeps only the result of this easy handle's DONE message.
    while (const CURLMsg *message = api.multiInfoRead(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    }
    // Removing the easy handle leaves the connection in the multi handle's cache for the next
    // perform.
    api.multiRemoveHandle(multi, easy);
    return result;
}

// With TRY, libcurl continues in plain text when the server declines TLS. With ALL it fails with
// CURLE_USE_SSL_FAILED, which connectTo turns into its own message. The last return covers values
// outside the enum.
curl_usessl sslLevel(FtpSecurity security)
{
    switch (security) {
    case FtpSecurity::None: return CURLUSESSL_NONE;
    case FtpSecurity::TlsIfOffered: return CURLUSESSL_TRY;
    case FtpSecurity::TlsRequired: return CURLUSESSL_ALL;
    }
    return CURLUSESSL_TRY;
}

// Example: " 2121 " gives 2121, while "", "abc" or "70000" give 21.
int portNumber(const QString &text)
{
    const int port = text.trimmed().toInt();
    return port > 0 && port <= 65535 ? port : 21;
}

}

// One request's settings and outcome. perform reads the settings, and the callbacks reach upload
// and cancel through m_running. By default nobody stays true, so no data is transferred and only
// the quoted commands run.
struct FtpClient::Perform {
    QString url;
    QStringList quotes;
    bool nobody = true;
    const char *customRequest = nullptr;
    QFile *upload = nullptr;
    // Polled by onProgress: once it holds true, the transfer stops with CURLE_ABORTED_BY_CALLBACK.
    const std::atomic<bool> *cancel = nullptr;
    CURLcode result = CURLE_OK;
    // Handed to libcurl only for the duration of perform, which unsets it before the Perform can
    // go out of scope.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // libcurl's detailed message when it left one (a certificate's fault, say), else its code's.
    QString reason;
};

// Without a proxy the login is the account's own. With one, server and port stay the proxy's,
// while the user name names the destination. Example: destination user "u", server " web ", port
// "2121" gives user "u@web:2121" and the destination's password.
FtpLogin FtpLogin::fromAccount(const FtpAccount &account)
{
    FtpLogin login;
    login.server = account.server.trimmed();
    login.port = portNumber(account.port);
    login.userName = account.userName;
    login.password = account.password;
    // The refusal is recorded but the login is still filled; connectTo checks the refusal before
    // anything else.
    if (account.proxyType != 0) {
        login.refusal = ProxyTypeRefusal(account.proxyType);
        const FtpDestination &destination = account.destination;
        const QString host = destination.server.trimmed();
        // Only when ProxyTypeRefusal found nothing, so the proxy type's own reason comes first.
        if (login.refusal.isEmpty() && (host.isEmpty() || destination.userName.isEmpty()))
            login.refusal = QStringLiteral("The proxy type \"%1\" needs the destination server and its user name.")
                                .arg(FtpProxyTypeNames().value(account.proxyType));
        // The proxy reads the destination from the user name; the password is the destination's.
        const int port = portNumber(destination.port);
        login.userName = destination.userName + QLatin1Char('@') + host;
        if (port != 21)
            login.userName += QLatin1Char(':') + QString::number(port);
        login.password = destination.password;
    }
    // applyLogin passes the name as CURLOPT_FTP_ACCOUNT when it is not empty.
    login.account = account.name;
    login.passive = account.passive;
    // Only 0 ("Ascii") asks for text mode; any other value means binary.
    login.binary = account.transferMode != 0;
    login.serverType = account.serverType;
    login.security = account.security;
    return login;
}

FtpClient::FtpClient() = default;

FtpClient::~FtpClient()
{
    releaseHandles();
}

// m_api is only reached while a handle exists, and handles exist only after applyLogin has loaded
// the library. The pointers are nulled, so a second call, as from the destructor after disconnect,
// does nothing.
void FtpClient::releaseHandles()
{
    // The control connection lives in the multi handle's cache: its cleanup sends QUIT.
    if (m_multi)
        m_api->multiCleanup(m_multi);
    if (m_curl)
        m_api->easyCleanup(m_curl);
    m_multi = nullptr;
    m_curl = nullptr;
}

void FtpClient::log(const QString &line)
{
    if (events.log)
        events.log(line);
}

// Example: with m_currentDir "/pub", "a.jpg" gives "/pub/a.jpg"; with "/" it gives "/a.jpg". A
// name starting with '/' passes unchanged, and ".." is not resolved here.
QString FtpClient::absolutePath(const QString &name) const
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    QString base = m_currentDir;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + name;
}

QString FtpClient::url(const QString &absolutePath, bool folder) const
{
    // "%2F" makes the path absolute rather than relative to the login folder.
    QString path = QStringLiteral("%2F");
    const QStringList parts = absolutePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += QLatin1Char('/');
        path += QString::fromLatin1(QUrl::toPercentEncoding(parts.at(i)));
    }
    if (folder && !parts.isEmpty())
        path += QLatin1Char('/');
    QString host = m_login.server;
    // An IPv6 literal needs brackets in a URL; a host already in brackets is left alone.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("ftp://%1:%2/%3").arg(host).arg(m_login.port).arg(path);
}

// Makes fresh handles each time, so a retry or a new login never reuses an old connection. The
// options set here hold for every later perform. NOCWD makes libcurl send full paths rather than
// walking folders with CWD. An FTPPORT of "-" selects active mode on the local address, and null
// selects passive.
void FtpClient::applyLogin()
{
    releaseHandles();
    m_curl = m_api->easyInit();
    m_multi = m_api->multiInit();
    CURL *c = m_curl;
    m_api->easySetopt(c, CURLOPT_USERNAME, m_login.userName.toUtf8().constData());
    m_api->easySetopt(c, CURLOPT_PASSWORD, m_login.password.toUtf8().constData());
    if (!m_login.account.isEmpty())
        m_api->easySetopt(c, CURLOPT_FTP_ACCOUNT, m_login.account.toUtf8().constData());
    m_api->easySetopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    m_api->easySetopt(c, CURLOPT_FTPPORT, m_login.passive ? nullptr : "-");
    m_api->easySetopt(c, CURLOPT_TRANSFERTEXT, m_login.binary ? 0L : 1L);
    m_api->easySetopt(c, CURLOPT_USE_SSL, long(sslLevel(m_login.security)));
    m_api->easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    m_api->easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_login.caFile.isEmpty())
        m_api->easySetopt(c, CURLOPT_CAINFO, m_login.caFile.toLocal8Bit().constData());
    // One timeout covers the connect, each server reply and a stall: a transfer below 1 byte per
    // second for that many seconds ends with a timeout.
    m_api->easySetopt(c, CURLOPT_CONNECTTIMEOUT, long(m_timings.timeoutSeconds));
    m_api->easySetopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_timings.timeoutSeconds));
    m_api->easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    m_api->easySetopt(c, CURLOPT_LOW_SPEED_TIME, long(m_timings.timeoutSeconds));
    m_api->easySetopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    // Keeps libcurl from using signals for its timeouts.
    m_api->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    m_api->easySetopt(c, CURLOPT_HEADERFUNCTION, &FtpClient::onHeader);
    m_api->easySetopt(c, CURLOPT_HEADERDATA, this);
    m_api->easySetopt(c, CURLOPT_WRITEFUNCTION, &FtpClient::onWrite);
    m_api->easySetopt(c, CURLOPT_WRITEDATA, this);
    m_api->easySetopt(c, CURLOPT_READFUNCTION, &FtpClient::onRead);
    m_api->easySetopt(c, CURLOPT_READDATA, this);
    m_api->easySetopt(c, CURLOPT_XFERINFOFUNCTION, &FtpClient::onProgress);
    m_api->easySetopt(c, CURLOPT_XFERINFODATA, this);
    // Enables the progress callback, which is how cancel is noticed and upload progress reported.
    m_api->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    m_api->easySetopt(c, CURLOPT_SOCKOPTFUNCTION, &rememberSocket);
    m_api->easySetopt(c, CURLOPT_SOCKOPTDATA, &m_newestSocket);
    m_api->easySetopt(c, CURLOPT_DEBUGFUNCTION, &FtpClient::onDebug);
    m_api->easySetopt(c, CURLOPT_DEBUGDATA, this);
    // Without verbose mode the debug callback is not called; onDebug decides what reaches the log.
    m_api->easySetopt(c, CURLOPT_VERBOSE, 1L);
}

// The easy handle is reused, so every per-request option is set again on each call; otherwise the
// previous request's upload, listing command or body setting would carry over. The quoted commands
// are kept as UTF-8 in quoteBytes for the length of the run.
bool FtpClient::perform(Perform &request)
{
    CURL *c = m_curl;
    const QByteArray url = request.url.toUtf8();
    m_api->easySetopt(c, CURLOPT_URL, url.constData());
    m_api->easySetopt(c, CURLOPT_ERRORBUFFER, request.errorBuffer);
    m_api->easySetopt(c, CURLOPT_NOBODY, request.nobody ? 1L : 0L);
    m_api->easySetopt(c, CURLOPT_UPLOAD, request.upload ? 1L : 0L);
    m_api->easySetopt(c, CURLOPT_CUSTOMREQUEST, request.customRequest);
    if (request.upload)
        m_api->easySetopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.upload->size()));
    curl_slist *quotes = nullptr;
    QList<QByteArray> quoteBytes;
    for (const QString &command : request.quotes) {
        quoteBytes << command.toUtf8();
        quotes = m_api->slistAppend(quotes, quoteBytes.last().constData());
    }
    m_api->easySetopt(c, CURLOPT_QUOTE, quotes);
    // After the run, m_replies holds only this request's replies; quote, enterDirectory and
    // storeFile read from its end.
    m_replies.clear();
    m_replyLines.clear();
    m_received.clear();
    m_bytesSent = 0;
    // Lets the static callbacks reach this request's upload file and cancel flag; outside a run it
    // is null, and onRead then gives no data.
    m_running = &request;
    request.result = performOnMulti(*m_api, m_multi, c, m_newestSocket);
    m_running = nullptr;
    // Unset before the list is freed and the buffer goes out of scope, so the handle keeps no
    // pointer into either.
    m_api->easySetopt(c, CURLOPT_QUOTE, nullptr);
    m_api->easySetopt(c, CURLOPT_ERRORBUFFER, nullptr);
    m_api->slistFreeAll(quotes);
    if (request.result != CURLE_OK)
        request.reason = QString::fromUtf8(request.errorBuffer[0] ? request.errorBuffer : m_api->easyStrerror(request.result));
    // Restarted after every request, failed or not; keepAlive measures idleness from here.
    m_idle.restart();
    return request.result == CURLE_OK;
}

// Always returns false, so callers can return its result. events.quit fires only on the first
// loss, while m_connected was still set.
bool FtpClient::fail(const QString &message, bool connectionLost)
{
    m_lastError = message;
    log(message);
    if (events.error)
        events.error(message);
    if (connectionLost && m_connected) {
        m_connected = false;
        if (events.quit)
            events.quit();
    }
    return false;
}

bool FtpClient::connectTo(const FtpLogin &login)
{
    if (!login.refusal.isEmpty())
        return fail(QStringLiteral("Not connected: ") + login.refusal, false);
    // Checked in this order, and needInfo names only the first gap. Example: with server and
    // password both empty, only kNeedServer is asked for.
    const std::pair<const QString *, int> needs[] = {
        {&login.server, kNeedServer}, {&login.userName, kNeedUserName}, {&login.password, kNeedPassword}};
    for (const auto &[value, need] : needs) {
        if (value->isEmpty()) {
            if (events.needInfo)
                events.needInfo(need);
            return fail(QStringLiteral("Not connected: server, user name and password are all needed."), false);
        }
    }
    if (!isSafeName(login.server) || !isSafeName(login.userName) || !isSafeName(login.password) ||
        !isSafeName(login.initialDirectory))
        return fail(QStringLiteral("Not connected: a login value contains a line break."), false);
    if (!m_api) {
        QString missing;
        if (!(m_api = LoadCurl(&missing)))
            return fail(QStringLiteral("Not connected: ") + missing, false);
    }
    // An open session is closed, with its quit event, before m_login is replaced.
    if (m_connected)
        disconnect();
    m_login = login;
    if (events.busy)
        events.busy();
    Perform request;
    // At most retries + 1 attempts. Example: retries 2 tries at attempts 0, 1 and 2. The delay is
    // slept in 50 ms steps so a stop is seen quickly, and a stop ends the loop with the last
    // failure's result.
    for (int attempt = 0;; ++attempt) {
        applyLogin();
        request = Perform();
        request.url = url(QStringLiteral("/"), true);
        // The '*' lets either command be refused without failing the login. PWD's reply gives the
        // login folder, and FEAT's lines are searched for MLST.
        request.quotes = {QStringLiteral("*PWD"), QStringLiteral("*FEAT")};
        request.cancel = m_stop;
        log(QStringLiteral("Connecting to %1:%2").arg(login.server).arg(login.port));
        if (perform(request) || !mayRetry(request.result) || attempt >= m_timings.retries)
            break;
        log(QStringLiteral("%1; retrying in %2 s").arg(request.reason).arg(m_timings.retryDelaySeconds));
        QDeadlineTimer wait(std::chrono::seconds(m_timings.retryDelaySeconds));
        while (!wait.hasExpired() && !(m_stop && m_stop->load()))
            QThread::msleep(50);
        if (m_stop && m_stop->load())
            break;
    }
    if (request.result == CURLE_USE_SSL_FAILED)
        return fail(QStringLiteral("Connection failed: the server does not offer TLS and the account's Security is \"TLS "
                                   "required\". To allow a plain connection, in which the password crosses the network "
                                   "readable, set Security to \"TLS if offered\" or \"None\" (kelmo-cli: account add "
                                   "--security try or none)."),
                    false);
    if (request.result != CURLE_OK) {
        return fail(QStringLiteral("Connection failed: ") + request.reason, false);
    }
    // m_replyLines holds the indented feature lines as well, not only the final replies.
    m_mlsd = false;
    for (const QString &line : std::as_const(m_replyLines)) {
        if (line.trimmed().startsWith(QLatin1String("MLST"), Qt::CaseInsensitive))
            m_mlsd = true;
    }
    m_loginDir.clear();
    // When several 257 replies are present, the last one wins.
    for (const QString &reply : std::as_const(m_replies)) {
        if (const auto path = replyPath(reply))
            m_loginDir = *path;
    }
    m_currentDir = m_loginDir.isEmpty() ? QStringLiteral("/") : m_loginDir;
    m_connected = true;
    // Must follow m_connected = true, since changeDirectory goes through quote, which refuses
    // while disconnected. A failure here leaves the session open in the login folder.
    if (!login.initialDirectory.isEmpty() && !changeDirectory(login.initialDirectory))
        log(QStringLiteral("The remote folder %1 could not be opened; staying in %2").arg(login.initialDirectory, m_currentDir));
    if (events.loggedIn)
        events.loggedIn();
    if (events.ready)
        events.ready();
    return true;
}

// Handles are released even when no session is open; quit fires only if one was.
void FtpClient::disconnect()
{
    releaseHandles();
    const bool was = m_connected;
    m_connected = false;
    if (was && events.quit)
        events.quit();
}

// Every command gets a '*' prefix, so libcurl sends all of them even after a refusal; the replies
// are then checked here in order. The change is reported only when report is true and every reply
// is below 400.
bool FtpClient::quote(const QStringList &commands, Change change, bool report)
{
    if (!m_connected)
        return fail(QStringLiteral("Not connected."), false);
    for (const QString &command : commands) {
        if (!isSafeName(command))
            return fail(QStringLiteral("Refused a name with a line break: ") + command.simplified(), false);
    }
    if (events.busy)
        events.busy();
    Perform request;
    request.url = url(QStringLiteral("/"), true);
    // "*": a refused command must not close the control connection; its reply is checked below.
    for (const QString &command : commands)
        request.quotes << QLatin1Char('*') + command;
    bool ok = perform(request);
    if (!ok) {
        fail(request.reason, isConnectionError(request.result));
    } else {
        // With nothing sent after them, the last replies answer the quoted commands.
        const qsizetype first = m_replies.size() - commands.size();
        if (first < 0)
            ok = fail(QStringLiteral("No answer to ") + commands.join(QLatin1String(", ")), false);
        for (qsizetype i = 0; ok && i < commands.size(); ++i) {
            const QString &reply = m_replies.at(first + i);
            if (replyCode(reply) >= 400)
                ok = fail(commands.at(i) + QLatin1String(": ") + reply, false);
        }
    }
    if (ok && report && events.changed)
        events.changed(change);
    // Ready is told after a failure too, as long as the session is still open.
    if (m_connected && events.ready)
        events.ready();
    return ok;
}

// An empty folder lists m_currentDir. A null command leaves libcurl's default listing command;
// otherwise it replaces it. The bytes of the data connection arrive through onWrite.
std::optional<QByteArray> FtpClient::fetchListing(const QString &folder, const char *command)
{
    if (!m_connected) {
        fail(QStringLiteral("Not connected."), false);
        return std::nullopt;
    }
    const QString path = folder.isEmpty() ? m_currentDir : absolutePath(folder);
    if (!isSafeName(path)) {
        fail(QStringLiteral("Refused a name with a line break."), false);
        return std::nullopt;
    }
    if (events.busy)
        events.busy();
    Perform request;
    request.url = url(path, true);
    request.nobody = false;
    request.customRequest = command;
    std::optional<QByteArray> received;
    if (perform(request))
        received = m_received;
    else
        fail(request.reason, isConnectionError(request.result));
    if (m_connected && events.ready)
        events.ready();
    return received;
}

std::optional<QList<RemoteEntry>> FtpClient::list(const QString &folder)
{
    // MLSD is used when FEAT announced MLST; otherwise the LIST output is read in the style of the
    // account's server type. Lines that parse to nothing are skipped.
    const std::optional<QByteArray> received = fetchListing(folder, m_mlsd ? "MLSD" : nullptr);
    if (!received)
        return std::nullopt;
    QList<RemoteEntry> entries;
    const ListingStyle style = ListingStyleForServerType(m_login.serverType);
    for (const QByteArray &line : received->split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (const auto entry = m_mlsd ? ParseMlsdLine(text) : ParseListLine(text, style))
            entries.append(*entry);
    }
    return entries;
}

std::optional<QStringList> FtpClient::listNames(const QString &folder)
{
    const std::optional<QByteArray> received = fetchListing(folder, "NLST");
    if (!received)
        return std::nullopt;
    QStringList names;
    for (const QByteArray &line : received->split('\n')) {
        // Some servers (vsftpd) answer with the path before each name.
        const QString name = QString::fromUtf8(line).remove(QLatin1Char('\r')).section(QLatin1Char('/'), -1);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    return names;
}

// PWD is appended last, so the last reply is its own. report is false because the change event is
// sent here, only after m_currentDir has been updated.
bool FtpClient::enterDirectory(const QStringList &commands, const QString &folder)
{
    // PWD gives the server's own spelling of the folder, with ".." resolved; a reply that names
    // none leaves the folder that was asked for, never the one before.
    if (!quote(commands + QStringList{QStringLiteral("PWD")}, Change::DirectoryChanged, false))
        return false;
    // Example: "CWD /pub/../img" answered by 257 "/img" gives "/img"; without a quoted path, the
    // cleaned request "/img" is used.
    m_currentDir = replyPath(m_replies.value(m_replies.size() - 1)).value_or(folder);
    if (events.changed)
        events.changed(Change::DirectoryChanged);
    return true;
}

bool FtpClient::changeDirectory(const QString &folder)
{
    const QString path = absolutePath(folder);
    // cleanPath resolves "." and ".." in the fallback, so "/pub/../img" becomes "/img".
    return enterDirectory({QStringLiteral("CWD ") + path}, QDir::cleanPath(path));
}

bool FtpClient::parentDirectory()
{
    // CDUP works from the server's working folder, so CWD first sets that folder to m_currentDir.
    // Example fallback: "/pub/img" becomes "/pub".
    return enterDirectory({QStringLiteral("CWD ") + m_currentDir, QStringLiteral("CDUP")},
                          QDir::cleanPath(m_currentDir + QStringLiteral("/..")));
}

bool FtpClient::makeDirectory(const QString &name)
{
    return quote({QStringLiteral("MKD ") + absolutePath(name)}, Change::DirectoryCreated);
}

bool FtpClient::deleteFile(const QString &name)
{
    return quote({QStringLiteral("DELE ") + absolutePath(name)}, Change::FileDeleted);
}

bool FtpClient::removeDirectory(const QString &name)
{
    return quote({QStringLiteral("RMD ") + absolutePath(name)}, Change::DirectoryDeleted);
}

bool FtpClient::rename(const QString &from, const QString &to)
{
    // Sent in one request so that RNTO comes right after RNFR on the same control connection.
    return quote({QStringLiteral("RNFR ") + absolutePath(from), QStringLiteral("RNTO ") + absolutePath(to)}, Change::FileRenamed);
}

// The local file is opened before the busy event, so a missing file fails without one. Its size is
// reported first, and onRead streams it during perform. A cancel flag given here overrides m_stop.
bool FtpClient::storeFile(const QString &localPath, const QString &remoteName, const std::atomic<bool> *cancel)
{
    if (!m_connected)
        return fail(QStringLiteral("Not connected."), false);
    const QString remote = absolutePath(remoteName);
    if (!isSafeName(remote))
        return fail(QStringLiteral("Refused a name with a line break."), false);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ReadFailedMessage(localPath, file.errorString()), false);
    if (events.busy)
        events.busy();
    if (events.info)
        events.info(kInfoTransferSize, file.size());
    Perform request;
    request.url = url(remote, false);
    request.nobody = false;
    request.upload = &file;
    request.cancel = cancel ? cancel : m_stop;
    const bool ok = perform(request);
    if (!ok) {
        // The last reply answers the upload. Example: "552 Quota exceeded" gives 'the server
        // answered "552 Quota exceeded"; its disk may be full'.
        const QString reply = m_replies.value(m_replies.size() - 1);
        QString reason = request.reason;
        if (request.result == CURLE_ABORTED_BY_CALLBACK)
            reason = QStringLiteral("Transfer cancelled");
        else if (replyCode(reply) >= 400)
            reason = QStringLiteral("the server answered \"%1\"%2")
                         .arg(reply, mayBeFullDisk(replyCode(reply)) ? QStringLiteral("; its disk may be full") : QString());
        // A server that gave up on the transfer with a reply of its own is still there.
        fail(QStringLiteral("Upload of %1 failed: %2").arg(remote, reason),
             isConnectionError(request.result) && replyCode(reply) < 400);
    } else if (events.changed) {
        // The stored-file change is reported only after a successful upload.
        events.changed(Change::FileStored);
    }
    if (m_connected && events.ready)
        events.ready();
    return ok;
}

// Example: with keepAliveSeconds 60, NOOP goes out once 60000 ms have passed since the last
// request. Before the first request m_idle is invalid and nothing is sent. report is false, so no
// change is told.
void FtpClient::keepAlive()
{
    if (!m_connected || !m_idle.isValid() || m_idle.elapsed() < qint64(m_timings.keepAliveSeconds) * 1000)
        return;
    quote({QStringLiteral("NOOP")}, Change::DirectoryChanged, false);
}

// Every reply line goes to m_replyLines; only a line of three digits followed by a space or
// nothing counts as a final reply in m_replies. Example: "211-Features:" and " MLST type*" are
// kept as lines, "211 End" as a reply. Returning the full size tells libcurl that all of it was
// taken.
size_t FtpClient::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *client = static_cast<FtpClient *>(self);
    const QString line = PrintableText(QString::fromUtf8(data, qsizetype(size * count)).trimmed());
    client->m_replyLines << line;
    static const QRegularExpression final(QStringLiteral("^\\d{3}( |$)"));
    if (final.match(line).hasMatch())
        client->m_replies << line;
    return size * count;
}

size_t FtpClient::onWrite(char *data, size_t size, size_t count, void *self)
{
    // Collects the data connection's bytes; perform clears them before each request.
    static_cast<FtpClient *>(self)->m_received.append(data, qsizetype(size * count));
    return size * count;
}

// Zero means end of data to libcurl. A read error aborts the upload instead of ending it short.
size_t FtpClient::onRead(char *data, size_t size, size_t count, void *self)
{
    auto *client = static_cast<FtpClient *>(self);
    if (!client->m_running || !client->m_running->upload)
        return 0;
    const qint64 n = client->m_running->upload->read(data, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// libcurl calls this repeatedly during a transfer; a non-zero return aborts it. Progress is told
// only when the uploaded count has changed.
int FtpClient::onProgress(void *self, long long, long long, long long, long long uploaded)
{
    auto *client = static_cast<FtpClient *>(self);
    const Perform *running = client->m_running;
    if (running && running->cancel && running->cancel->load())
        return 1;
    if (running && running->upload && uploaded != client->m_bytesSent) {
        client->m_bytesSent = uploaded;
        if (client->events.info)
            client->events.info(kInfoProgress, uploaded);
    }
    return 0;
}

// Logs commands sent and replies received, plus informational text about the connection's
// security; data payloads and other debug types are dropped.
int FtpClient::onDebug(CURL *, int type, char *data, size_t size, void *self)
{
    auto *client = static_cast<FtpClient *>(self);
    QString text = PrintableText(QString::fromUtf8(data, qsizetype(size)).trimmed());
    switch (type) {
    case CURLINFO_HEADER_OUT:
        // Case-insensitive, so "pass secret" is masked as well.
        if (text.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive))
            text = QStringLiteral("PASS ********");
        client->log(text);
        break;
    case CURLINFO_HEADER_IN: client->log(text); break;
    case CURLINFO_TEXT:
        // Only what tells about the connection's security.
        if (text.contains(QLatin1String("SSL")) || text.contains(QLatin1String("TLS")) ||
            text.contains(QLatin1String("certificate")))
            client->log(text);
        break;
    default: break;
    }
    return 0;
}

}
