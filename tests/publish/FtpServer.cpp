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
    QFile::remove(portFile);
    QStringList args{kScripts + QStringLiteral("/ftp_server.py"),
                     root,
                     QString::fromLatin1(kUser),
                     QString::fromLatin1(kPassword),
                     portFile,
                     QString::number(port)};
    if (!certificate.isEmpty())
        args << certificate;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!mlsd)
        env.insert(QStringLiteral("FTP_NO_MLSD"), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    m_process.setStandardOutputFile(workFolder + QStringLiteral("/ftp-server.log"), QIODevice::Append);
    m_process.setStandardErrorFile(workFolder + QStringLiteral("/ftp-server.log"), QIODevice::Append);
    m_process.start(kPython, args);
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            m_port = file.readAll().trimmed().toInt();
            return m_port > 0;
        }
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
        m_process.waitForFinished(5000);
    }
}

kelmo::FtpLogin FtpServer::login() const
{
    kelmo::FtpLogin login;
    login.server = QStringLiteral("127.0.0.1");
    login.port = m_port;
    login.userName = QString::fromLatin1(kUser);
    login.password = QString::fromLatin1(kPassword);
    login.passive = true;
    login.security = kelmo::FtpSecurity::None;
    return login;
}

bool MakeTestCertificate(const QString &path)
{
    QProcess process;
    process.start(kPython, {kScripts + QStringLiteral("/make_cert.py"), path});
    return process.waitForFinished(60000) && process.exitCode() == 0 && QFile::exists(path);
}

kelmo::FtpTimings QuickTimings()
{
    kelmo::FtpTimings timings;
    timings.retries = 0;
    timings.retryDelaySeconds = 0;
    timings.timeoutSeconds = 5;
    return timings;
}
