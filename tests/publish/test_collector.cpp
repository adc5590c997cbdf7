#include "core/IniFile.h"
#include "publish/CollectFile.h"
#include "publish/CollectorPage.h"
#include "site/PagePieces.h"

#include "CollectedProject.h"
#include "TestSupport.h"

#include <QDir>

using namespace kelmo;

namespace {

CollectorSiteValues siteValues(int columns)
{
    CollectorSiteValues values;
    values.columns = columns;
    values.copyrightOnAllPages = false;
    return values;
}

// Matches keep page order, so index 0 is the first matching line. The list is empty when no line
// starts with the prefix.
QStringList linesWith(const QStringList &page, const QString &start)
{
    QStringList found;
    for (const QString &line : page) {
        if (line.startsWith(start))
            found << line;
    }
    return found;
}

}

// The fixture adds nothing. Tests use TempDirTest's path() and byte helpers to stay inside a
// temporary folder.
class CollectorTest : public TempDirTest { };

TEST_F(CollectorTest, ACollectFileWithThreeAlbumsReadsBackAsWritten)
{
    Collection collection;
    collection.pageName = QStringLiteral("albums.html");
    // The title mixes a non-ASCII letter with an ampersand, and the round trip below must keep
    // both exactly.
    collection.title = QStringLiteral("Z\u00fcrich & more");
    collection.folderLabel = QStringLiteral("/srv/www/col");
    collection.titleLook = 1;
    collection.pageLook = 1;
    // Album lines are stored as quoted, comma-separated fields, as the raw text in the next test
    // shows. The second album puts quotes and a comma in its name and a comma in its path to test
    // that quoting. The third name is non-Latin.
    collection.albums = {
        {QStringLiteral("Rome"), QStringLiteral("/srv/www/rome/"), QStringLiteral("rome.dps"), QStringLiteral("index.html")},
        {QStringLiteral("Say \"cheese\", please"), QStringLiteral("/srv/www/a,b"), QStringLiteral("cheese.dps"),
         QStringLiteral("start.htm")},
        {QStringLiteral("\u6771\u4eac"), QStringLiteral("/srv/www/tokyo"), QStringLiteral("tokyo.dps"),
         QStringLiteral("index.html")}};
    const QString file = path(QStringLiteral("set.col"));
    const FileResult written = WriteCollectFile(file, collection);
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    // The file must begin with the UTF-16 little-endian byte order mark.
    EXPECT_TRUE(readBytes(file).startsWith("\xff\xfe")) << "a Unicode INI file";

    const std::optional<Collection> read = ReadCollectFile(file);
    ASSERT_TRUE(read);
    // Equality covers every field of the collection, including each album in order.
    EXPECT_EQ(*read, collection);

    // Saving again with fewer albums leaves no stale album line behind.
    collection.albums.resize(1);
    ASSERT_TRUE(WriteCollectFile(file, collection).ok());
    EXPECT_EQ(ReadCollectFile(file)->albums.size(), 1u);
    // Writing one album after three must drop the old F1 and F2 keys from ColItems, not just lower
    // Count. Without that, a later read could pick up stale albums.
    EXPECT_FALSE(Utf16IniFile(file).hasKey(QStringLiteral("ColItems"), QStringLiteral("F1")));
}

TEST_F(CollectorTest, TheMarkerIdentifiesACollectFile)
{
    struct Case {
        const char *text;
        bool accepted;
    };
    // Only the first text has an Options section whose test key holds the accepted marker. The
    // second has no Options at all, and the third has another value. The accepted file lacks
    // page-name and title keys, so the reader's defaults mainpage.html and Title appear. Its F1
    // line has two fields instead of four.
    const Case cases[] = {
        {"[Options]\r\ntest=QVD\r\n[ColItems]\r\nCount=2\r\nF0=\"a\",\"p\",\"a.dps\",\"i\"\r\nF1=\"broken\",\"p\"\r\n", true},
        {"[ColItems]\r\nCount=0\r\n", false},
        {"[Options]\r\ntest=abc\r\n", false},
    };
    for (const Case &c : cases) {
        const QString file = path(QStringLiteral("case.col"));
        // Each case overwrites the same file with its text encoded as UTF-16LE.
        writeBytes(file, utf16le(QString::fromUtf8(c.text)));
        const std::optional<Collection> read = ReadCollectFile(file);
        EXPECT_EQ(bool(read), c.accepted) << c.text;
        if (read) {
            EXPECT_EQ(read->pageName, QStringLiteral("mainpage.html"));
            EXPECT_EQ(read->title, QStringLiteral("Title"));
            ASSERT_EQ(read->albums.size(), 1u) << "the line that does not split into four fields is skipped";
        }
    }
    // Neither is a file that holds something else replaced by a save.
    const QString other = path(QStringLiteral("notes.txt"));
    writeBytes(other, "my notes");
    // Saving an empty Collection over a file that is not a collect file must fail, name the file
    // in its error, and leave its bytes untouched.
    const FileResult refused = WriteCollectFile(other, Collection());
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(other));
    EXPECT_EQ(readBytes(other), QByteArray("my notes"));
}

// A count far above the lines the file holds reads the lines there are, as many as the section's keys.
TEST_F(CollectorTest, AHugeCountReadsOnlyTheLinesPresent)
{
    const QString file = path(QStringLiteral("huge.col"));
    // Count is 2147483647, the largest 32-bit int, while only F0 and F1 exist. The reader must
    // return just those two albums.
    writeBytes(file,
               utf16le(QStringLiteral("[Options]\r\ntest=qvd\r\n[ColItems]\r\nCount=2147483647\r\n"
                                      "F0=\"a\",\"p\",\"a.dps\",\"i\"\r\nF1=\"b\",\"p\",\"b.dps\",\"i\"\r\n")));
    const std::optional<Collection> read = ReadCollectFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->albums.size(), 2u);
}

TEST_F(CollectorTest, AlbumsAreAddedOnceMovedByDropAndCheckedForDrives)
{
    const QString data = path(QStringLiteral("data/"));
    // This project has a name, a web path, a first photo and start.htm as its first page.
    writeProject(path(QStringLiteral("a.dps")), QStringLiteral("Alps"), QStringLiteral("/www/alps/"), QStringLiteral("/p/1.jpg"),
                 QStringLiteral("start.htm"));
    // The album keeps only the project's file name, a.dps, not the full path.
    EXPECT_EQ(AlbumOfProject(path(QStringLiteral("a.dps")), data),
              (CollectedAlbum{QStringLiteral("Alps"), QStringLiteral("/www/alps/"), QStringLiteral("a.dps"),
                              QStringLiteral("start.htm")}));
    Collection collection;
    EXPECT_TRUE(collection.add(AlbumOfProject(path(QStringLiteral("a.dps")), data)));
    EXPECT_FALSE(collection.add(AlbumOfProject(path(QStringLiteral("a.dps")), data))) << "the same project twice";
    // A missing project still gives an album, so add accepts it once.
    EXPECT_TRUE(collection.add(AlbumOfProject(path(QStringLiteral("missing1.dps")), data)));
    // The second missing project differs only in file name. It shares the no-title name and the
    // data-folder path with the first, so add refuses it.
    EXPECT_FALSE(collection.add(AlbumOfProject(path(QStringLiteral("missing2.dps")), data)))
        << "two untitled projects are both \"no-title\"";
    ASSERT_EQ(collection.albums.size(), 2u);
    // An unreadable project takes the name no-title, the data folder as its path and index.html as
    // its first page.
    EXPECT_EQ(collection.albums[1],
              (CollectedAlbum{QStringLiteral("no-title"), data, QStringLiteral("missing1.dps"), QStringLiteral("index.html")}));
    // This third album has a drive in its path, for the firstAlbumWithDrive checks at the end.
    // add's result is not checked here.
    collection.add({QStringLiteral("C"), QStringLiteral("C:\\www\\c"), QString(), QString()});

    // The albums are [Alps, no-title, C]. Moving row 2 above row 0 gives [C, Alps, no-title].
    collection.moveAbove(2, 0);
    EXPECT_EQ(collection.albums[0].name, QStringLiteral("C"));
    collection.moveAbove(0, 0);
    // With three albums, row 3 lies past the end, so this move is ignored just like the move onto
    // itself.
    collection.moveAbove(0, 3);
    EXPECT_EQ(collection.albums[0].name, QStringLiteral("C")) << "dropping on itself or on no row changes nothing";
    // Moving row 0 down above row 2 takes C out first, which gives [Alps, C, no-title].
    collection.moveAbove(0, 2);
    EXPECT_EQ(collection.albums[1].name, QStringLiteral("C")) << "moved down, it stands above the row dropped on";

    // The result is the index of the first album with a drive in its path, here C at 1. It is -1
    // once the drive part is removed.
    EXPECT_EQ(collection.firstAlbumWithDrive(), 1);
    collection.albums[1].path = QStringLiteral("\\www\\c");
    EXPECT_EQ(collection.firstAlbumWithDrive(), -1);
}

TEST_F(CollectorTest, ThePageLinksEveryAlbumFromTheWebRoot)
{
    const QString projects = path(QStringLiteral("projects/"));
    QDir().mkpath(projects);
    Collection collection;
    collection.title = QStringLiteral("Trips \u00e9t\u00e9");
    collection.folderLabel = QStringLiteral("/srv/www/col");
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("a%1.dps").arg(i);
        // Each project's first photo is a PNG, yet cell 0 expects thumbs/tn_p0.jpg. The thumbnail
        // is the photo's base name with a tn_ prefix and the .jpg extension. The albums carry no
        // first page of their own, so the page in each link comes from the project file.
        writeProject(projects + name, QString(), QString(), QStringLiteral("/photos/p%1.png").arg(i));
        collection.albums.push_back(
            {QStringLiteral("Tom & Jerry %1").arg(i), QStringLiteral("/srv/www/a b/x%1/").arg(i), name, QString()});
    }
    // An album without its first page name links to its folder.
    writeProject(projects + QStringLiteral("a4.dps"), QString(), QString(), QStringLiteral("/photos/p4.png"), QString());
    // An album of JPEG 2000 thumbnails names them with their own extension.
    Utf16IniFile jpeg2000(projects + QStringLiteral("a1.dps"));
    // The l2000 key set to 1 turns album a1's thumbnail extension into .jp2, which cells[1]
    // checks.
    jpeg2000.writeString(QStringLiteral("Options"), QStringLiteral("l2000"), QStringLiteral("1"));
    ASSERT_TRUE(jpeg2000.store().ok());

    const QStringList page = CollectorPageLines(collection, siteValues(3), projects);
    // Five albums in three columns make ceil(5/3) = 2 rows. The test expects two lines starting
    // with <tr> per row, one for the thumbnail cells and one for the name cells.
    EXPECT_EQ(linesWith(page, QStringLiteral("<tr>")).size(), 4u) << "five albums in three columns: two rows";
    const QStringList cells = linesWith(page, QStringLiteral("<td class=\"tdThumb\">"));
    ASSERT_EQ(cells.size(), 5u);
    // The folder /srv/www/col counts 4 parts, so links climb three ../ to the root and then follow
    // the album path. The blank in "a b" becomes %20.
    EXPECT_EQ(cells[0],
              QStringLiteral("<td class=\"tdThumb\"><a href=\"../../../srv/www/a%20b/x0/index.html\">"
                             "<img src=\"../../../srv/www/a%20b/x0/thumbs/tn_p0.jpg\" border=\"0\"></a></td>"));
    EXPECT_TRUE(cells[4].contains(QStringLiteral("href=\"../../../srv/www/a%20b/x4/\""))) << cells[4].toStdString();
    EXPECT_TRUE(cells[1].contains(QStringLiteral("/thumbs/tn_p1.jp2\""))) << cells[1].toStdString();
    const QStringList names = linesWith(page, QStringLiteral("<td class=\"shortTP\">"));
    ASSERT_EQ(names.size(), 5u);
    // The & in the album name is written as &amp;.
    EXPECT_EQ(names[3], QStringLiteral("<td class=\"shortTP\">Tom &amp; Jerry 3</td>"));
    // The stylesheet sits one folder above the page: 4 parts give one ../ (see the next test's
    // table).
    EXPECT_TRUE(page.contains(QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"../maincss.css\">")));
    // Non-ASCII letters in the title become numeric entities: é is &#233;.
    EXPECT_TRUE(page.contains(QStringLiteral("<div class=\"titleTP\">Trips &#233;t&#233;</div>")));
    // With pageLook left at its default, the body takes the bodyTP class. The next test sets
    // pageLook to 1 and expects bodyPP instead.
    EXPECT_TRUE(page.contains(QStringLiteral("<body class=\"bodyTP\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("<!-- begin copyright -->")));
    EXPECT_EQ(page.last(), QStringLiteral("</body></html>"));
}

TEST_F(CollectorTest, FolderDepthAndSettingsShapeTheHeadAndLinks)
{
    // Each case pairs a folder label with its expected part count, the start of the album link and
    // the stylesheet path.
    struct Case {
        const char *label;
        int parts;
        const char *albumLink;
        const char *stylesheet;
    };
    // The part count is the number of folder names plus one, and a trailing slash adds none. Links
    // climb parts-1 levels: "/srv/col/" gives 3 parts and ../../. The stylesheet climbs parts-3
    // levels and never fewer than none, so 5 parts give ../../maincss.css.
    const Case cases[] = {
        {"/col", 2, "<a href=\"../www/a/", "maincss.css"},
        {"/srv/col/", 3, "<a href=\"../../www/a/", "maincss.css"},
        {"/srv/www/col", 4, "<a href=\"../../../www/a/", "../maincss.css"},
        {"/a/b/c/col", 5, "<a href=\"../../../../www/a/", "../../maincss.css"},
    };
    for (const Case &c : cases) {
        Collection collection;
        collection.folderLabel = QString::fromUtf8(c.label);
        // An empty title must leave out the title div entirely.
        collection.title.clear();
        collection.pageLook = 1;
        collection.albums.push_back({QStringLiteral("A"), QStringLiteral("/www/a"), QStringLiteral("none.dps"), QString()});
        EXPECT_EQ(CollectorPathParts(collection.folderLabel), c.parts) << c.label;
        CollectorSiteValues values = siteValues(4);
        // With addCharSet off, the head gets no http-equiv meta line, but the Generator meta line
        // still appears exactly once.
        values.site.addCharSet = false;
        values.copyrightOnAllPages = true;
        values.copyright = QStringLiteral("<b>\u00a9 me</b>");
        // none.dps does not exist in the projects folder, yet the album still gets its thumbnail
        // cell.
        const QStringList page = CollectorPageLines(collection, values, path(QStringLiteral("projects")));
        // value(0) yields an empty string when no cell exists, so the startsWith check fails
        // instead of indexing out of range.
        const QString cell = linesWith(page, QStringLiteral("<td class=\"tdThumb\">")).value(0);
        EXPECT_TRUE(cell.startsWith(QStringLiteral("<td class=\"tdThumb\">") + QString::fromUtf8(c.albumLink)))
            << cell.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"") +
                                  QString::fromUtf8(c.stylesheet) + QStringLiteral("\">")))
            << c.label;
        EXPECT_TRUE(linesWith(page, QStringLiteral("<meta http-equiv")).isEmpty()) << "no charset line";
        EXPECT_EQ(linesWith(page, QStringLiteral("<meta name=\"Generator\"")).size(), 1u);
        EXPECT_TRUE(linesWith(page, QStringLiteral("<div class=\"title")).isEmpty()) << "no title, no title line";
        EXPECT_TRUE(page.contains(QStringLiteral("<body class=\"bodyPP\">")));
        EXPECT_TRUE(page.contains(QStringLiteral("<b>&#169; me</b>")));
    }
}

TEST_F(CollectorTest, ThePageReplacesOnlyItsOwnFile)
{
    const QString folder = path(QStringLiteral("col"));
    QDir().mkpath(folder);
    Collection collection;
    collection.folderLabel = folder;
    // Without a page name, the page path is the folder label plus /mainpage.html.
    const QString page = CollectorPagePath(collection);
    EXPECT_EQ(page, folder + QStringLiteral("/mainpage.html"));
    const FileResult written = WriteCollectorPage(collection, siteValues(4), path(QStringLiteral("p")));
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    // Page lines are written with CRLF endings, the last one included.
    EXPECT_TRUE(readBytes(page).endsWith("</body></html>\r\n"));
    EXPECT_TRUE(WriteCollectorPage(collection, siteValues(4), path(QStringLiteral("p"))).ok()) << "its own page is replaced";

    // Once the file holds content the writer did not produce, a write is refused with the path in
    // the error, and the content is kept.
    writeBytes(page, "<html>the user's own page</html>");
    const FileResult refused = WriteCollectorPage(collection, siteValues(4), path(QStringLiteral("p")));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(page));
    EXPECT_EQ(readBytes(page), QByteArray("<html>the user's own page</html>"));

    // A page name that climbs out of the folder is refused, and nothing is created next to the
    // temporary folder.
    collection.pageName = QStringLiteral("../escape.html");
    EXPECT_FALSE(WriteCollectorPage(collection, siteValues(4), path(QStringLiteral("p"))).ok());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape.html"))));
}

// A collector page is a plain, visible name ending in ".htm" or ".html"; it never replaces an
// album's page, nor a file of the user's.
TEST_F(CollectorTest, ThePageNameIsAPlainPageName)
{
    const QString folder = path(QStringLiteral("www"));
    QDir().mkpath(folder + QStringLiteral("/sub"));
    struct Case {
        const char *name;
        // The refusal text is a substring that the error must contain after the common prefix
        // checked below.
        const char *refusal; // null when the page is written
    };
    const Case cases[] = {
        {".bashrc", "a name that starts with \".\" is hidden"},
        {".hidden.html", "is hidden"},
        {"notes.txt", "a page's name ends in \".htm\" or \".html\""},
        {"mainpage", "ends in \".htm\""},
        {"../escape.html", "it must be a plain file name, without a folder"},
        {"sub/page.html", "without a folder"},
        {"sub\\page.html", "without a folder"},
        {"line\nbreak.html", "without a folder"},
        {"", "without a folder"},
        {"ALBUMS.HTM", nullptr},
        {"my albums.html", nullptr},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        Collection collection;
        collection.folderLabel = folder;
        collection.pageName = name;
        const FileResult written = WriteCollectorPage(collection, siteValues(4), path(QStringLiteral("p")));
        if (c.refusal) {
            EXPECT_FALSE(written.ok());
            // Each refusal starts with the quoted name, followed by the reason.
            EXPECT_TRUE(written.error.contains(QStringLiteral("\"%1\" cannot be the collector page's name: ").arg(name)))
                << written.error.toStdString();
            EXPECT_TRUE(written.error.contains(QString::fromUtf8(c.refusal))) << written.error.toStdString();
        } else {
            EXPECT_TRUE(written.ok()) << written.error.toStdString();
        }
    }
    // Hidden files are listed too, so a written .bashrc or .hidden.html would show up. Only the
    // two accepted names may exist.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"ALBUMS.HTM", "my albums.html"}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape.html"))));

    // An album's page holds the same generator line, under its own title.
    const QByteArray albumPage = ("<html><head>\r\n" + GeneratorLine() + "\r\n<title>Rome</title>\r\n").toUtf8();
    writeBytes(folder + QStringLiteral("/index.html"), albumPage);
    Collection collection;
    collection.folderLabel = folder;
    collection.pageName = QStringLiteral("index.html");
    const FileResult refused = WriteCollectorPage(collection, siteValues(4), path(QStringLiteral("p")));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error,
              folder + QStringLiteral("/index.html is a page of an album, not a collector page; it is not replaced."));
    EXPECT_EQ(readBytes(folder + QStringLiteral("/index.html")), albumPage);
}
