/*
 * Drives AlbumPublisher against a local test FTP server and checks what lands in the remote
 * folder. PublishTest builds an album with six publishable files plus hidden bookkeeping, and
 * shares one FtpClient session across the publish runs in a test. The tests cover incremental
 * uploads decided by a manifest, upload order (pictures and stylesheet before pages, the first
 * page last), deleting only files the manifest recorded, recovery after the server dies
 * mid-upload, and stopping when the server's login folder cannot be known.
 */
#include "publish/AlbumPublisher.h"

#include "FtpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace kelmo;

// Album layout: six visible files in three folders, plus hidden files that must never be
// published.
class PublishTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(remote());
        writeBytes(album(QStringLiteral("maincss.css")), "body{}");
        writeBytes(album(QStringLiteral("index.htm")), "<a href=page1.htm>");
        writeBytes(album(QStringLiteral("page1.htm")), "<img src=images/p1.jpg>");
        QDir().mkpath(album(QStringLiteral("images")));
        QDir().mkpath(album(QStringLiteral("thumbs/small")));
        writeBytes(album(QStringLiteral("images/p1.jpg")), QByteArray(200000, 'a'));
        writeBytes(album(QStringLiteral("images/p2.jpg")), QByteArray(200000, 'b'));
        writeBytes(album(QStringLiteral("thumbs/small/th_p1.jpg")), "t1");
        // Bookkeeping of Kelmo's own and other hidden files stay home.
        writeBytes(album(QStringLiteral(".kelmo-written")), "list");
        QDir().mkpath(album(QStringLiteral(".cache")));
        writeBytes(album(QStringLiteral(".cache/x.jpg")), "x");
        client.setTimings(QuickTimings());
    }

    // Local album folder; relative paths are "/"-separated and appended directly.
    QString album(const QString &relative = QString()) const { return path(QStringLiteral("album/") + relative); }
    // The server is started on path("remote") and the publisher targets "www", so this is where
    // uploads land.
    QString remote(const QString &relative = QString()) const { return path(QStringLiteral("remote/www/") + relative); }
    QString projectFile() const { return path(QStringLiteral("trip.dps")); }

    // Reuses a live session, so later publish() calls in one test run over the same connection.
    bool connect() { return client.isConnected() || client.connectTo(server.login()); }
    AlbumPublisher publisher()
    {
        return AlbumPublisher(
            projectFile(), album(), QStringLiteral("My site"),
            {QStringLiteral("127.0.0.1"), server.port(), QString::fromLatin1(FtpServer::kUser), QStringLiteral("www")});
    }
    PublishSummary publish(QStringList *order = nullptr)
    {
        EXPECT_TRUE(connect());
        // Progress callback records file names in the order they are reported; the two counts are
        // ignored.
        return publisher().run(client, {}, nullptr, [order](const QString &file, int, int) {
            if (order)
                *order << file;
        });
    }
    // Every file below the remote folder, relative, "/"-separated.
    QStringList remoteFiles() const
    {
        QStringList files;
        // Hidden files are included so a leaked .kelmo-written or .cache file would make the
        // comparison fail.
        QDirIterator it(remote(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(remote()).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    void expectRemoteMatchesAlbum()
    {
        const QStringList expected{QStringLiteral("images/p1.jpg"), QStringLiteral("images/p2.jpg"),
                                   QStringLiteral("index.htm"),     QStringLiteral("maincss.css"),
                                   QStringLiteral("page1.htm"),     QStringLiteral("thumbs/small/th_p1.jpg")};
        EXPECT_EQ(remoteFiles(), expected);
        // Compares contents, not just names, so a half-written or stale upload fails the check.
        for (const QString &file : remoteFiles())
            EXPECT_EQ(readBytes(remote(file)), readBytes(album(file))) << file.toStdString();
    }

    FtpServer server;
    FtpClient client;
};

TEST_F(PublishTest, PublishesOnceThenOnlyWhatChangedAndDeletesOnlyItsOwnFiles)
{
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();
    QStringList order;
    PublishSummary first = publish(&order);
    // Six, because the hidden .kelmo-written and .cache/x.jpg are not counted.
    EXPECT_EQ(first.uploaded, 6) << first.text().toStdString();
    EXPECT_EQ(first.failed, 0);
    expectRemoteMatchesAlbum();
    // Pictures and the stylesheet before any page; the first page last.
    EXPECT_EQ(order.last(), QStringLiteral("index.htm"));
    EXPECT_LT(order.indexOf(QStringLiteral("images/p2.jpg")), order.indexOf(QStringLiteral("page1.htm")));
    EXPECT_LT(order.indexOf(QStringLiteral("maincss.css")), order.indexOf(QStringLiteral("page1.htm")));
    EXPECT_TRUE(QFileInfo::exists(AlbumPublisher::manifestPath(projectFile(), QStringLiteral("My site"))));

    // Nothing changed since the first run, so all six are skipped by the manifest.
    const PublishSummary second = publish();
    EXPECT_EQ(second.uploaded, 0);
    EXPECT_EQ(second.skipped, 6);

    // "Create All" rewrote everything, but only one picture and one page really changed.
    writeBytes(album(QStringLiteral("images/p2.jpg")), QByteArray(1000, 'c'));
    writeBytes(album(QStringLiteral("page1.htm")), "<img src=images/p2.jpg>");
    // index.htm is rewritten with identical bytes; only a change in content counts, so it must not
    // appear in the upload order.
    writeBytes(album(QStringLiteral("index.htm")), "<a href=page1.htm>");
    order.clear();
    const PublishSummary third = publish(&order);
    EXPECT_EQ(order, (QStringList{QStringLiteral("images/p2.jpg"), QStringLiteral("page1.htm")}));
    expectRemoteMatchesAlbum();

    // A file the album dropped goes; a file someone else put there stays.
    writeBytes(remote(QStringLiteral("images/theirs.jpg")), "not ours");
    QFile::remove(album(QStringLiteral("images/p1.jpg")));
    const PublishSummary fourth = publish();
    // Only p1.jpg, which the manifest recorded and the album dropped, is deleted; theirs.jpg was
    // never in the manifest.
    EXPECT_EQ(fourth.deleted, 1);
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("images/p1.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(remote(QStringLiteral("images/theirs.jpg"))));

    // A manifest that names paths outside the remote folder is not followed there.
    const QString manifest = AlbumPublisher::manifestPath(projectFile(), QStringLiteral("My site"));
    QByteArray text = readBytes(manifest);
    // Injects a parent-relative and an absolute path into the manifest's files object; the ASSERT
    // below confirms the replacement matched.
    text.replace("\"files\": {", "\"files\": {\"../outside.txt\": \"x\", \"/abs.txt\": \"x\",");
    ASSERT_TRUE(text.contains("../outside.txt"));
    writeBytes(manifest, text);
    writeBytes(path(QStringLiteral("remote/outside.txt")), "keep");
    // The plan alone, with no connection, already refuses to schedule deletes for those paths.
    EXPECT_TRUE(publisher().plan().remove.isEmpty());
    EXPECT_EQ(publish().deleted, 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("remote/outside.txt"))));

    // Another account or place has no manifest: everything goes up again, nothing is deleted.
    const PublishPlan other = AlbumPublisher(projectFile(), album(), QStringLiteral("Other"),
                                             {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("x"), QString()})
                                  .plan();
    // Five, not six, because p1.jpg was removed from the album above; a new site name means no
    // manifest, so nothing is scheduled for removal.
    EXPECT_EQ(other.upload.size(), 5);
    EXPECT_TRUE(other.remove.isEmpty());
}

TEST_F(PublishTest, ServerLostMidTransferStopsAndARerunCompletesWithoutHalfFiles)
{
    // Four MiB, so progress passes the 1 MiB kill point well before the transfer ends; every 13th
    // byte varies so the content is not uniform.
    QByteArray big(4 * 1024 * 1024, 'z');
    for (int i = 0; i < big.size(); i += 13)
        big[i] = char(i);
    writeBytes(album(QStringLiteral("images/p2.jpg")), big);
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();
    // Kept so the restarted server listens on the same port the publisher was built with.
    const int port = server.port();
    ASSERT_TRUE(connect());

    bool killed = false;
    client.events.info = [&](int info, qint64 sent) {
        // Kills the server once, on the first progress report beyond 1 MiB; the flag stops
        // repeated kills from later callbacks.
        if (info == FtpClient::kInfoProgress && sent > 1024 * 1024 && !killed) {
            killed = true;
            server.kill();
        }
    };
    // Runs on the session opened above, without publish(), because the hook must already be
    // installed.
    const PublishSummary broken = publisher().run(client);
    ASSERT_TRUE(killed);
    EXPECT_TRUE(broken.stopped);
    EXPECT_EQ(broken.failed, 1) << broken.text().toStdString();
    EXPECT_EQ(broken.uploaded, 1) << "images/p1.jpg went up before";
    EXPECT_FALSE(broken.failures.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("images/p2.jpg")))) << "no half file under its own name";
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("index.htm")))) << "no page before its pictures";

    // Removes the hook so the rerun is not interrupted again.
    client.events.info = nullptr;
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path(), QString(), port));
    const PublishSummary rerun = publish();
    // Five plus one skipped: p1.jpg is the only file that completed, so it is the only one
    // skipped.
    EXPECT_EQ(rerun.uploaded, 5) << rerun.text().toStdString();
    EXPECT_EQ(rerun.skipped, 1);
    EXPECT_EQ(rerun.failed, 0);
    expectRemoteMatchesAlbum();
}

TEST_F(PublishTest, AServerThatDoesNotQuoteItsFolderLeavesTheLoginFolderUnknownAndTheFolderEnteredAsAsked)
{
    // The server answers PWD without quoting its folder.
    server.setQuirk(QStringLiteral("FTP_UNQUOTED_PWD"));
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();
    ASSERT_TRUE(connect());
    // An unquoted PWD reply leaves the login folder empty instead of guessed.
    EXPECT_EQ(client.loginDirectory(), QString());
    ASSERT_TRUE(client.changeDirectory(QStringLiteral("www")));
    // The current folder follows the requested change even though PWD gave nothing usable.
    EXPECT_EQ(client.currentDirectory(), QStringLiteral("/www"));
    ASSERT_TRUE(client.parentDirectory());
    EXPECT_EQ(client.currentDirectory(), QStringLiteral("/"));

    // Below an unknown login folder, the check stops before anything is listed or written.
    const PublishPlan plan = publisher().check(client, {});
    // The stop reason names PWD, and nothing was found in the way because no listing was taken.
    EXPECT_TRUE(plan.stopReason.contains(QStringLiteral("PWD"))) << plan.stopReason.toStdString();
    EXPECT_TRUE(plan.inTheWay().isEmpty());
    EXPECT_EQ(publish().uploaded, 0);
    // No upload may start when the base folder is unknown.
    EXPECT_TRUE(remoteFiles().isEmpty());
}
