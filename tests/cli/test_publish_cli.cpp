/*
 * Runs the kelmo command line end to end: account add, list and delete against the account file in
 * the user data folder, publish of a project's album to FTP servers started inside each test, and
 * collect of a collection file into a page. PublishCliTest builds trip.dps and reads the stored
 * account text back. PublishRemoteTest adds a six-file album and a server whose quirks and start
 * are left to each test or subclass. PublishOverUsersFilesTest repeats its tests over four server
 * kinds. Every check calls cli() with arguments and stdin bytes, then inspects the exit code,
 * stdout, stderr and the files left behind.
 */
#include "core/IniFile.h"
#include "publish/AlbumPublisher.h"
#include "publish/CollectFile.h"
#include "publish/FtpAccounts.h"
#include "site/PagePieces.h"

#include "CliFixture.h"
#include "CollectedProject.h"
#include "FtpServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace kelmo;

class PublishCliTest : public CliFixture {
protected:
    // trip.dps, a project whose album folder album/ holds index.htm.
    QString publishedProject()
    {
        writeBytes(path(QStringLiteral("album/index.htm")), "<html>");
        const QString project = path(QStringLiteral("trip.dps"));
        // Options.aMap is written with a trailing slash, and publish takes the album folder from
        // it.
        Utf16IniFile(project).writeString(QStringLiteral("Options"), QStringLiteral("aMap"), path(QStringLiteral("album/")));
        return project;
    }
    // Returns the decoded text of the first .dat file below the user data folder whose name does
    // not end in _pini.dat, or an empty string when there is none; tests use the empty result to
    // show that nothing was stored. If more than one such file exists, the directory iteration
    // order decides which one is read.
    QString accountFileText()
    {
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
    // The account name holds a comma and a space, which exercises the quoting in the stored line;
    // the password arrives on stdin.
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
    // hunter2 is read through --password-stdin; the checks below make sure it never reaches the
    // file.
    CliRun run = cli(add, "hunter2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A name that is already stored is refused with exit 1, even with a different password.
    EXPECT_EQ(cli(add, "x\n").exitCode, 1) << "the name is taken";
    // The first seven arguments stop after --user anna, and the unknown --passwd makes this a
    // usage error, exit 2, unlike the refusals that exit 1.
    EXPECT_EQ(cli(add.mid(0, 7) + QStringList{QStringLiteral("--passwd")}).exitCode, 2);
    // A --security word outside the accepted ones is a refusal, exit 1, not a usage error.
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("b"), QStringLiteral("--server"),
                   QStringLiteral("h"), QStringLiteral("--user"), QStringLiteral("u"), QStringLiteral("--password-stdin"),
                   QStringLiteral("--security"), QStringLiteral("maybe")},
                  "p\n")
                  .exitCode,
              1);
    // add.mid(0, 1) is just "account", so this runs account list.
    run = cli(add.mid(0, 1) + QStringList{QStringLiteral("list")});
    EXPECT_EQ(run.out, QStringLiteral("web, main\n"));

    // The name is stored quoted with its comma, and neither the password nor the server name
    // appears as plain text anywhere in the file.
    const QString text = accountFileText();
    EXPECT_TRUE(text.contains(QStringLiteral("\"web, main\",\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"anna\",1,0,21,1,0,,")));
    EXPECT_TRUE(text.contains(QStringLiteral("Security0=require")));
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(text.contains(QStringLiteral("example")));

    // Accounts made now are passive and require TLS; --active asks for active mode.
    const QStringList plain{QStringLiteral("--server"), QStringLiteral("h"), QStringLiteral("--user"), QStringLiteral("u"),
                            QStringLiteral("--password-stdin")};
    ASSERT_EQ(cli(QStringList{QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("new")} + plain, "p\n").exitCode,
              0);
    ASSERT_EQ(cli(QStringList{QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("act")} + plain +
                      QStringList{QStringLiteral("--active")},
                  "p\n")
                  .exitCode,
              0);
    const QString defaults = accountFileText();
    // new is the second account stored, so its line is A1 and A2 follows. Its line and act's line
    // differ only in the field that --active turns from 1 to 0. new gets Security1=require without
    // any --security option.
    EXPECT_TRUE(defaults.contains(QStringLiteral("\"u\",1,0,21,1,0,,\r\nA2="))) << defaults.toStdString();
    EXPECT_TRUE(defaults.contains(QStringLiteral("Security1=require")));
    EXPECT_TRUE(defaults.contains(QStringLiteral("\"u\",1,0,21,0,0,,")));
    // Deleting by name removes both; an unknown name exits 1, and once the first account is gone,
    // list prints nothing at all.
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("new")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("act")}).exitCode, 0);

    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("nope")}).exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("web, main")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("list")}).out, QString());
}

TEST_F(PublishCliTest, AddRefusesNamesAndLoginValuesThatCannotBeStoredAndLeavesTheFileAlone)
{
    // Each case breaks exactly one value; the CR and LF cases would split a name, server, user or
    // password across lines.
    struct AddCase {
        const char *what;
        QString name;
        QString server;
        QString user;
        QByteArray password;
    };
    const QString server = QStringLiteral("ftp.example.org");
    const QString user = QStringLiteral("anna");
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
        // The empty-name case passes an empty argument rather than leaving it out, so it is a
        // refusal (1), not a usage error (2).
        const CliRun run = cli({QStringLiteral("account"), QStringLiteral("add"), c.name, QStringLiteral("--server"), c.server,
                                QStringLiteral("--user"), c.user, QStringLiteral("--password-stdin")},
                               c.password);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("error: "))) << run.err.toStdString();
    }
    // After all six refusals no account file exists, so accountFileText returns an empty string.
    EXPECT_EQ(accountFileText(), QString()) << "nothing was stored";
}

TEST_F(PublishCliTest, ADamagedAccountFileIsListedAsItIsAndNeverWrittenOver)
{
    const QStringList add{
        QStringLiteral("account"), QStringLiteral("add"),    QStringLiteral("web"), QStringLiteral("--server"),
        QStringLiteral("h"),       QStringLiteral("--user"), QStringLiteral("u"),   QStringLiteral("--password-stdin")};
    ASSERT_EQ(cli(add, "p\n").exitCode, 0);
    // Kelmo.dat is the account file that the add above wrote.
    QDirIterator it(userDataFolder(), {QStringLiteral("Kelmo.dat")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString file = it.next();
    // Cut short after the first account of eleven.
    const QString text = DecodeTextFile(readBytes(file));
    // Takes the text from A0= onward; line.left(indexOf('\n') + 1) then keeps A0's line with its
    // line break. The header claims Count=11, and the result is written back as UTF-16LE.
    const QString line = text.mid(text.indexOf(QStringLiteral("A0=")));
    const QByteArray cut = utf16le(QStringLiteral("[FTP]\r\nCount=11\r\n") + line.left(line.indexOf(QLatin1Char('\n')) + 1));
    writeBytes(file, cut);

    // list still prints the one account it can read, but exits 1 and names both counts.
    CliRun run = cli({QStringLiteral("account"), QStringLiteral("list")});
    EXPECT_EQ(run.out, QStringLiteral("web\n")) << "no stand-ins for the missing lines";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("the account count is 11 but the file holds 1 accounts")))
        << run.err.toStdString();

    // replaceInStrings changes only the name argument, giving shop; this add is refused, and the
    // error names the account file.
    run = cli(QStringList(add).replaceInStrings(QStringLiteral("web"), QStringLiteral("shop")), "p\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(file)) << run.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("web")}).exitCode, 1);
    // Neither refused write touched the file: its bytes are still the cut ones.
    EXPECT_EQ(readBytes(file), cut);
}

TEST_F(PublishCliTest, PublishesThroughAUserSiteProxyAndRefusesTypesThatNeedCommandsBeforeTheLogin)
{
    const QString project = publishedProject();
    QDir().mkpath(path(QStringLiteral("remote")));
    FtpServer server;
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();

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
    // Each of these types is refused when the account is added, with exit 1 and a message about
    // commands before the login.
    for (const char *refused : {"open", "site", "host", "host-user"}) {
        const CliRun run = add(QStringLiteral("r"), QString::fromLatin1(refused), 1);
        EXPECT_EQ(run.exitCode, 1) << refused;
        EXPECT_TRUE(run.err.contains(QStringLiteral("before the login"))) << run.err.toStdString();
    }
    // socks is refused too, with exit 1; its message is not checked.
    EXPECT_EQ(add(QStringLiteral("r"), QStringLiteral("socks"), 1).exitCode, 1);

    FtpProxy proxy;
    // The rest needs a running proxy, so when it cannot start the test is skipped with the proxy's
    // reason.
    if (const QString why = proxy.start(dir.path()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // user-site is accepted, unlike the four types above.
    CliRun run = add(QStringLiteral("behind"), QStringLiteral("user-site"), proxy.port());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The destination password is not stored in plain text either.
    EXPECT_FALSE(accountFileText().contains(QString::fromLatin1(FtpServer::kPassword)));
    // The upload goes through the proxy and lands in site below the folder the server was started
    // on.
    run = cli({QStringLiteral("publish"), project, QStringLiteral("--account"), QStringLiteral("behind")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readBytes(path(QStringLiteral("remote/site/index.htm"))), QByteArray("<html>"));
}

TEST_F(PublishCliTest, PublishesAProjectsAlbumAndShowsADryRun)
{
    const QString project = publishedProject();
    writeBytes(path(QStringLiteral("album/images/a.jpg")), "jpeg");
    // .kelmo-written names index.htm; the publish uploads index.htm and images/a.jpg but never
    // .kelmo-written itself.
    writeBytes(path(QStringLiteral("album/.kelmo-written")), "index.htm");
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
    // --dry-run with --offline prints one upload line per file and a total, and remote/site stays
    // absent.
    run = cli(publish + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--offline")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("upload images/a.jpg\nupload index.htm\n2 to upload, 0 unchanged, 0 to delete\n"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("remote/site"))));

    // The real run creates site/album below the server folder, parents included, and uploads both
    // files.
    run = cli(publish);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readBytes(path(QStringLiteral("remote/site/album/images/a.jpg"))), QByteArray("jpeg"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("remote/site/album/.kelmo-written"))));
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 uploaded, 0 skipped, 0 deleted, 0 failed"))) << run.out.toStdString();

    // A second run with nothing changed uploads nothing and skips both files.
    run = cli(publish);
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 uploaded, 2 skipped"))) << run.out.toStdString();
    // An account name that is not stored exits 1.
    EXPECT_EQ(cli({QStringLiteral("publish"), project, QStringLiteral("--account"), QStringLiteral("other")}).exitCode, 1);
}

TEST_F(PublishCliTest, TheCollectVerbWritesThePageWithTheProjectsColumns)
{
    const QString projects = projectsFolder();
    QDir().mkpath(projects);
    const QString folder = path(QStringLiteral("www/col"));
    QDir().mkpath(folder);
    // folderLabel is the output folder; collect writes mainpage.html there.
    Collection collection;
    collection.folderLabel = folder;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("p%1.dps").arg(i);
        // Each project's album folder is www/aN with first picture /x/first.jpg; the page's
        // thumbnail links are built from these, as the check on a2 shows.
        writeProject(projects + name, QStringLiteral("Album %1").arg(i), path(QStringLiteral("www/a%1").arg(i)),
                     QStringLiteral("/x/first.jpg"));
        collection.add(AlbumOfProject(projects + name, QString()));
    }
    const QString file = path(QStringLiteral("set.col"));
    ASSERT_TRUE(WriteCollectFile(file, collection).ok());

    // Without --project the page uses the start values, and the tool prints the page's path on
    // stdout.
    CliRun run = cli({QStringLiteral("collect"), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString page = folder + QStringLiteral("/mainpage.html");
    EXPECT_EQ(run.out.trimmed(), page);
    const QString text = QString::fromUtf8(readBytes(page));
    EXPECT_EQ(text.count(QStringLiteral("<tr>")), 2) << "three albums within the start value's columns: one row";
    EXPECT_TRUE(text.contains(QStringLiteral("/www/a2/thumbs/tn_first.jpg\"")));
    const QString plainFooter = QStringLiteral("<div class=\"recl\">Kelmo 3.4</div>");
    EXPECT_TRUE(text.contains(plainFooter)) << "the start value's footer";

    // The columns of a given project.
    const QString project = path(QStringLiteral("two.dps"));
    // two.dps holds only MainPage.col=2. With two columns the three albums need a second row, and
    // the <tr> count goes from 2 to 4.
    Utf16IniFile(project).writeString(QStringLiteral("MainPage"), QStringLiteral("col"), QStringLiteral("2"));
    run = cli({QStringLiteral("collect"), file, QStringLiteral("--project"), project});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(readBytes(page)).count(QStringLiteral("<tr>")), 4);
    // A project without Screens.plainFooter gets the home page address in the footer; setting it
    // to 1 brings back the plain footer.
    EXPECT_TRUE(QString::fromUtf8(readBytes(page)).contains(QLatin1String(kHomePageAddress)))
        << "a project from before the switch";
    Utf16IniFile(project).writeString(QStringLiteral("Screens"), QStringLiteral("plainFooter"), QStringLiteral("1"));
    ASSERT_EQ(cli({QStringLiteral("collect"), file, QStringLiteral("--project"), project}).exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(readBytes(page)).contains(plainFooter));

    // A page name that is no page's is refused with the reason.
    collection.pageName = QStringLiteral(".profile");
    ASSERT_TRUE(WriteCollectFile(file, collection).ok());
    run = cli({QStringLiteral("collect"), file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("\".profile\" cannot be the collector page's name"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.profile")));

    // A project file is not a collect file (exit 1); no file argument at all is a usage error
    // (exit 2).
    EXPECT_EQ(cli({QStringLiteral("collect"), project}).exitCode, 1) << "not a collect file";
    EXPECT_EQ(cli({QStringLiteral("collect")}).exitCode, 2);
}

namespace {

// Splits on single spaces only, so two spaces in a row would produce an empty argument.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

}

// kelmo-cli publish against real servers, with the user's own files in the remote folder.
class PublishRemoteTest : public PublishCliTest {
protected:
    // Builds the six-file album and points trip.dps at it. Each file holds "album's " plus its own
    // path, so no two files have the same bytes. The server is not started here: each test or
    // subclass sets its quirks and then starts it.
    void SetUp() override
    {
        PublishCliTest::SetUp();
        QDir().mkpath(remote());
        // The album as Kelmo made it.
        for (const char *file :
             {"index.html", "maincss.css", "page1.htm", "images/Canon_40D.jpg", "images/p2.jpg", "thumbs/th_p2.jpg"})
            writeBytes(album(QString::fromLatin1(file)), QByteArray("album's ") + file);
        Utf16IniFile(project()).writeString(QStringLiteral("Options"), QStringLiteral("aMap"), album());
    }

    QString album(const QString &relative = QString()) const { return path(QStringLiteral("album/") + relative); }
    QString remote(const QString &relative = QString()) const { return path(QStringLiteral("remote/") + relative); }
    QString project() const { return path(QStringLiteral("trip.dps")); }
    // The publish record kept next to the project; one test checks its permissions.
    QString manifest() const { return path(QStringLiteral(".trip.local.kelmo-publish")); }

    // The account "local" on the running server, publishing to remoteDir.
    void addAccount(const QString &remoteDir)
    {
        // The running server supplies host, port, user and password, and the password goes in on
        // stdin. An ASSERT here returns only from this helper, and the calling test keeps running.
        const FtpLogin login = server.login();
        const CliRun run =
            cli(words("account add local --password-stdin --passive --security none") +
                    QStringList{QStringLiteral("--server"), login.server, QStringLiteral("--port"), QString::number(login.port),
                                QStringLiteral("--user"), login.userName, QStringLiteral("--remote-dir"), remoteDir},
                login.password.toUtf8() + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    CliRun publish(const QStringList &options = {})
    {
        return cli(QStringList{QStringLiteral("publish"), project(), QStringLiteral("--account"), QStringLiteral("local")} +
                   options);
    }
    // Every file below the remote folder (hidden ones too) with its bytes.
    QMap<QString, QByteArray> remoteFiles(const QString &folder) const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(remote(folder), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Keys are paths relative to folder, such as images/p2.jpg, so the result compares
            // directly with a map of expected files.
            files.insert(QDir(remote(folder)).relativeFilePath(file), readBytes(file));
        }
        return files;
    }
    // Each listed file must have the same bytes on the server below folder as in the album; folder
    // needs its trailing slash because it is joined directly to file.
    void expectPublished(const QString &folder, const QStringList &files)
    {
        for (const QString &file : files)
            EXPECT_EQ(readBytes(remote(folder + file)), readBytes(album(file))) << file.toStdString();
    }

    // Started by each test or subclass SetUp, after any quirks are set.
    FtpServer server;
};

// vsftpd picks that server in place of the built-in one, mlsd is passed to the built-in server's
// start, and oddList sets the FTP_ODD_LIST quirk.
struct ServerKind {
    const char *name;
    bool vsftpd;
    bool mlsd;
    bool oddList = false; // LIST lines that no listing style reads
};
// Lets gtest print a parameter by its name.
void PrintTo(const ServerKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class PublishOverUsersFilesTest : public PublishRemoteTest, public ::testing::WithParamInterface<ServerKind> {
protected:
    void SetUp() override
    {
        PublishRemoteTest::SetUp();
        // When vsftpd cannot start, the test is skipped rather than failed.
        if (GetParam().vsftpd && !server.startVsftpd(remote(), dir.path()))
            GTEST_SKIP() << server.error().toStdString();
        // The quirk is set before the built-in server starts below.
        if (GetParam().oddList)
            server.setQuirk(QStringLiteral("FTP_ODD_LIST"));
        if (!GetParam().vsftpd)
            ASSERT_TRUE(server.start(remote(), dir.path(), QString(), 0, GetParam().mlsd)) << server.error().toStdString();
    }
};

TEST_P(PublishOverUsersFilesTest, LeavesEveryFileItDidNotWriteByteForByteUntilTheUserTakesThemOver)
{
    // Three of these sit where the album has files of its own; notes.txt belongs only to the user.
    const QMap<QString, QByteArray> users{{QStringLiteral("index.html"), "<h1>my own home page</h1>"},
                                          {QStringLiteral("maincss.css"), "body { color: red }"},
                                          {QStringLiteral("images/Canon_40D.jpg"), QByteArray(3000, '\xff')},
                                          {QStringLiteral("notes.txt"), "mine"}};
    for (auto it = users.begin(); it != users.end(); ++it)
        writeBytes(remote(QStringLiteral("www/") + it.key()), it.value());
    addAccount(QStringLiteral("www"));
    const QStringList inTheWay{QStringLiteral("images/Canon_40D.jpg"), QStringLiteral("index.html"),
                               QStringLiteral("maincss.css")};

    // A dry run lists the server and changes nothing.
    CliRun run = publish({QStringLiteral("--dry-run")});
    // A dry run that finds files in the way exits 1, names each one on an indented line and points
    // to --replace-existing, while the remote folder stays exactly the user's.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(remoteFiles(QStringLiteral("www")), users);
    for (const QString &file : inTheWay)
        EXPECT_TRUE(run.out.contains(QStringLiteral("\n  ") + file)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("--replace-existing"))) << run.out.toStdString();

    // Twice: what is left stays the user's.
    for (int pass = 0; pass < 2; ++pass) {
        // Each run uploads what is not in the way and exits 1 for the rest. The first pass uploads
        // page1.htm, images/p2.jpg and thumbs/th_p2.jpg; the second finds them unchanged and
        // uploads 0.
        run = publish();
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
        QMap<QString, QByteArray> expected = users;
        for (const char *file : {"page1.htm", "images/p2.jpg", "thumbs/th_p2.jpg"})
            expected.insert(QString::fromLatin1(file), readBytes(album(QString::fromLatin1(file))));
        EXPECT_EQ(remoteFiles(QStringLiteral("www")), expected) << "no temporary file left either";
        EXPECT_TRUE(run.out.contains(QStringLiteral("%1 uploaded").arg(pass == 0 ? 3 : 0))) << run.out.toStdString();
        for (const QString &file : inTheWay)
            EXPECT_TRUE(run.out.contains(QStringLiteral("\n  ") + file)) << run.out.toStdString();
        // The first time there is no record of an earlier publish at all.
        EXPECT_EQ(run.out.contains(QStringLiteral("is missing")), pass == 0) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("--replace-existing"))) << run.out.toStdString();
    }
    // The publish record is readable and writable by its owner only.
    EXPECT_EQ(QFileInfo(manifest()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // --replace-existing takes over the three files and exits 0; notes.txt, which has no album
    // counterpart, is left as it was.
    run = publish({QStringLiteral("--replace-existing")});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    expectPublished(QStringLiteral("www/"), inTheWay);
    EXPECT_EQ(readBytes(remote(QStringLiteral("www/notes.txt"))), QByteArray("mine"));
    // Taken over, they are Kelmo's: a change goes up without a question.
    writeBytes(album(QStringLiteral("index.html")), "new home page");
    run = publish();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // One of the six album files changed: 1 uploaded, 5 skipped.
    EXPECT_TRUE(run.out.contains(QStringLiteral("1 uploaded, 5 skipped, 0 deleted, 0 failed"))) << run.out.toStdString();
    expectPublished(QStringLiteral("www/"), {QStringLiteral("index.html")});
}

TEST_P(PublishOverUsersFilesTest, AFirstPublishMakesTheRemoteFolderAndItsParents)
{
    // site/album does not exist on the server yet; the first publish creates both folders.
    addAccount(QStringLiteral("site/album"));
    CliRun run = publish();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(remoteFiles(QStringLiteral("site/album")).size(), 6);
    expectPublished(QStringLiteral("site/album/"), {QStringLiteral("index.html"), QStringLiteral("thumbs/th_p2.jpg")});
    // --verify checks every file on the server and still finds all six current.
    run = publish({QStringLiteral("--verify")});
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 uploaded, 6 skipped, 0 deleted, 0 failed"))) << run.out.toStdString();
}

// Runs each test with MLSD listings, with LIST only, with LIST lines that no style reads, and on
// vsftpd, each run named by ServerKind::name.
INSTANTIATE_TEST_SUITE_P(Servers, PublishOverUsersFilesTest,
                         ::testing::Values(ServerKind{"pyftpdlib", false, true}, ServerKind{"pyftpdlibList", false, false},
                                           ServerKind{"pyftpdlibOddList", false, false, true}, ServerKind{"vsftpd", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PublishRemoteTest, AServerThatDoesNotQuoteItsFolderNeverGetsTheAlbumElsewhere)
{
    // With this quirk the server's PWD reply is not quoted.
    server.setQuirk(QStringLiteral("FTP_UNQUOTED_PWD"));
    ASSERT_TRUE(server.start(remote(), dir.path())) << server.error().toStdString();
    // Below the login folder, the folder is unknown: nothing is written anywhere.
    addAccount(QStringLiteral("www"));
    // With the relative folder www the publish stops with a message naming PWD and writes nothing
    // anywhere on the server.
    CliRun run = publish();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("PWD"))) << run.out.toStdString();
    EXPECT_TRUE(remoteFiles(QString()).isEmpty()) << remoteFiles(QString()).keys().join(QLatin1Char(' ')).toStdString();

    // An absolute folder needs no PWD.
    ASSERT_EQ(cli(words("account delete local")).exitCode, 0);
    // On the same server an absolute folder works, and every file lands below site/album and
    // nowhere else.
    addAccount(QStringLiteral("/site/album"));
    run = publish();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    for (const QString &file : remoteFiles(QString()).keys())
        EXPECT_TRUE(file.startsWith(QStringLiteral("site/album/"))) << file.toStdString();
    expectPublished(QStringLiteral("site/album/"), {QStringLiteral("index.html"), QStringLiteral("images/p2.jpg")});
}

TEST_F(PublishRemoteTest, FilesDeletedOrChangedOnTheServerAreFoundInTheFoldersItListsAndWithVerifyInAll)
{
    ASSERT_TRUE(server.start(remote(), dir.path())) << server.error().toStdString();
    addAccount(QStringLiteral("www"));
    // After a full publish, two files vanish from the server and one is edited there by hand.
    ASSERT_EQ(publish().exitCode, 0);
    QFile::remove(remote(QStringLiteral("www/images/p2.jpg")));
    QFile::remove(remote(QStringLiteral("www/thumbs/th_p2.jpg")));
    writeBytes(remote(QStringLiteral("www/page1.htm")), "edited by hand on the server");

    // A new picture: the images folder is listed, the thumbnails folder is not.
    writeBytes(album(QStringLiteral("images/p3.jpg")), "new");
    // The new images/p3.jpg causes the images folder to be listed, where the missing p2.jpg is
    // found and sent along with p3.jpg, giving 2 uploads; thumbs is not listed, so th_p2.jpg stays
    // missing.
    CliRun run = publish();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 uploaded"))) << run.out.toStdString();
    expectPublished(QStringLiteral("www/"), {QStringLiteral("images/p2.jpg"), QStringLiteral("images/p3.jpg")});

    // --verify checks every folder. th_p2.jpg goes back up, but the hand-edited page1.htm is kept
    // and reported, and the run exits 1.
    run = publish({QStringLiteral("--verify")});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    expectPublished(QStringLiteral("www/"), {QStringLiteral("thumbs/th_p2.jpg")});
    EXPECT_EQ(readBytes(remote(QStringLiteral("www/page1.htm"))), QByteArray("edited by hand on the server"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("changed on the server since Kelmo uploaded them:\n  page1.htm")))
        << run.out.toStdString();

    // Deleting it from the album does not delete their version either.
    QFile::remove(album(QStringLiteral("page1.htm")));
    // With page1.htm gone from the album, the server's edited copy is still not deleted (exit 1);
    // only --replace-existing removes it.
    run = publish();
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_EQ(readBytes(remote(QStringLiteral("www/page1.htm"))), QByteArray("edited by hand on the server"));
    run = publish({QStringLiteral("--replace-existing")});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("www/page1.htm"))));
}

TEST_F(PublishRemoteTest, AFullDiskOrARefusedRenameSaysWhyLeavesNoTemporaryFileAndTheNextRunCompletes)
{
    const QString full = path(QStringLiteral("disk-full"));
    const QString noRename = path(QStringLiteral("no-rename"));
    // Each quirk is active while its switch file exists; the loop turns one on, publishes, then
    // removes the file.
    server.setQuirk(QStringLiteral("FTP_DISK_FULL"), full);
    server.setQuirk(QStringLiteral("FTP_NO_RENAME"), noRename);
    ASSERT_TRUE(server.start(remote(), dir.path())) << server.error().toStdString();
    addAccount(QStringLiteral("www"));

    struct Fault {
        QString switchFile;
        const char *says;
    };
    // pyftpdlib 1.5.7 words a write that fails on a full disk so; the refusal's text carries a
    // terminal title escape and a bell.
    for (const Fault &fault : {Fault{full, "426 None; transfer aborted."}, Fault{noRename, "Renaming ?]0;owned?refused"}}) {
        SCOPED_TRACE(fault.says);
        writeBytes(fault.switchFile, "on");
        CliRun run = publish();
        EXPECT_EQ(run.exitCode, 1);
        // The message may come on either stream, so both are searched.
        const QString shown = run.out + run.err;
        EXPECT_TRUE(shown.contains(QString::fromLatin1(fault.says))) << shown.toStdString();
        // Neither the terminal title escape nor the bell from the server's reply may reach the
        // output.
        EXPECT_FALSE(shown.contains(QStringLiteral("\x1b]0;")) || shown.contains(QChar(0x07)))
            << "the server's control characters reach the terminal";
        // The hint about a full disk is added only for the disk-full fault.
        EXPECT_EQ(shown.contains(QStringLiteral("its disk may be full")), fault.switchFile == full) << shown.toStdString();
        // A failed transfer or rename leaves no file with the temporary prefix on the server.
        for (const QString &file : remoteFiles(QStringLiteral("www")).keys())
            EXPECT_FALSE(file.contains(AlbumPublisher::temporaryPrefix())) << file.toStdString();

        QFile::remove(fault.switchFile);
        // With the fault off, the next run completes and leaves exactly the six album files.
        run = publish();
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        EXPECT_EQ(remoteFiles(QStringLiteral("www")).size(), 6)
            << remoteFiles(QStringLiteral("www")).keys().join(QLatin1Char(' ')).toStdString();
        // Changing p2.jpg gives the next fault an upload to break; if all six files were
        // unchanged, the run would skip everything and never reach the fault.
        writeBytes(album(QStringLiteral("images/p2.jpg")), QByteArray("changed ") + fault.says);
    }
}

TEST_F(PublishRemoteTest, ARepublishSendsNoCommandThatFailsForFoldersThatExist)
{
    // FTP_LOG makes the server write every command and its reply to ftp-server.log in the test
    // folder.
    server.setQuirk(QStringLiteral("FTP_LOG"));
    ASSERT_TRUE(server.start(remote(), dir.path())) << server.error().toStdString();
    addAccount(QStringLiteral("/site/album"));
    ASSERT_EQ(publish().exitCode, 0);
    const QString log = dir.path() + QStringLiteral("/ftp-server.log");
    // Only the log written after this size is read, so only the republish is checked.
    const qint64 firstRun = QFileInfo(log).size();
    writeBytes(album(QStringLiteral("thumbs/th_p2.jpg")), "remade");
    // One changed file sits in the existing thumbs folder and one in the new folder thumbs/new, so
    // the run meets both an existing and a missing folder.
    writeBytes(album(QStringLiteral("thumbs/new/th_p3.jpg")), "new");
    // No reply logged during the republish may carry code 550, so no command fails on the folders
    // that already exist.
    const CliRun run = publish();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // The server logs every command with its reply.
    for (const QByteArray &line : readBytes(log).mid(firstRun).split('\n'))
        EXPECT_FALSE(line.contains(" 550 ")) << line.toStdString();
    expectPublished(QStringLiteral("site/album/"), {QStringLiteral("thumbs/th_p2.jpg"), QStringLiteral("thumbs/new/th_p3.jpg")});
}
