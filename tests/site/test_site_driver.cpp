/*
 * Runs CreateAllPages and CreateStylesheet over an album built in a temporary folder and checks
 * what they leave on disk. That covers index and photo pages, buttons, the stylesheet, the
 * viewer's files and the hidden record of written files. Each test builds a site with makeSite,
 * changes settings on the fixture and calls run, which wraps a new SiteRun around project,
 * thumbnails, settings, data folder and scripted prompts. Several runs in one test show what a
 * later run keeps, replaces or deletes. UnresolvedLinks and ForeignMarkup read the written pages
 * for broken links and injected markup.
 */
#include "AlbumChecks.h"
#include "ScriptedPrompts.h"
#include "SiteFixture.h"
#include "TestSupport.h"

#include "core/ProgramSettings.h"
#include "core/ProjectFile.h"
#include "core/ShippedData.h"
#include "core/WrittenFiles.h"
#include "site/CleanupGuard.h"
#include "site/SiteDriver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrl>

using namespace kelmo;

// An album on disk: originals, thumbnails and web images as small files, the button sets in a data
// folder, and a project that names them.
class SiteDriverTest : public TempDirTest {
protected:
    // The data folder gets the shipped data, which the tests use as sources for buttons and
    // backgrounds. The originals folder lies outside the album, so the album folder starts with
    // only empty thumbs and images folders.
    void SetUp() override
    {
        TempDirTest::SetUp();
        dataFolder = path(QStringLiteral("data/"));
        QDir().mkpath(dataFolder);
        InstallShippedData(dataFolder);
        album = path(QStringLiteral("album/"));
        for (const char *folder : {"album/thumbs", "album/images", "originals"})
            QDir().mkpath(path(QLatin1String(folder)));
    }

    // A site of pictures named by names (default: pic0.jpg ...), saved as album/project.dps.
    SiteFixture &makeSite(int pictures, QStringList names = {})
    {
        // Replaces any site from an earlier call; the new fixture starts with no pictures, and
        // placeOnDisk adds them.
        site = std::make_unique<SiteFixture>(0, album);
        // Tops the names up to the count with default names numbered from 0: nine given names and
        // a count of 14 add pic0.jpg to pic4.jpg. Given names beyond the count are all kept.
        for (int i = 0; names.size() < pictures; ++i)
            names << QStringLiteral("pic%1.jpg").arg(i);
        site->placeOnDisk(names, path(QStringLiteral("originals/")));
        return *site;
    }

    SiteResult run(const PagesOptions &options = {})
    {
        // A new SiteRun for each call, so only the disk, the settings and the prompts carry state
        // from one run to the next.
        SiteRun siteRun(site->project, site->thumbnails, settings, dataFolder, prompts);
        return CreateAllPages(siteRun, options);
    }

    QStringList albumFiles(const QString &filter = QStringLiteral("*")) const
    {
        // Lists only the files directly in the album folder, sorted by name; pages in images/ need
        // a listing of their own.
        return QDir(album).entryList({filter}, QDir::Files, QDir::Name);
    }

    QStringList unresolvedLinks() const { return UnresolvedLinks(album); }

    QString dataFolder;
    QString album;
    ProgramSettings settings;
    ScriptedPrompts prompts;
    std::unique_ptr<SiteFixture> site;
};

TEST_F(SiteDriverTest, IndexPagesWithAndWithoutStartPage)
{
    makeSite(30);
    SiteResult result = run();
    EXPECT_TRUE(result.ok);
    // Thirty pictures make three index pages, and with six thumbnails on the last page the first
    // two hold 24 between them.
    EXPECT_EQ(result.pageCount, 3);
    EXPECT_EQ(albumFiles(QStringLiteral("*.html")), QStringList({"index.html", "index2.html", "index3.html"}));
    EXPECT_EQ(QDir(album + QStringLiteral("images")).entryList({QStringLiteral("foto*.html")}, QDir::Files).size(), 30);
    EXPECT_EQ(QString::fromUtf8(readBytes(album + QStringLiteral("index3.html"))).count(QStringLiteral("class=\"tdThumb\"")), 6);
    EXPECT_EQ(prompts.progressTexts.value(0), QStringLiteral("Create all pages ... "));
    // The busy depth the prompts track is back at zero after the run.
    EXPECT_EQ(prompts.busyDepth, 0);
    EXPECT_EQ(albumFiles(QStringLiteral("*.gif")),
              QStringList({"first.gif", "firstdis.gif", "home.gif", "last.gif", "lastdis.gif", "next.gif", "previous.gif"}));

    // With the index no longer the first page, the own page comes first and the index pages move
    // on to index2.html through index4.html, one more page in all. The setting names the file in
    // capitals while the file on disk is lower case, and the listing still shows welcome.htm.
    site->set(keys::indexIsFirstPage, 0);
    writeBytes(album + QStringLiteral("welcome.htm"), "own page");
    site->set(keys::ownPageFile, album + QStringLiteral("WELCOME.HTM"));
    result = run();
    EXPECT_EQ(result.pageCount, 4);
    EXPECT_EQ(albumFiles(QStringLiteral("*.htm*")), QStringList({"index2.html", "index3.html", "index4.html", "welcome.htm"}));
    EXPECT_EQ(QString::fromUtf8(readBytes(album + QStringLiteral("index4.html"))).count(QStringLiteral("class=\"tdThumb\"")), 6);

    // Set back to "[none]", the own page is gone from the album folder after the run.
    site->set(keys::ownPageFile, QStringLiteral("[none]"));
    run();
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("welcome.htm")));
}

TEST_F(SiteDriverTest, CleanUpDeletesPagesAndOnlyThePicturesKelmoWrote)
{
    makeSite(2);
    // The user keeps an original and other files of every kind in the album folder.
    site->project.images[1].originalPath = album + QStringLiteral("keep.jpg");
    // The names cover many kinds of file, hidden ones and the project file among them; after each
    // run every one is checked for the same bytes.
    const QStringList users = {"keep.jpg",     "project.dps",  "project.bak", "notes.txt",   "cv.pdf",   "logo.psd",
                               "index.php",    "package.json", "script.js",   "notes.bak",   ".bashrc",  ".profile",
                               ".hidden.html", "photo.jpeg",   "scan.PNG",    "drawing.bmp", "anim.gif", "picture.jfif"};
    for (const QString &name : users)
        writeBytes(album + name, "the user's " + name.toUtf8());
    // Removed by the run: a page with an upper-case extension, and a photo page for a tenth
    // picture in a two-picture album.
    writeBytes(album + QStringLiteral("page.HTM"), "stray page");
    writeBytes(album + QStringLiteral("images/foto9.html"), "stale page");
    EXPECT_TRUE(run().ok);
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("page.HTM"))) << "a stray page still goes";
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("images/foto9.html")));
    for (const QString &name : users)
        EXPECT_EQ(readBytes(album + name), "the user's " + name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("next.gif")));

    // The buttons of another set replace those Kelmo copied; one the user changed since stays.
    writeBytes(album + QStringLiteral("first.gif"), "the user's own button");
    site->set(keys::navigationButtonSet, 2);
    EXPECT_TRUE(run().ok);
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("next.gif")));
    EXPECT_EQ(readBytes(album + QStringLiteral("first.gif")), QByteArray("the user's own button"));
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("next2.gif")));
    for (const QString &name : users)
        EXPECT_EQ(readBytes(album + name), "the user's " + name.toUtf8()) << name.toStdString();
    // The record is hidden, so listings and uploads that skip hidden files pass it by.
    EXPECT_TRUE(QFileInfo::exists(album + WrittenFiles::kFileName));

    // An album folder that is the data folder is never cleaned.
    const CleanupGuard guard(site->project, dataFolder);
    // A page placed in the data folder must survive a PageFolder opened on that folder by a path
    // with ".." in it. An empty folder path counts as spared too.
    writeBytes(dataFolder + QStringLiteral("page.html"), "data");
    EXPECT_TRUE(guard.sparesFolder(dataFolder));
    EXPECT_TRUE(guard.sparesFolder(QString()));
    {
        // The PageFolder lives only inside this block, so whatever it does when made or at the
        // block's end must leave page.html in place.
        const PageFolder pages(path(QStringLiteral("data/../data")), guard, {});
    }
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("page.html")));
    // The project names keep.jpg as an original, so a name that differs only in case is spared as
    // well; a picture the project does not name is not spared.
    EXPECT_TRUE(guard.sparesFile(album + QStringLiteral("KEEP.jpg")));
    EXPECT_FALSE(guard.sparesFile(album + QStringLiteral("old.jpg")));
}

TEST_F(SiteDriverTest, BackgroundImagesMustBePicturesAndStayWhereTheyAre)
{
    makeSite(2);
    // A file that is no picture, whatever its name says, is not copied into the web folder.
    writeBytes(path(QStringLiteral("secret.png")), "root:x:0:0:root:/root:/bin/bash");
    // A background kept in the album folder is the file the run copies from.
    const QByteArray gif = readBytes(dataFolder + QStringLiteral("home1.gif"));
    writeBytes(album + QStringLiteral("bg.gif"), gif);
    site->set(keys::indexUseBackgroundImage, 1);
    site->set(keys::indexBackgroundImage, path(QStringLiteral("secret.png")));
    site->set(keys::photoUseBackgroundImage, 1);
    site->set(keys::photoBackgroundImage, album + QStringLiteral("bg.gif"));
    const SiteResult result = run();
    // Exactly one copy fails, the text file named secret.png, and the message gives its path and
    // the reason.
    EXPECT_EQ(result.failedCopies, 1);
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("secret.png")));
    EXPECT_TRUE(prompts.texts().join(u'\n').contains(QStringLiteral("background image not copied: ") +
                                                     path(QStringLiteral("secret.png")) +
                                                     QStringLiteral(": not a picture Kelmo can read")));
    // The background already in the album folder keeps its bytes through the run.
    EXPECT_EQ(readBytes(album + QStringLiteral("bg.gif")), gif);

    // Turned off, the background in the album folder is still not Kelmo's to delete.
    site->set(keys::photoUseBackgroundImage, 0);
    site->set(keys::indexUseBackgroundImage, 0);
    // With both backgrounds off, no copy fails and bg.gif stays.
    EXPECT_EQ(run().failedCopies, 0);
    EXPECT_EQ(readBytes(album + QStringLiteral("bg.gif")), gif);
}

TEST_F(SiteDriverTest, RunsAreRepeatableAndHtmlOnlyLeavesTheStylesheet)
{
    makeSite(5);
    // An empty character set is filled in by the run: afterwards the settings hold "UTF-8".
    settings.charSet = QString();
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(settings.charSet, QStringLiteral("UTF-8"));
    const QByteArray index = readBytes(album + QStringLiteral("index.html"));
    const QByteArray photo = readBytes(album + QStringLiteral("images/foto2.html"));
    const QByteArray css = readBytes(album + QStringLiteral("maincss.css"));
    // Pages and stylesheet are written with CRLF line endings.
    EXPECT_TRUE(index.contains("charset=UTF-8\">\r\n"));
    EXPECT_TRUE(index.endsWith("</html>\r\n"));
    EXPECT_TRUE(css.endsWith("}\r\n"));
    // A second run with nothing changed yields the same bytes in all three files.
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(readBytes(album + QStringLiteral("index.html")), index);
    EXPECT_EQ(readBytes(album + QStringLiteral("images/foto2.html")), photo);
    EXPECT_EQ(readBytes(album + QStringLiteral("maincss.css")), css);

    // An htmlOnly run leaves the changed stylesheet as it is. Its lastPage holds lines equal to
    // the start of index.html from the earlier full run, split at CRLF.
    writeBytes(album + QStringLiteral("maincss.css"), "mine");
    const SiteResult htmlOnly = run({.htmlOnly = true});
    EXPECT_TRUE(htmlOnly.ok);
    EXPECT_EQ(readBytes(album + QStringLiteral("maincss.css")), QByteArray("mine"));
    EXPECT_EQ(htmlOnly.lastPage, QString::fromUtf8(index).split(QStringLiteral("\r\n")).mid(0, htmlOnly.lastPage.size()));

    // While a project is loading, the run refuses and shows nothing: prompts.shown is still empty
    // at the end of the test.
    EXPECT_FALSE(run({.busyLoading = true}).ok);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Pages written again with the same bytes stay as they are; the others are replaced, also when the
// photo pages share the album folder with the index pages.
TEST_F(SiteDriverTest, PagesThatComeOutTheSameStay)
{
    // Both layouts run in one test, so each pass replaces the site, and the album is emptied and
    // its folders made again at the end of the pass.
    for (const bool oneFolder : {false, true}) {
        SCOPED_TRACE(oneFolder ? "one folder" : "two folders");
        makeSite(3);
        const QString photos = oneFolder ? album : album + QStringLiteral("images/");
        site->set(keys::imagesFolder, photos);
        ASSERT_TRUE(run().ok);
        const QStringList pages = {album + QStringLiteral("index.html"), photos + QStringLiteral("foto0.html"),
                                   photos + QStringLiteral("foto2.html")};
        QList<QByteArray> made;
        for (const QString &page : pages)
            made << readBytes(page);
        // The first page becomes a link to a user's file of the same bytes, the last one is edited.
        writeBytes(path(QStringLiteral("users.html")), made[0]);
        QFile::remove(pages[0]);
        ASSERT_TRUE(QFile::link(path(QStringLiteral("users.html")), pages[0]));
        writeBytes(pages[2], "edited");
        const QDateTime before = QFileInfo(pages[1]).lastModified();
        // A short pause, so a page written again would show a later modification time than the one
        // recorded.
        QThread::msleep(20);

        ASSERT_TRUE(run().ok);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // After the run all three pages hold the bytes of the first run and none is a link.
            // The link has become a page of its own, the edited page is rewritten, and users.html
            // behind the link keeps its bytes.
            EXPECT_EQ(readBytes(pages[i]), made[i]) << pages[i].toStdString();
            EXPECT_FALSE(QFileInfo(pages[i]).isSymLink()) << pages[i].toStdString();
        }
        // The untouched photo page keeps its modification time, so it was not written again.
        EXPECT_EQ(QFileInfo(pages[1]).lastModified(), before);
        EXPECT_EQ(readBytes(path(QStringLiteral("users.html"))), made[0]);
        // SetUp runs once per test, so the loop rebuilds the album folders itself.
        QDir(album).removeRecursively();
        for (const char *folder : {"album/thumbs", "album/images"})
            QDir().mkpath(path(QLatin1String(folder)));
    }
}

TEST_F(SiteDriverTest, NoProjectEmptyProjectAndStylesheetOnly)
{
    makeSite(0);
    // A project path of "[none]" stands for no project: the run stops with one message and writes
    // nothing.
    site->project.state.set(QStringLiteral("[none]"), false);
    EXPECT_FALSE(run().ok);
    EXPECT_EQ(prompts.texts(), QStringList({"Load a project or save your new project"}));
    EXPECT_TRUE(albumFiles().isEmpty());

    site->project.state.set(album + QStringLiteral("project.dps"), false);
    // A saved project with no pictures and the index not first counts one page and writes no HTML,
    // but it does write the stylesheet.
    site->set(keys::indexIsFirstPage, 0);
    const SiteResult empty = run();
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.pageCount, 1);
    EXPECT_TRUE(albumFiles(QStringLiteral("*.html")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("maincss.css")));

    // Without the album folder, even the stylesheet alone cannot be written.
    QDir(album).removeRecursively();
    SiteRun cssOnly(site->project, site->thumbnails, settings, dataFolder, prompts);
    EXPECT_FALSE(CreateStylesheet(cssOnly).ok);
    EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("Cannot write the stylesheet")));
}

TEST_F(SiteDriverTest, FailuresStopOrAreReportedOnce)
{
    makeSite(3);
    // A missing cell background stops the run after the stylesheet is written and before any index
    // page.
    site->set(keys::cellUseBackgroundImage, 1);
    site->set(keys::cellBackgroundImage, path(QStringLiteral("gone.png")));
    EXPECT_FALSE(run().ok);
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("maincss.css")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("index.html")));
    EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("gone.png")));

    site->set(keys::cellUseBackgroundImage, 0);
    // Without the images folder every photo page fails. The run still writes the index and reports
    // the failures in one message with their count.
    QDir(album + QStringLiteral("images")).removeRecursively();
    const SiteResult result = run();
    EXPECT_EQ(result.failedPhotoPages, 3);
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("index.html")));
    EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("Photo pages not written: 3.")));

    site->set(keys::indexFileName, QStringLiteral("index"));
    EXPECT_FALSE(run().ok);
    EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("The index page name needs an extension")));
}

TEST_F(SiteDriverTest, EveryLocalLinkResolves)
{
    // Each config sets several keys in one statement, joined by the comma operator. apply runs
    // after the common settings, so it can override them.
    struct Config {
        const char *name;
        void (*apply)(SiteFixture &);
    };
    const Config configs[] = {
        {"text bars",
         [](SiteFixture &s) {
             s.set(keys::pageNavigation, PageNavigation::Text), s.set(keys::pageNavigationPlace, VerticalPlace::Both);
         }},
        {"button bars",
         [](SiteFixture &s) {
             s.set(keys::pageNavigation, PageNavigation::Buttons), s.set(keys::pageNavigationPlace, VerticalPlace::Both);
         }},
        {"both bars, set 2",
         [](SiteFixture &s) {
             s.set(keys::pageNavigation, PageNavigation::Both), s.set(keys::pageNavigationPlace, VerticalPlace::Both),
                 s.set(keys::navigationButtonSet, 2);
         }},
        {"strip below, text",
         [](SiteFixture &s) {
             s.set(keys::thumbnailStripPlace, StripPlace::Bottom), s.set(keys::navigationButtons, 0),
                 s.set(keys::navigationPlace, VerticalPlace::Both);
         }},
        {"framed", [](SiteFixture &s) { s.set(keys::framedAlbum, 1), s.set(keys::menuNavigation, 1); }},
        {"backgrounds",
         [](SiteFixture &s) {
             s.set(keys::indexUseBackgroundImage, 1), s.set(keys::photoUseBackgroundImage, 1),
                 s.set(keys::indexBackgroundRepeat, BackgroundRepeat::Both);
         }},
    };
    // Names that are markup, URL syntax, entities or non-ASCII; their short descriptions hold them.
    const QStringList hostileNames = {
        QStringLiteral("sea view.jpg"),
        QStringLiteral("\u00E9t\u00E9 #1.jpg"),
        QStringLiteral("\"><img src=x onerror=alert(1)>.jpg"),
        QStringLiteral("#1 first.jpg"),
        QStringLiteral("what?.jpg"),
        QStringLiteral("100% sure.jpg"),
        QStringLiteral("a&amp;b.jpg"),
        QStringLiteral("javascript:alert(1).jpg"),
        QStringLiteral("caf\u00E9 cr\u00E8me.jpg"),
    };
    // Every config runs with URL encoding on and off, each time in a freshly emptied album with 14
    // pictures: the nine hostile names plus pic0.jpg to pic4.jpg.
    for (const Config &config : configs) {
        for (const bool urlEncode : {true, false}) {
            QDir(album).removeRecursively();
            for (const char *folder : {"album/thumbs", "album/images"})
                QDir().mkpath(path(QLatin1String(folder)));
            SiteFixture &s = makeSite(14, hostileNames);
            s.set(keys::thumbnailStrip, 1);
            s.set(keys::addNavigation, 1);
            // Background files are set for every config; the backgrounds config turns them on.
            s.set(keys::indexBackgroundImage, dataFolder + QStringLiteral("home1.gif"));
            s.set(keys::photoBackgroundImage, dataFolder + QStringLiteral("next2.gif"));
            config.apply(s);
            // settings belongs to the test, so the last value set here carries into the runs after
            // the loop.
            settings.urlEncode = urlEncode;
            EXPECT_TRUE(run().ok) << config.name;
            EXPECT_EQ(unresolvedLinks(), QStringList()) << config.name << " url encoding " << urlEncode;
            EXPECT_EQ(ForeignMarkup(album), QStringList()) << config.name << " url encoding " << urlEncode;
        }
    }

    // The check itself sees a missing file.
    QFile::remove(album + QStringLiteral("thumbs/th_what?.jpg"));
    // "what?.jpg" is the fifth name, so its page is foto4.html, and the link names its thumbnail
    // with "?" encoded as "%3F".
    EXPECT_TRUE(unresolvedLinks().contains(QStringLiteral("foto4.html -> ../thumbs/th_what%3F.jpg")));

    // Without "is first page" only the link to the own start page is left open.
    makeSite(14).set(keys::indexIsFirstPage, 0);
    EXPECT_TRUE(run().ok);
    // Every link left open points to index.html, either at the album level or one folder up.
    for (const QString &open : unresolvedLinks())
        EXPECT_TRUE(open.endsWith(QStringLiteral(" -> index.html")) || open.endsWith(QStringLiteral(" -> ../index.html")))
            << open.toStdString();
}

TEST_F(SiteDriverTest, LinkAndMarkupChecksReadPagesAsABrowserDoes)
{
    // Targets for the links below: names with a space and "&", a file named "what", and one in a
    // subfolder.
    for (const char *file : {"a b.html", "a&b.html", "what", "x/y.jpg"})
        writeBytes(album + QLatin1String(file), "x");
    // Each link is read as a browser reads it. "%20" decodes and "#top" is dropped, "&amp;" in a
    // single-quoted value is "&", the unquoted "what?.jpg" names the file "what" plus a query, and
    // a backslash separates folders. "what%3F.jpg" asks for "what?.jpg", which does not exist, and
    // the javascript: link names no file; those two are reported. The escaped tag in alt is text,
    // not markup.
    writeBytes(album + QStringLiteral("page.html"),
               "<a href=\"a%20b.html#top\">1</a><a href='a&amp;b.html'>2</a>"
               "<img src=what?.jpg alt=\"&lt;img src=x onerror=y&gt;\"><img src=\"x\\y.jpg\">"
               "<a href=\"what%3F.jpg\">3</a><a href=\"javascript:alert(1)\">4</a>");
    EXPECT_EQ(unresolvedLinks(), QStringList({"page.html -> what%3F.jpg", "page.html -> javascript:alert(1)"}));
    EXPECT_EQ(ForeignMarkup(album), QStringList());

    // An attribute value that closes early lets an event handler, a script and a bare "<" into the
    // page; each is reported once, under the page's file name.
    writeBytes(album + QStringLiteral("images/foto0.html"),
               "<td title=\"\"><img src=x onerror=alert(1)>\"><script>x</script> 1 < 2</td>");
    EXPECT_EQ(ForeignMarkup(album),
              QStringList({"foto0.html: onerror on <img>", "foto0.html: <script>", "foto0.html: a \"<\" that opens no tag"}));
}

// The viewer's files are Kelmo's like the buttons: written with the pages, recorded, gone when the
// viewer is turned off, and never written over a file of the user's.
TEST_F(SiteDriverTest, ViewerFilesComeAndGoWithTheViewer)
{
    const QStringList viewerFiles = {"kelmo-album.js", "kelmo-viewer.css", "kelmo-viewer.js", "photoswipe.css",
                                     "photoswipe.umd.min.js"};
    // Lists the .js and .css files in the album folder except the stylesheet, sorted so the
    // comparison does not depend on listing order.
    const auto present = [&] {
        QStringList names = albumFiles(QStringLiteral("*.js")) + albumFiles(QStringLiteral("*.css"));
        names.removeOne(QStringLiteral("maincss.css"));
        names.sort();
        return names;
    };
    makeSite(14);
    site->set(keys::photoViewer, 1);
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(present(), viewerFiles);
    // The record in the album folder marks each viewer file as a site image.
    const WrittenFiles record(album);
    for (const QString &name : viewerFiles)
        EXPECT_TRUE(record.wrote(name, WrittenKind::SiteImage)) << name.toStdString();
    // Each written file holds the bytes ViewerFile returns for its name.
    for (const char *name : kViewerFiles)
        EXPECT_EQ(readBytes(album + QLatin1String(name)), ViewerFile(QLatin1String(name))) << name;
    // The two library files keep their banner and licence text.
    for (const char *name : {"photoswipe.umd.min.js", "photoswipe.css"}) {
        const QByteArray library = readBytes(album + QLatin1String(name));
        EXPECT_TRUE(library.startsWith("/*! PhotoSwipe ")) << name;
        EXPECT_TRUE(library.contains("Permission is hereby granted, free of charge")) << name;
    }
    // The photo pages' list is the one the index pages carry, and every path in it names a file.
    const QByteArray list = readBytes(album + QStringLiteral("kelmo-album.js"));
    for (const char *page : {"index.html", "index2.html"})
        EXPECT_TRUE(readBytes(album + QLatin1String(page)).contains("<script>" + list.trimmed() + "</script>")) << page;
    // The list file is a script assignment: the prefix, a JSON object, then ";\r\n". chopped(3)
    // removes those three bytes before parsing, and the items hold one entry per picture, 14 here.
    const QByteArray prefix = "window.kelmoAlbum = ";
    ASSERT_TRUE(list.startsWith(prefix) && list.endsWith(";\r\n"));
    const QJsonArray items =
        QJsonDocument::fromJson(list.mid(prefix.size()).chopped(3)).object().value(QStringLiteral("items")).toArray();
    EXPECT_EQ(items.size(), 14);
    for (const QJsonValue item : items) {
        for (const char *path : {"src", "thumb", "page"}) {
            // Paths in the list are percent-encoded and relative to the album folder, so each one
            // is decoded before it is looked up.
            const QString link = QUrl::fromPercentEncoding(item.toObject().value(QLatin1String(path)).toString().toUtf8());
            EXPECT_TRUE(QFileInfo::exists(album + link)) << link.toStdString();
        }
    }
    EXPECT_EQ(unresolvedLinks(), QStringList());
    EXPECT_EQ(ForeignMarkup(album), QStringList());

    // Unchanged bytes are not written again.
    const QString ownScript = album + QStringLiteral("kelmo-viewer.js");
    // The script's modification time is set three days back. If it is the same after the run, the
    // unchanged file was not written again.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile file(ownScript);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(QFileInfo(ownScript).lastModified(), old);

    // Turned off, every one goes; a file of the user's of the same name stays, also when it is on.
    site->set(keys::photoViewer, 0);
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(present(), QStringList());
    writeBytes(ownScript, "the user's script");
    site->set(keys::photoViewer, 1);
    // With a user's file in place of kelmo-viewer.js, turning the viewer on counts one failed copy
    // and names the file in the last message, while the other four files are written.
    const SiteResult refused = run();
    EXPECT_EQ(refused.failedCopies, 1);
    EXPECT_EQ(readBytes(ownScript), QByteArray("the user's script"));
    EXPECT_TRUE(prompts.texts().last().contains(NotOursMessage(ownScript))) << prompts.texts().last().toStdString();
    EXPECT_EQ(present(), viewerFiles);
    site->set(keys::photoViewer, 0);
    EXPECT_TRUE(run().ok);
    // Turned off again, the other four files go and the user's script stays.
    EXPECT_EQ(present(), QStringList({"kelmo-viewer.js"}));

    // A framed album has no viewer.
    QFile::remove(ownScript);
    site->set(keys::photoViewer, 1);
    site->set(keys::framedAlbum, 1);
    EXPECT_TRUE(run().ok);
    EXPECT_EQ(present(), QStringList());
}
