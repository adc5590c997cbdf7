/*
 * Starts and stops helper processes for the FTP tests on the loopback address: a Python FTP server
 * script (pyftpdlib or a vsftpd wrapper) and the ftp-proxy daemon. The server scripts announce
 * their port by writing it to a file in the work folder, and launch polls for that file until it
 * appears, the process dies or time runs out. The proxy instead gets a free port picked here, and
 * it is polled with connection attempts. Quirks set before a start are passed to the child through
 * its environment. login() and QuickTimings give clients the matching credentials and short
 * timeouts.
 */
#include "FtpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kScripts = QStringLiteral(KELMO_FTP_SCRIPTS);
const QString kFtpProxy = QStringLiteral("/usr/sbin/ftp-proxy");

// Builds an IPv4 loopback address in network byte order; port 0 lets bind choose the port.
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now, as the system hands them out.
int freePort()
{
    // Binding to port 0 makes the kernel assign a port, which getsockname reads back before the
    // socket is closed; if either call fails the result is 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    // A successful connect means something is already listening on the port, which is how the
    // proxy's readiness is judged.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}

bool FtpServer::start(const QString &root, const QString &workFolder, const QString &certificate, int port, bool mlsd)
{
    const QString portFile = workFolder + QStringLiteral("/ftp-port");
    // The script gets root, user, password, port file and requested port, then the certificate
    // path only when one is given.
    QStringList args{root, QString::fromLatin1(kUser), QString::fromLatin1(kPassword), portFile, QString::number(port)};
    if (!certificate.isEmpty())
        args << certificate;
    // The quirk stays in m_quirks, so later starts on this object also run without MLSD.
    if (!mlsd)
        setQuirk(QStringLiteral("FTP_NO_MLSD"));
    // m_vsftpd decides which credentials login() hands out.
    m_vsftpd = false;
    return launch(QStringLiteral("ftp_server.py"), args, workFolder, portFile);
}

bool FtpServer::startVsftpd(const QString &root, const QString &workFolder)
{
    const QString portFile = workFolder + QStringLiteral("/vsftpd-port");
    m_vsftpd = true;
    if (launch(QStringLiteral("vsftpd_server.py"), {root, workFolder, portFile}, workFolder, portFile))
        return true;
    // The wrapper's own output gives the reason for the failure; if that file cannot be opened,
    // vsftpd is reported as not installed.
    QFile out(workFolder + QStringLiteral("/vsftpd.out"));
    m_error = QStringLiteral("vsftpd does not start here: ") +
        (out.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(out.readAll()).trimmed() : QStringLiteral("not installed"));
    return false;
}

bool FtpServer::launch(const QString &script, const QStringList &args, const QString &workFolder, const QString &portFile)
{
    // Removing a port file left by an earlier run keeps the poll below from reading a stale port.
    QFile::remove(portFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Quirks are laid over the inherited environment, replacing any variable of the same name.
    for (auto it = m_quirks.begin(); it != m_quirks.end(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    // Both streams append to one log, so output from earlier starts in the same folder is kept.
    m_process.setStandardOutputFile(workFolder + QStringLiteral("/ftp-server.log"), QIODevice::Append);
    m_process.setStandardErrorFile(workFolder + QStringLiteral("/ftp-server.log"), QIODevice::Append);
    m_process.start(kPython, QStringList{kScripts + QLatin1Char('/') + script} + args);
    // Polls for up to 15 seconds, every 20 ms.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            // As soon as the file can be opened, its content decides the result: text that is not
            // a positive number gives 0 and a false return.
            m_port = file.readAll().trimmed().toInt();
            return m_port > 0;
        }
        // A process that has already exited ends the wait at once rather than after the full
        // deadline.
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("the FTP server ended at start");
            return false;
        }
        QThread::msleep(20);
    }
    m_error = QStringLiteral("the FTP server did not start");
    return false;
}

void FtpServer::kill()
{
    // On Unix QProcess::kill sends SIGKILL, so the server gets no chance to close its connections.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

kelmo::FtpLogin FtpServer::login() const
{
    kelmo::FtpLogin login;
    login.server = QStringLiteral("127.0.0.1");
    login.port = m_port;
    // The vsftpd wrapper is logged into anonymously, the Python server with kUser and kPassword.
    login.userName = m_vsftpd ? QStringLiteral("anonymous") : QString::fromLatin1(kUser);
    login.password = m_vsftpd ? QStringLiteral("kelmo@example.org") : QString::fromLatin1(kPassword);
    login.passive = true;
    login.security = kelmo::FtpSecurity::None;
    return login;
}

QString FtpProxy::start(const QString &workFolder)
{
    // A missing binary is reported as a reason string rather than as an error, like every other
    // failure of start.
    if (!QFile::exists(kFtpProxy))
        return kFtpProxy + QStringLiteral(" is not installed (Debian package ftp-proxy)");
    // The port is picked first because it goes into the configuration the daemon reads.
    m_port = freePort();
    const QString config = workFolder + QStringLiteral("/ftp-proxy.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + config;
    // The user name rule also lets ":port" through, which the default rule refuses.
    file.write(QStringLiteral("[-Global-]\n"
                              "Listen 127.0.0.1\n"
                              "Port %1\n"
                              "DestinationAddress 127.0.0.1\n"
                              "AllowMagicUser yes\n"
                              "UserNameRule ^[[:alnum:]]+([@:._-][[:alnum:]]+)*$\n"
                              "ServerType standalone\n"
                              "LogDestination %2/ftp-proxy.log\n")
                   .arg(m_port)
                   .arg(workFolder)
                   .toUtf8());
    file.close();
    // Merging the channels lets the readAll below return both the standard output and the error
    // output of an early exit.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(kFtpProxy, {QStringLiteral("-d"), QStringLiteral("-n"), QStringLiteral("-f"), config});
    if (!m_process.waitForStarted(5000))
        return QStringLiteral("ftp-proxy did not start: ") + m_process.errorString();
    // Each pass tries one connection, then waits up to 20 ms for the process to end, for 10
    // seconds in all.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (accepts(m_port))
            return {};
        if (m_process.waitForFinished(20))
            return QStringLiteral("ftp-proxy ended at start: ") + QString::fromLocal8Bit(m_process.readAll()).trimmed();
    }
    return QStringLiteral("ftp-proxy does not listen on port %1").arg(m_port);
}

FtpProxy::~FtpProxy()
{
    // SIGTERM: the daemon ends the sessions it forked too.
    if (m_process.state() != QProcess::NotRunning) {
        // terminate is tried first, and kill follows only if the daemon has not ended within 5
        // seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool MakeTestCertificate(const QString &path)
{
    QProcess process;
    process.start(kPython, {kScripts + QStringLiteral("/make_cert.py"), path});
    // Success needs the script to finish within 60 seconds with exit code 0 and the file to exist.
    return process.waitForFinished(60000) && process.exitCode() == 0 && QFile::exists(path);
}

kelmo::FtpTimings QuickTimings()
{
    kelmo::FtpTimings timings;
    // With no retries and a 5-second timeout, a failing transfer ends the test quickly.
    timings.retries = 0;
    timings.retryDelaySeconds = 0;
    timings.timeoutSeconds = 5;
    return timings;
}
