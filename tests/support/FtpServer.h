#pragma once

#include "publish/FtpClient.h"

#include <QHash>
#include <QProcess>
#include <QString>

// A real FTP server on 127.0.0.1 and a free port, with a root folder of the test's own: pyftpdlib
// under the system's Python with one user, or vsftpd with an anonymous login; stopped when the
// object goes.
class FtpServer {
public:
    static constexpr const char *kUser = "album";
    static constexpr const char *kPassword = "s3cret,\"pw";

    // certificate: a PEM with key and certificate; the server then requires explicit TLS.
    // port 0: a free one; a restart passes the port it had. Without mlsd the server lists with LIST only.
    bool start(const QString &root, const QString &workFolder, const QString &certificate = QString(), int port = 0,
               bool mlsd = true);
    // vsftpd, run as this user without chroot (its remote paths are the real ones); false with the
    // reason in error() where it cannot start.
    bool startVsftpd(const QString &root, const QString &workFolder);
    // A quirk of ftp_server.py (an environment variable, see the script) for the next start.
    void setQuirk(const QString &name, const QString &value = QStringLiteral("1")) { m_quirks.insert(name, value); }
    // Kills the server at once, as a crash or a pulled cable would.
    void kill();
    ~FtpServer() { kill(); }

    int port() const { return m_port; }
    kelmo::FtpLogin login() const;
    QString error() const { return m_error; }

private:
    bool launch(const QString &script, const QStringList &args, const QString &workFolder, const QString &portFile);

    QProcess m_process;
    QHash<QString, QString> m_quirks;
    bool m_vsftpd = false;
    int m_port = 0;
    QString m_error;
};

// Debian's ftp-proxy on 127.0.0.1 and a free port, with a configuration of the test's own: it takes
// "USER user@host[:port]" and connects to that server. Stopped, with the sessions it forked, when
// the object goes.
class FtpProxy {
public:
    // Empty when the proxy listens, else why it does not (not installed, ended at start).
    QString start(const QString &workFolder);
    ~FtpProxy();

    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// Writes a self-signed certificate for 127.0.0.1 (with its key) to path.
bool MakeTestCertificate(const QString &path);
// Timings for tests: no waiting between retries.
kelmo::FtpTimings QuickTimings();
