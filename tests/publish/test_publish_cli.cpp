/*
 * Runs the kelmo-cli executable as a child process to test its account and publish commands end to
 * end. PublishCliTest points XDG_DATA_HOME at a per-test folder, so account files are created
 * there, and feeds passwords through standard input. accountFileText finds and decodes the stored
 * account file so tests can check what was written: quoting, defaults, and that no password or
 * plain server name appears. Tests cover adding, listing and deleting accounts, refusing values
 * that cannot be stored, leaving a damaged file untouched, and publishing through a proxy and with
 * a dry run.
 */
#include "core/IniFile.h"
#include "publish/FtpAccounts.h"

#include "FtpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

using namespace kelmo;

// Each test gets its own user data folder, so account files do not leak between tests.
class PublishCliTest : public TempDirTest {
protected:
    // kelmo-cli with a line on its standard input.
    CliRun cli(const QStringList &args, const QByteArray &input = QByteArray())
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Redirects where the CLI keeps its data, isolating the account file in the test folder.
        env.insert(QStringLiteral("XDG_DATA_HOME"), userDataFolder());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELMO_CLI), args);
        process.write(input);
        // Closing stdin gives the CLI end of input after the password line.
        process.closeWriteChannel();
        // Two minutes, to allow for a full publish run.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString accountFileText()
    {
        // Returns the first .dat file that does not end in "_pini.dat", decoded to text; empty
        // when none exists, which tests use to prove nothing was stored.
        QDirIterator it(userDataFolder(), {QStringLiteral("*.dat")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(QStringLiteral("_pini.dat")))
                return DecodeTextFile(readBytes(file));
        }
        return QString();
    }
};

TEST_F(PublishCliTest, AccountsAreAddedListedAndDeletedWithoutShowingPasswords)
{
    const QStringList add{QStringLiteral("account"),
                          QStringLiteral("add"),
                          QStringLiteral("web, main"),
                          QStringLiteral("--server"),
                          QStringLiteral("ftp.example.org"),
                          QStringLiteral("--user"),
                          QStringLiteral("anna"),
                          QStringLiteral("--password-stdin"),
                          QStringLiteral("--security"),
                          QStringLiteral("require"),
                          QStringLiteral("--passive")};
    // The name contains a comma and a space, so it must be stored quoted.
    CliRun run = cli(add, "hunter2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Exit code 1 is for refused requests, here a duplicate name.
    EXPECT_EQ(cli(add, "x\n").exitCode, 1) << "the name is taken";
    // The first seven arguments plus an unknown option give exit code 2, the code for bad usage
    // rather than a refused request.
    EXPECT_EQ(cli(add.mid(0, 7) + QStringList{QStringLiteral("--passwd")}).exitCode, 2);
    // An unknown security value is refused with 1.
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("b"), QStringLiteral("--server"),
                   QStringLiteral("h"), QStringLiteral("--user"), QStringLiteral("u"), QStringLiteral("--password-stdin"),
                   QStringLiteral("--security"), QStringLiteral("maybe")},
                  "p\n")
                  .exitCode,
              1);
    // add.mid(0, 1) is just "account", so this runs "account list".
    run = cli(add.mid(0, 1) + QStringList{QStringLiteral("list")});
    EXPECT_EQ(run.out, QStringLiteral("web, main\n"));

    const QString text = accountFileText();
    // The name is stored quoted inside a record line of the account file.
    EXPECT_TRUE(text.contains(QStringLiteral("\"web, main\",\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"anna\",1,0,21,1,0,,")));
    EXPECT_TRUE(text.contains(QStringLiteral("Security0=require")));
    // Neither the password nor the server host may appear in readable form in the file.
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(text.contains(QStringLiteral("example")));

    // Accounts made now are passive and require TLS; --active asks for active mode.
    const QStringList plain{QStringLiteral("--server"), QStringLiteral("h"), QStringLiteral("--user"), QStringLiteral("u"),
                            QStringLiteral("--password-stdin")};
    // Added with no mode or security option, to check the defaults.
    ASSERT_EQ(cli(QStringList{QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("new")} + plain, "p\n").exitCode,
              0);
    ASSERT_EQ(cli(QStringList{QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("act")} + plain +
                      QStringList{QStringLiteral("--active")},
                  "p\n")
                  .exitCode,
              0);
    const QString defaults = accountFileText();
    // The default account "new" is record A1, since A2 follows its line directly.
    EXPECT_TRUE(defaults.contains(QStringLiteral("\"u\",1,0,21,1,0,,\r\nA2="))) << defaults.toStdString();
    EXPECT_TRUE(defaults.contains(QStringLiteral("Security1=require")));
    // The "act" record differs from the default one only in the field set by --active.
    EXPECT_TRUE(defaults.contains(QStringLiteral("\"u\",1,0,21,0,0,,")));
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("new")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("act")}).exitCode, 0);

    // Deleting an unknown name is refused with 1.
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("nope")}).exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("web, main")}).exitCode, 0);
    // After every account is deleted, list prints nothing.
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("list")}).out, QString());
}

TEST_F(PublishCliTest, AddRefusesNamesAndLoginValuesThatCannotBeStoredAndLeavesTheFileAlone)
{
    // One invalid add per row; every field except the broken one holds a usable value.
    struct AddCase {
        const char *what;
        QString name;
        QString server;
        QString user;
        QByteArray password;
    };
    const QString server = QStringLiteral("ftp.example.org");
    const QString user = QStringLiteral("anna");
    // Line breaks in any field, an empty name, or a name with a path separator must be refused.
    const AddCase cases[] = {
        {"empty name", QString(), server, user, "pw\n"},
        {"name with a line break", QStringLiteral("web\nmain"), server, user, "pw\n"},
        {"name with a path separator", QStringLiteral("../web"), server, user, "pw\n"},
        {"server with CR LF", QStringLiteral("web"), QStringLiteral("h\r\nDELE index.html"), user, "pw\n"},
        {"user with LF", QStringLiteral("web"), server, QStringLiteral("anna\nDELE x"), "pw\n"},
        {"password with CR", QStringLiteral("web"), server, user, "pw\rDELE x\n"},
    };
    for (const AddCase &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = cli({QStringLiteral("account"), QStringLiteral("add"), c.name, QStringLiteral("--server"), c.server,
                                QStringLiteral("--user"), c.user, QStringLiteral("--password-stdin")},
                               c.password);
        // Every bad row is refused with 1 and a message prefixed "error: ".
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("error: "))) << run.err.toStdString();
    }
    // No account file was created at any point in the loop.
    EXPECT_EQ(accountFileText(), QString()) << "nothing was stored";
}

TEST_F(PublishCliTest, ADamagedAccountFileIsListedAsItIsAndNeverWrittenOver)
{
    const QStringList add{
        QStringLiteral("account"), QStringLiteral("add"),    QStringLiteral("web"), QStringLiteral("--server"),
        QStringLiteral("h"),       QStringLiteral("--user"), QStringLiteral("u"),   QStringLiteral("--password-stdin")};
    ASSERT_EQ(cli(add, "p\n").exitCode, 0);
    // The account store is the Kelmo.dat file under the user data folder.
    QDirIterator it(userDataFolder(), {QStringLiteral("Kelmo.dat")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString file = it.next();
    // Cut short after the first account of eleven.
    const QString text = DecodeTextFile(readBytes(file));
    // Keeps only the first account line and rewrites the header to claim eleven accounts,
    // re-encoded as UTF-16LE.
    const QString line = text.mid(text.indexOf(QStringLiteral("A0=")));
    const QByteArray cut = utf16le(QStringLiteral("[FTP]\r\nCount=11\r\n") + line.left(line.indexOf(QLatin1Char('\n')) + 1));
    writeBytes(file, cut);

    CliRun run = cli({QStringLiteral("account"), QStringLiteral("list")});
    // Lists only what the file really holds and reports the count mismatch with exit code 1.
    EXPECT_EQ(run.out, QStringLiteral("web\n")) << "no stand-ins for the missing lines";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("the account count is 11 but the file holds 1 accounts")))
        << run.err.toStdString();

    // replaceInStrings turns the name "web" into "shop"; a write to a damaged file is refused and
    // the error names the file.
    run = cli(QStringList(add).replaceInStrings(QStringLiteral("web"), QStringLiteral("shop")), "p\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(file)) << run.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("web")}).exitCode, 1);
    // Neither refused write changed the damaged bytes.
    EXPECT_EQ(readBytes(file), cut);
}

TEST_F(PublishCliTest, PublishesThroughAUserSiteProxyAndRefusesTypesThatNeedCommandsBeforeTheLogin)
{
    const QString album = path(QStringLiteral("album/"));
    QDir().mkpath(album);
    writeBytes(album + QStringLiteral("index.htm"), "<html>");
    const QString project = path(QStringLiteral("trip.dps"));
    // The project's Options/aMap value tells the CLI where the album folder is.
    Utf16IniFile(project).writeString(QStringLiteral("Options"), QStringLiteral("aMap"), album);
    QDir().mkpath(path(QStringLiteral("remote")));
    FtpServer server;
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();

    // --server and --port reach the proxy, while the destination options name the real test
    // server, so the login travels through the proxy.
    const auto add = [&](const QString &name, const QString &proxy, int proxyPort) {
        return cli({QStringLiteral("account"),
                    QStringLiteral("add"),
                    name,
                    QStringLiteral("--proxy"),
                    proxy,
                    QStringLiteral("--server"),
                    QStringLiteral("127.0.0.1"),
                    QStringLiteral("--port"),
                    QString::number(proxyPort),
                    QStringLiteral("--destination-server"),
                    QStringLiteral("127.0.0.1"),
                    QStringLiteral("--destination-port"),
                    QString::number(server.port()),
                    QStringLiteral("--destination-user"),
                    QString::fromLatin1(FtpServer::kUser),
                    QStringLiteral("--password-stdin"),
                    QStringLiteral("--security"),
                    QStringLiteral("none"),
                    QStringLiteral("--remote-dir"),
                    QStringLiteral("site")},
                   QByteArray(FtpServer::kPassword) + "\n");
    };
    // Each of these proxy types needs commands before the login, so each add is refused with a
    // message saying so.
    for (const char *refused : {"open", "site", "host", "host-user"}) {
        const CliRun run = add(QStringLiteral("r"), QString::fromLatin1(refused), 1);
        EXPECT_EQ(run.exitCode, 1) << refused;
        EXPECT_TRUE(run.err.contains(QStringLiteral("before the login"))) << run.err.toStdString();
    }
    // A socks proxy is refused as well.
    EXPECT_EQ(add(QStringLiteral("r"), QStringLiteral("socks"), 1).exitCode, 1);

    FtpProxy proxy;
    // An empty string means the proxy started; otherwise the test is skipped with the reason.
    if (const QString why = proxy.start(dir.path()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    CliRun run = add(QStringLiteral("behind"), QStringLiteral("user-site"), proxy.port());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The stored account holds no readable copy of the server password.
    EXPECT_FALSE(accountFileText().contains(QString::fromLatin1(FtpServer::kPassword)));
    run = cli({QStringLiteral("publish"), project, QStringLiteral("--account"), QStringLiteral("behind")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The remote folder "site" is resolved on the destination server, behind the proxy.
    EXPECT_EQ(readBytes(path(QStringLiteral("remote/site/index.htm"))), QByteArray("<html>"));
}

TEST_F(PublishCliTest, PublishesAProjectsAlbumAndShowsADryRun)
{
    const QString album = path(QStringLiteral("album/"));
    QDir().mkpath(album + QStringLiteral("images"));
    writeBytes(album + QStringLiteral("index.htm"), "<html>");
    writeBytes(album + QStringLiteral("images/a.jpg"), "jpeg");
    // Hidden bookkeeping that must stay local even though it names a real album file.
    writeBytes(album + QStringLiteral(".kelmo-written"), "index.htm");
    const QString project = path(QStringLiteral("trip.dps"));
    Utf16IniFile(project).writeString(QStringLiteral("Options"), QStringLiteral("aMap"), album);
    QDir().mkpath(path(QStringLiteral("remote")));
    FtpServer server;
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();

    CliRun run =
        cli({QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("local"), QStringLiteral("--server"),
             QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(server.port()), QStringLiteral("--user"),
             QString::fromLatin1(FtpServer::kUser), QStringLiteral("--password-stdin"), QStringLiteral("--passive"),
             QStringLiteral("--security"), QStringLiteral("none"), QStringLiteral("--remote-dir"), QStringLiteral("site/album")},
            QByteArray(FtpServer::kPassword) + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList publish{QStringLiteral("publish"), project, QStringLiteral("--account"), QStringLiteral("local")};
    run = cli(publish + QStringList{QStringLiteral("--dry-run")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The dry run lists uploads in path order, then totals, and writes nothing, not even the
    // remote folder.
    EXPECT_EQ(run.out, QStringLiteral("upload images/a.jpg\nupload index.htm\n2 to upload, 0 unchanged, 0 to delete\n"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("remote/site"))));

    run = cli(publish);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readBytes(path(QStringLiteral("remote/site/album/images/a.jpg"))), QByteArray("jpeg"));
    // The upload created the nested remote folder but did not copy the hidden file.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("remote/site/album/.kelmo-written"))));
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 uploaded, 0 skipped, 0 deleted, 0 failed"))) << run.out.toStdString();

    run = cli(publish);
    // The second run finds both files unchanged.
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 uploaded, 2 skipped"))) << run.out.toStdString();
    // Publishing with an account that does not exist is refused with 1.
    EXPECT_EQ(cli({QStringLiteral("publish"), project, QStringLiteral("--account"), QStringLiteral("other")}).exitCode, 1);
}
