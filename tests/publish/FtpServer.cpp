/*
 * Runs helper Python FTP servers for the publish tests as child processes and hands out the login
 * that reaches them. start and startVsftpd choose the script and its arguments, and both go
 * through launch, which waits for the script to write its port into a port file. The login depends
 * on which start ran, and kill ends the process.
 */
#include "FtpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kScripts = QStringLiteral(KELMO_PUBLISH_TEST_DIR);

}

bool FtpServer::start(const QString &root, const QString &workFolder, const QString &certificate, int port, bool mlsd)
{
    const QString portFile = workFolder + QStringLiteral("/ftp-port");
    QStringList args{root, QString::fromLatin1(kUser), QString::fromLatin1(kPassword), portFile, QString::number(port)};
    if (!certificate.isEmpty())
        args << certificate;
    // The quirk becomes an environment variable that launch passes to the script.
    if (!mlsd)
        setQuirk(QStringLiteral("FTP_NO_MLSD"));
    // Makes login() hand out the named test user and password.
    m_vsftpd = false;
    return launch(QStringLiteral("ftp_server.py"), args, workFolder, portFile);
}

bool FtpServer::startVsftpd(const QString &root, const QString &workFolder)
{
    const QString portFile = workFolder + QStringLiteral("/vsftpd-port");
    m_vsftpd = true;
    if (launch(QStringLiteral("vsftpd_server.py"), {root, workFolder, portFile}, workFolder, portFile))
        return true;
    // On failure the script's own output says why; with no output file the reason given is that
    // the server is not installed.
    QFile out(workFolder + QStringLiteral("/vsftpd.out"));
    m_error = QStringLiteral("vsftpd does not start here: ") +
        (out.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(out.readAll()).trimmed() : QStringLiteral("not installed"));
    return false;
}

bool FtpServer::launch(const QString &script, const QStringList &args, const QString &workFolder, const QString &portFile)
{
    // A port file left by an earlier run would be read at once as the new port, so it is removed
    // first.
    QFile::remove(portFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = m_quirks.begin(); it != m_quirks.end(); ++it)
        env.insert(it.key(), it.value());
    m_process.setProcessEnvironment(env);
    // Both streams append to one log in the work folder, so output from earlier starts is kept.
    m_process.setStandardOutputFile(workFolder + QStringLiteral("/ftp-server.log"), QIODevice::Append);
    m_process.setStandardErrorFile(workFolder + QStringLiteral("/ftp-server.log"), QIODevice::Append);
    m_process.start(kPython, QStringList{kScripts + QLatin1Char('/') + script} + args);
    // Polls every 20 ms for up to 15 seconds; the first readable port file ends the wait, and only
    // a positive port counts as started.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            m_port = file.readAll().trimmed().toInt();
            return m_port > 0;
        }
        // A process that has already ended will never write the file, so waiting longer would only
        // use up the deadline.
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
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Waits up to five seconds for the process to end before the caller goes on.
        m_process.waitForFinished(5000);
    }
}

kelmo::FtpLogin FtpServer::login() const
{
    kelmo::FtpLogin login;
    login.server = QStringLiteral("127.0.0.1");
    login.port = m_port;
    login.userName = m_vsftpd ? QStringLiteral("anonymous") : QString::fromLatin1(kUser);
    login.password = m_vsftpd ? QStringLiteral("kelmo@example.org") : QString::fromLatin1(kPassword);
    login.passive = true;
    login.security = kelmo::FtpSecurity::None;
    return login;
}

bool MakeTestCertificate(const QString &path)
{
    QProcess process;
    process.start(kPython, {kScripts + QStringLiteral("/make_cert.py"), path});
    // Succeeds only if the script finishes within a minute, exits with 0 and leaves the
    // certificate file in place.
    return process.waitForFinished(60000) && process.exitCode() == 0 && QFile::exists(path);
}

kelmo::FtpTimings QuickTimings()
{
    kelmo::FtpTimings timings;
    // No retries and a five-second timeout make failing transfers end quickly in tests.
    timings.retries = 0;
    timings.retryDelaySeconds = 0;
    timings.timeoutSeconds = 5;
    return timings;
}
