#include "core/IniFile.h"
#include "publish/FtpAccounts.h"

#include "FtpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

using namespace kelmo;

class PublishCliTest : public TempDirTest {
protected:
    // kelmo-cli with a line on its standard input.
    CliRun cli(const QStringList &args, const QByteArray &input = QByteArray())
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), userDataFolder());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELMO_CLI), args);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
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
    CliRun run = cli(add, "hunter2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(cli(add, "x\n").exitCode, 1) << "the name is taken";
    EXPECT_EQ(cli(add.mid(0, 7) + QStringList{QStringLiteral("--passwd")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("b"), QStringLiteral("--server"),
                   QStringLiteral("h"), QStringLiteral("--user"), QStringLiteral("u"), QStringLiteral("--password-stdin"),
                   QStringLiteral("--security"), QStringLiteral("maybe")},
                  "p\n")
                  .exitCode,
              1);
    run = cli(add.mid(0, 1) + QStringList{QStringLiteral("list")});
    EXPECT_EQ(run.out, QStringLiteral("web, main\n"));

    const QString text = accountFileText();
    EXPECT_TRUE(text.contains(QStringLiteral("\"web, main\",\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"anna\",1,0,21,1,0,,")));
    EXPECT_TRUE(text.contains(QStringLiteral("Security0=require")));
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(text.contains(QStringLiteral("example")));

    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("nope")}).exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("web, main")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("account"), QStringLiteral("list")}).out, QString());
}

TEST_F(PublishCliTest, PublishesAProjectsAlbumAndShowsADryRun)
{
    const QString album = path(QStringLiteral("album/"));
    QDir().mkpath(album + QStringLiteral("images"));
    writeBytes(album + QStringLiteral("index.htm"), "<html>");
    writeBytes(album + QStringLiteral("images/a.jpg"), "jpeg");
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
    EXPECT_EQ(run.out, QStringLiteral("upload images/a.jpg\nupload index.htm\n2 to upload, 0 unchanged, 0 to delete\n"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("remote/site"))));

    run = cli(publish);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readBytes(path(QStringLiteral("remote/site/album/images/a.jpg"))), QByteArray("jpeg"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("remote/site/album/.kelmo-written"))));
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 uploaded, 0 skipped, 0 deleted, 0 failed"))) << run.out.toStdString();

    run = cli(publish);
    EXPECT_TRUE(run.out.contains(QStringLiteral("0 uploaded, 2 skipped"))) << run.out.toStdString();
    EXPECT_EQ(cli({QStringLiteral("publish"), project, QStringLiteral("--account"), QStringLiteral("other")}).exitCode, 1);
}
