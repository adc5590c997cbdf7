/*
 * Tests for FtpClient against a local FtpServer, and in one test an FtpProxy, which serves the
 * fixture's remote folder. They cover login and refused passwords, retrying and stopping, proxy
 * types, TLS, listing by MLSD or LIST, folder commands, and uploads with progress and cancel.
 * SetUp collects the client's log lines and error messages into lists. Checks about what was sent
 * search the client's own log. One client object is reused across several connectTo calls in a
 * test.
 */
#include "publish/FtpClient.h"

#include "FtpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace kelmo;

class FtpClientTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(root());
        // The retry test shows these timings wait 0 s between attempts, which keeps failing
        // connects short.
        client.setTimings(QuickTimings());
        // The callbacks capture the fixture, which owns both the lists and the client.
        client.events.log = [this](const QString &line) { log << line; };
        client.events.error = [this](const QString &message) { errors << message; };
    }

    QString root() const { return path(QStringLiteral("remote")); }
    bool startServer(const QString &certificate = QString())
    {
        // On failure, the server's error text goes into the test output. The result is returned so
        // callers can ASSERT on it.
        const bool started = server.start(root(), dir.path(), certificate);
        EXPECT_TRUE(started) << server.error().toStdString();
        return started;
    }

    FtpServer server;
    FtpClient client;
    QStringList log;
    QStringList errors;
};

TEST_F(FtpClientTest, LogsInAndRefusesAWrongPasswordWithoutShowingIt)
{
    ASSERT_TRUE(startServer());
    FtpLogin login = server.login();
    login.password = QStringLiteral("wrong-one");
    int needs = 0;
    // This count is not checked. The callback only has to exist while the wrong password is
    // refused.
    client.events.needInfo = [&](int) { ++needs; };
    EXPECT_FALSE(client.connectTo(login));
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(errors.isEmpty());

    login.password.clear();
    int need = 0;
    // An empty password stops before the login and asks for the password through needInfo.
    client.events.needInfo = [&](int n) { need = n; };
    EXPECT_FALSE(client.connectTo(login));
    EXPECT_EQ(need, FtpClient::kNeedPassword);

    bool loggedIn = false;
    client.events.loggedIn = [&] { loggedIn = true; };
    ASSERT_TRUE(client.connectTo(server.login()));
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(client.currentDirectory(), QStringLiteral("/"));
    EXPECT_TRUE(client.offersMlsd());
    const QString all = log.join(QLatin1Char('\n'));
    // The log masks the password as eight asterisks, so neither the wrong password nor the right
    // one is ever written there.
    EXPECT_TRUE(all.contains(QStringLiteral("PASS ********")));
    EXPECT_FALSE(all.contains(QStringLiteral("wrong-one")));
    EXPECT_FALSE(all.contains(QString::fromLatin1(FtpServer::kPassword)));

    int quits = 0;
    client.events.quit = [&] { ++quits; };
    client.disconnect();
    // disconnect fires the quit event exactly once.
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(client.isConnected());
}

TEST_F(FtpClientTest, RetriesAnUnreachableServerAndStopsWhenAsked)
{
    FtpTimings timings = QuickTimings();
    // Two retries make three connect attempts in all, each with its own Connecting line.
    timings.retries = 2;
    client.setTimings(timings);
    FtpLogin login;
    login.server = QStringLiteral("127.0.0.1");
    login.port = 1; // nothing listens there
    login.userName = QStringLiteral("u");
    login.password = QStringLiteral("p");
    EXPECT_FALSE(client.connectTo(login));
    EXPECT_EQ(log.filter(QStringLiteral("Connecting to 127.0.0.1:1")).size(), 3);
    EXPECT_EQ(log.filter(QStringLiteral("retrying in 0 s")).size(), 2);

    // A stop during the waits ends the connect at once.
    timings.retryDelaySeconds = 600;
    client.setTimings(timings);
    std::atomic<bool> stop = false;
    client.setStopFlag(&stop);
    // This callback replaces the one from SetUp, so log gets no more lines in this test.
    client.events.log = [&](const QString &line) {
        if (line.contains(QStringLiteral("retrying")))
            stop = true;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(client.connectTo(login));
    EXPECT_LT(elapsed.elapsed(), 60000);
}

namespace {

// An account that reaches the test's server at serverPort through a "User Site" proxy at proxyPort.
FtpAccount proxiedAccount(int proxyPort, int serverPort)
{
    FtpAccount account;
    account.name = QStringLiteral("behind");
    account.server = QStringLiteral("127.0.0.1");
    account.port = QString::number(proxyPort);
    account.proxyType = kUserSiteProxy;
    account.security = FtpSecurity::None;
    account.destination = {QStringLiteral("127.0.0.1"), QString::number(serverPort), QString::fromLatin1(FtpServer::kUser),
                           QString::fromLatin1(FtpServer::kPassword)};
    return account;
}

}

TEST_F(FtpClientTest, AUserSiteProxyTakesUserAtHostOnOneControlConnection)
{
    ASSERT_TRUE(startServer());
    FtpProxy proxy;
    // The test is skipped when the proxy cannot start, and the reason is shown.
    if (const QString why = proxy.start(dir.path()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    const FtpLogin login = FtpLogin::fromAccount(proxiedAccount(proxy.port(), server.port()));
    EXPECT_EQ(login.server, QStringLiteral("127.0.0.1"));
    // The connection goes to the proxy's address and port, not the server's.
    EXPECT_EQ(login.port, proxy.port());
    ASSERT_TRUE(client.connectTo(login)) << client.lastError().toStdString();
    // The user goes out as user@host:port of the destination on the same control connection, and
    // the password never appears in the log.
    EXPECT_TRUE(log.contains(QStringLiteral("USER album@127.0.0.1:%1").arg(server.port()))) << log.join('\n').toStdString();
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QString::fromLatin1(FtpServer::kPassword)));

    writeBytes(path(QStringLiteral("page.htm")), "<html></html>");
    ASSERT_TRUE(client.makeDirectory(QStringLiteral("site")));
    ASSERT_TRUE(client.storeFile(path(QStringLiteral("page.htm")), QStringLiteral("site/page.htm")))
        << client.lastError().toStdString();
    const auto entries = client.list(QStringLiteral("site"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    // 13 is the length of "<html></html>", so the file went through the proxy whole.
    EXPECT_EQ(entries->first().size, 13);
    EXPECT_EQ(readBytes(root() + QStringLiteral("/site/page.htm")), QByteArray("<html></html>"));
}

TEST_F(FtpClientTest, ProxyTypesThatNeedCommandsBeforeTheLoginAreRefusedWithoutConnecting)
{
    struct RefusedCase {
        int proxyType;
        const char *because;
    };
    // Proxy types 1 to 4 and the unknown 42 are refused, with the reason named in the error. User
    // Site is refused only when the destination user name is missing.
    const RefusedCase cases[] = {
        {1, "the proxy's own USER and PASS"},
        {2, "the proxy's own USER and PASS"},
        {3, "OPEN"},
        {4, "SITE"},
        {kUserSiteProxy, "destination server and its user name"}, // without the destination's user name
        {42, "unknown"},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.proxyType);
        // The ports do not matter, since each case must fail before connecting.
        FtpAccount account = proxiedAccount(1, 2);
        account.proxyType = c.proxyType;
        if (c.proxyType == kUserSiteProxy)
            account.destination.userName.clear();
        log.clear();
        EXPECT_FALSE(client.connectTo(FtpLogin::fromAccount(account)));
        EXPECT_TRUE(client.lastError().contains(QLatin1String(c.because))) << client.lastError().toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("Connecting")).isEmpty()) << "nothing is sent";
    }
}

TEST_F(FtpClientTest, TlsRequiredAgainstAPlainServerNamesTheSettingThatAllowsAPlainConnection)
{
    ASSERT_TRUE(startServer());
    FtpLogin login = server.login();
    login.security = FtpSecurity::TlsRequired;
    EXPECT_FALSE(client.connectTo(login));
    const QString error = client.lastError();
    // The error names the missing TLS, the Security setting, its "TLS if offered" value and the
    // --security option.
    for (const char *part : {"does not offer TLS", "Security", "\"TLS if offered\"", "--security"})
        EXPECT_TRUE(error.contains(QLatin1String(part))) << part << ": " << error.toStdString();
    // No USER line shows that nothing was sent in plain text after the TLS refusal.
    EXPECT_TRUE(log.filter(QStringLiteral("USER ")).isEmpty()) << "no plain login";
}

TEST_F(FtpClientTest, ListsWithListWhenTheServerHasNoMlsdAndKeepsTheConnectionAlive)
{
    // This server offers no MLSD, as offersMlsd confirms below, so listing must fall back to LIST.
    ASSERT_TRUE(server.start(root(), dir.path(), QString(), 0, false)) << server.error().toStdString();
    FtpTimings timings = QuickTimings();
    // With a 0 s keep-alive interval, the keepAlive call below sends NOOP.
    timings.keepAliveSeconds = 0;
    client.setTimings(timings);
    FtpLogin login = server.login();
    login.security = FtpSecurity::TlsIfOffered; // not offered here: plain FTP
    ASSERT_TRUE(client.connectTo(login)) << client.lastError().toStdString();
    EXPECT_FALSE(client.offersMlsd());
    QDir().mkpath(root() + QStringLiteral("/sub folder"));
    writeBytes(root() + QStringLiteral("/a b.txt"), "12345");
    const auto entries = client.list();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    for (const RemoteEntry &entry : *entries) {
        EXPECT_EQ(entry.isFolder, entry.name == QStringLiteral("sub folder"));
        EXPECT_EQ(entry.name, entry.isFolder ? QStringLiteral("sub folder") : QStringLiteral("a b.txt"));
        // A folder's size is not checked. Only the file must report its 5 bytes.
        EXPECT_EQ(entry.size, entry.isFolder ? entry.size : 5);
    }
    // LIST goes out with the absolute path of the current folder.
    EXPECT_TRUE(log.contains(QStringLiteral("LIST /")));
    client.keepAlive();
    EXPECT_TRUE(log.contains(QStringLiteral("NOOP")));
    EXPECT_TRUE(client.isConnected());
}

TEST_F(FtpClientTest, MakesListsEntersAndRemovesFoldersOnOneConnection)
{
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(client.connectTo(server.login()));
    QList<FtpClient::Change> changes;
    client.events.changed = [&](FtpClient::Change change) { changes << change; };

    ASSERT_TRUE(client.makeDirectory(QStringLiteral("my pics")));
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/my pics")).isDir());
    // A refused command leaves the connection usable.
    EXPECT_FALSE(client.makeDirectory(QStringLiteral("my pics")));
    EXPECT_TRUE(client.isConnected());

    ASSERT_TRUE(client.changeDirectory(QStringLiteral("my pics")));
    EXPECT_EQ(client.currentDirectory(), QStringLiteral("/my pics"));
    // A failed CWD leaves the current folder where it was.
    EXPECT_FALSE(client.changeDirectory(QStringLiteral("missing")));
    EXPECT_EQ(client.currentDirectory(), QStringLiteral("/my pics"));
    ASSERT_TRUE(client.makeDirectory(QStringLiteral("inner")));
    writeBytes(root() + QStringLiteral("/my pics/a.txt"), "abc");

    const auto entries = client.list();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    for (const RemoteEntry &entry : *entries) {
        EXPECT_EQ(entry.isFolder, entry.name == QStringLiteral("inner"));
        EXPECT_EQ(entry.size, entry.isFolder ? entry.size : 3);
    }

    // After the parent-folder command, relative names resolve from the root again.
    ASSERT_TRUE(client.parentDirectory());
    EXPECT_EQ(client.currentDirectory(), QStringLiteral("/"));
    EXPECT_TRUE(client.deleteFile(QStringLiteral("my pics/a.txt")));
    // A folder that still holds inner cannot be removed. An absolute path removes inner first.
    EXPECT_FALSE(client.removeDirectory(QStringLiteral("my pics"))) << "not empty yet";
    EXPECT_TRUE(client.removeDirectory(QStringLiteral("/my pics/inner")));
    EXPECT_TRUE(client.removeDirectory(QStringLiteral("my pics")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/my pics")));
    EXPECT_TRUE(changes.contains(FtpClient::Change::DirectoryCreated));
    EXPECT_TRUE(changes.contains(FtpClient::Change::FileDeleted));
    EXPECT_TRUE(changes.contains(FtpClient::Change::DirectoryDeleted));

    // One control connection served all of it.
    EXPECT_EQ(log.filter(QStringLiteral("USER ")).size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    // A name holding a line break is refused, so it cannot add a second command to the connection.
    EXPECT_FALSE(client.makeDirectory(QStringLiteral("bad\r\nDELE x")));
}

TEST_F(FtpClientTest, UploadsWithProgressInActiveModeAndCancels)
{
    ASSERT_TRUE(startServer());
    FtpLogin login = server.login();
    // Passive off means the data connection is made the other way, in active mode.
    login.passive = false;
    ASSERT_TRUE(client.connectTo(login));
    QByteArray data(3 * 1024 * 1024, 'x');
    // Every seventh byte is changed, so the 3 MiB file is not one repeated value and a corrupted
    // transfer would show.
    for (int i = 0; i < data.size(); i += 7)
        data[i] = char(i);
    writeBytes(path(QStringLiteral("big.jpg")), data);

    qint64 announced = -1;
    QList<qint64> progress;
    client.events.info = [&](int info, qint64 value) {
        if (info == FtpClient::kInfoTransferSize)
            announced = value;
        if (info == FtpClient::kInfoProgress)
            progress << value;
    };
    ASSERT_TRUE(client.storeFile(path(QStringLiteral("big.jpg")), QStringLiteral("big.jpg")));
    EXPECT_EQ(readBytes(root() + QStringLiteral("/big.jpg")), data);
    // The announced transfer size equals the file size. Progress values never decrease and end at
    // the full size.
    EXPECT_EQ(announced, data.size());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), data.size());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(log.contains(QStringLiteral("TYPE I")));

    std::atomic<bool> cancel = false;
    // The flag is raised at the first positive progress value. storeFile must stop, return false
    // and mention the cancel in lastError.
    client.events.info = [&](int info, qint64 value) {
        if (info == FtpClient::kInfoProgress && value > 0)
            cancel = true;
    };
    EXPECT_FALSE(client.storeFile(path(QStringLiteral("big.jpg")), QStringLiteral("second.jpg"), &cancel));
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("cancelled")));
}

TEST_F(FtpClientTest, ExplicitTlsVerifiesTheCertificateAndNeverFallsBack)
{
    const QString certificate = path(QStringLiteral("server.pem"));
    ASSERT_TRUE(MakeTestCertificate(certificate));
    ASSERT_TRUE(startServer(certificate));
    FtpLogin login = server.login();

    // The server insists on TLS; without it the login is refused.
    login.security = FtpSecurity::None;
    EXPECT_FALSE(client.connectTo(login));

    // Not trusted by the system: no silent plain login, the reason goes to the log.
    for (FtpSecurity security : {FtpSecurity::TlsIfOffered, FtpSecurity::TlsRequired}) {
        log.clear();
        login.security = security;
        EXPECT_FALSE(client.connectTo(login));
        EXPECT_FALSE(log.filter(QStringLiteral("certificate"), Qt::CaseInsensitive).isEmpty())
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("USER ")).isEmpty());
    }

    login.security = FtpSecurity::TlsRequired;
    // Naming the certificate as CA file makes it trusted, so the TLS login succeeds, and the
    // upload and list work over it.
    login.caFile = certificate;
    ASSERT_TRUE(client.connectTo(login)) << client.lastError().toStdString();
    writeBytes(path(QStringLiteral("page.htm")), "<html></html>");
    ASSERT_TRUE(client.storeFile(path(QStringLiteral("page.htm")), QStringLiteral("page.htm")));
    const auto entries = client.list();
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    EXPECT_EQ(entries->first().name, QStringLiteral("page.htm"));
    EXPECT_EQ(readBytes(root() + QStringLiteral("/page.htm")), QByteArray("<html></html>"));
}
