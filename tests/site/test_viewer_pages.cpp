// The photo viewer on the pages: the album's list on every index page, the markers the viewer's
// script binds to, its stylesheets and scripts. With the viewer off the pages are the classic ones
// (the other page tests).
#include "SiteFixture.h"
#include "TestSupport.h"

#include "core/WrittenFiles.h"
#include "site/PagePieces.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kelmo;

namespace {

// The inline list must be a single line in exactly this form: this prefix, the JSON object, then
// kListEnd.
const QString kListStart = QStringLiteral("<script>window.kelmoAlbum = ");
const QString kListEnd = QStringLiteral(";</script>");

// The list an index page carries, parsed; empty when the page holds none or it is not JSON.
QJsonObject inlineList(const QStringList &page)
{
    // Exactly one line may contain the prefix, and that line must begin with the prefix and end
    // with kListEnd; any other case yields an empty object.
    const QStringList lines = page.filter(kListStart);
    if (lines.size() != 1 || !lines[0].startsWith(kListStart) || !lines[0].endsWith(kListEnd))
        return {};
    // The JSON lies between the two markers. The prefix has 28 characters and the suffix 10, so a
    // 40-character line holding "{}" gives mid(28, 2).
    const QString json = lines[0].mid(kListStart.size(), lines[0].size() - kListStart.size() - kListEnd.size());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Only records a failure, so a bad list still returns, with the empty object of an invalid
    // document.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << json.toStdString();
    return document.object();
}

// The text between start and the next "</div>" on the line that holds start.
QString divText(const QStringList &page, const QString &start)
{
    // Takes the first line containing start.
    const QString line = page.filter(start).value(0);
    const qsizetype from = line.indexOf(start) + start.size();
    return line.mid(from, line.indexOf(QStringLiteral("</div>"), from) - from);
}

// One index page holds two pictures (two columns, one row), on an unframed album with the viewer
// switched on.
struct ViewerSite : SiteFixture {
    explicit ViewerSite(int pictures, const QString &folder = QStringLiteral("/album/"))
        : SiteFixture(pictures, folder)
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::indexIsFirstPage, 1);
        set(keys::indexColumns, 2);
        set(keys::indexRows, 1);
        set(keys::framedAlbum, 0);
        set(keys::photoViewer, 1);
    }
    // Every call asks for three index pages; the second argument advances by two per page,
    // matching two pictures per page.
    QStringList indexPage(int page) const { return generator().indexPage(page, 2 * page, 3); }
};

}

// JsonString must turn any text into printable ASCII without "<", ">" or "&", so it can never
// close a script or open markup, and parsing must give the text back.
TEST(ViewerPages, JsonStringsHoldHostileTextsAndCannotEndTheirScript)
{
    const struct {
        QString text, decoded;
    } cases[] = {
        {QStringLiteral("</script><script>alert(1)</script>"), QStringLiteral("</script><script>alert(1)</script>")},
        {QStringLiteral("<!-- a & b -->"), QStringLiteral("<!-- a & b -->")},
        {QStringLiteral("say \"hi\" \\ C:\\x\\"), QStringLiteral("say \"hi\" \\ C:\\x\\")},
        {QStringLiteral("line\u2028sep\u2029para"), QStringLiteral("line\u2028sep\u2029para")},
        {QStringLiteral("tab\tnew\r\nnul") + QChar(0) + QChar(0x7F), QStringLiteral("tab\tnew\r\nnul") + QChar(0) + QChar(0x7F)},
        {QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80"), QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80")},
        // A lone surrogate has no place in JSON text: it becomes the replacement character.
        {QStringLiteral("high ") + QChar(0xD800) + QStringLiteral(" end"), QStringLiteral("high \uFFFD end")},
        {QChar(0xDC00) + QStringLiteral("low"), QStringLiteral("\uFFFDlow")},
        {QStringLiteral("pair reversed ") + QChar(0xDE00) + QChar(0xD83D), QStringLiteral("pair reversed \uFFFD\uFFFD")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        const QString json = JsonString(c.text);
        // Each UTF-16 unit of the output is checked, so a non-ASCII character can only appear as
        // an escape.
        for (const QChar unit : json)
            EXPECT_TRUE(unit.unicode() >= 0x20 && unit.unicode() < 0x7F && unit != u'<' && unit != u'>' && unit != u'&')
                << json.toStdString();
        QJsonParseError error;
        // Wrapped in brackets because QJsonDocument parses only an array or an object at the top
        // level.
        const QJsonDocument document = QJsonDocument::fromJson((u'[' + json + u']').toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        EXPECT_EQ(document.array().at(0).toString(), c.decoded) << json.toStdString();
    }
}

// The captions and long texts are those the pages show, however hostile the author's text.
TEST(ViewerPages, EveryIndexPageListsTheWholeAlbumInOrder)
{
    // Hostile short and long texts, one pair per picture, in the order the pictures are added.
    const struct {
        QString shortText, longText;
    } descriptions[] = {
        {QStringLiteral("</script><script>alert(1)</script>"), QStringLiteral("x</script>")},
        {QStringLiteral("say \"hi\" \\ back"), QStringLiteral("<b>bold</b> & more<br>line")},
        {QStringLiteral("line\u2028sep\u2029para"), QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80")},
        {QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" high"), QString()},
        // Only the file name: hidden under the switch.
        {QStringLiteral("my pic&lt;1"), QString()},
    };
    ViewerSite site(0);
    int picture = 0;
    for (const auto &d : descriptions) {
        // The fifth file is named after its own short text, so hideFileNameCaptions treats that
        // caption as a bare file name.
        const QString name = picture == 4 ? QStringLiteral("my pic&lt;1.jpg") : QStringLiteral("pic%1.jpg").arg(picture);
        site.addPicture(name, d.shortText, QSize(120, 90), d.longText);
        ++picture;
    }
    site.set(keys::viewerWraps, 1);
    site.set(keys::slideshowSeconds, 7);
    site.set(keys::hideFileNameCaptions, 1);
    site.set(keys::addLongDescriptions, 1);
    site.set(keys::exifInsteadOfLongDescription, 0);
    site.set(keys::photoAddTitle, 1);
    site.set(keys::photoTitleWithNumber, 0);

    // Page 0 shows only two pictures, but its list must hold all five.
    const QJsonObject list = inlineList(site.indexPage(0));
    EXPECT_EQ(list.value("count").toInt(), 5);
    // The default passed to toBool is the opposite of the expected value, so a missing key fails
    // the check.
    EXPECT_EQ(list.value("wrap").toBool(false), true);
    EXPECT_EQ(list.value("slideshow").toInt(), 7);
    const QJsonArray items = list.value("items").toArray();
    ASSERT_EQ(items.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonObject item = items[i].toObject();
        // Paths are percent-encoded: the space becomes %20 and "&" becomes %26, while "lt;" stays
        // as written.
        const QString stem = i == 4 ? QStringLiteral("my%20pic%26lt;1") : QStringLiteral("pic%1").arg(i);
        EXPECT_EQ(item.value("kind").toString(), QStringLiteral("picture"));
        EXPECT_EQ(item.value("src").toString(), QStringLiteral("images/") + stem + QStringLiteral(".jpg"));
        EXPECT_EQ(item.value("thumb").toString(), QStringLiteral("thumbs/th_") + stem + QStringLiteral(".jpg"));
        EXPECT_EQ(item.value("page").toString(), QStringLiteral("images/foto%1.html").arg(i));
        EXPECT_EQ(item.value("w").toInt(), 800);
        EXPECT_EQ(item.value("h").toInt(), 600);
        // High-density images are off in this test, so no item may offer a srcset.
        EXPECT_FALSE(item.contains("srcset"));
        const QStringList photoPage = site.generator().photoPage(i, 0);
        // The viewer's caption and long text must equal what the photo page's titlePP and longPP
        // divs show for the same picture.
        EXPECT_EQ(item.value("caption").toString(), divText(photoPage, QStringLiteral("<div class=\"titlePP\">"))) << i;
        EXPECT_EQ(item.value("text").toString(), divText(photoPage, QStringLiteral("<div class=\"longPP\">"))) << i;
    }
    // After decoding, the hostile text comes back unchanged; only its encoding in the page
    // differs.
    EXPECT_EQ(items[0].toObject().value("caption").toString(), QStringLiteral("</script><script>alert(1)</script>"));
    EXPECT_EQ(items[1].toObject().value("text").toString(), QStringLiteral("<b>bold</b> & more<br>line"));
    // The caption that is just the file name is hidden, as on the photo page.
    EXPECT_EQ(items[4].toObject().value("caption").toString(), QString());

    for (int page = 0; page < 3; ++page) {
        const QStringList lines = site.indexPage(page);
        EXPECT_EQ(inlineList(lines), list) << page;
        // No text ends a script block early.
        const QStringList scripts = lines.filter(QRegularExpression(QStringLiteral("^<script")));
        // Three script lines are expected: the inline list and the two viewer scripts that the
        // next test places at the end of the body.
        EXPECT_EQ(scripts.size(), 3) << page;
        for (const QString &script : scripts)
            EXPECT_EQ(script.count(QStringLiteral("</script>")), 1) << script.toStdString();
    }

    // Long texts the photo pages do not show are not in the list either.
    site.set(keys::exifInsteadOfLongDescription, 1);
    // With EXIF shown instead, the photo pages drop the long description, and so must the list.
    EXPECT_EQ(inlineList(site.indexPage(0)).value("items").toArray()[1].toObject().value("text").toString(), QString());
    site.set(keys::viewerWraps, 0);
    // Again the default is the opposite of the expected value, so an absent "wrap" key fails.
    EXPECT_EQ(inlineList(site.indexPage(0)).value("wrap").toBool(true), false);
}

TEST(ViewerPages, MarkersStylesheetsAndScriptsOnlyWithTheViewer)
{
    ViewerSite site(3);
    const QStringList index = site.indexPage(1);
    // The two viewer stylesheets must come right after maincss.css and before </head>.
    const qsizetype css = index.indexOf(QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">"));
    EXPECT_EQ(index.mid(css + 1, 3),
              QStringList({"<link rel=\"stylesheet\" href=\"photoswipe.css\">",
                           "<link rel=\"stylesheet\" href=\"kelmo-viewer.css\">", "</head>"}));
    // With three pictures and two per page, index page 1 shows only picture 2, and its thumbnail
    // link carries that number as data-pic.
    EXPECT_TRUE(
        index.filter(QStringLiteral("<a href=\"./images/foto2.html\" data-pic=\"2\"><img src=\"./thumbs/th_pic2.jpg\"")).size() ==
        1)
        << index.join(u'\n').toStdString();
    EXPECT_EQ(index.filter(QStringLiteral("data-pic=")).size(), 1);
    const qsizetype end = index.indexOf(QStringLiteral("</body>"));
    // The inline list comes third from </body>, just before the two viewer scripts.
    EXPECT_TRUE(index.value(end - 3).startsWith(kListStart));
    EXPECT_EQ(index.mid(end - 2, 2),
              QStringList({"<script src=\"photoswipe.umd.min.js\"></script>", "<script src=\"kelmo-viewer.js\"></script>"}));

    // Photo pages live in images/, so their stylesheet and script paths start with "../".
    const QStringList photo = site.generator().photoPage(1, 0);
    const qsizetype photoCss = photo.indexOf(QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"../maincss.css\">"));
    EXPECT_EQ(photo.mid(photoCss + 1, 2),
              QStringList({"<link rel=\"stylesheet\" href=\"../photoswipe.css\">",
                           "<link rel=\"stylesheet\" href=\"../kelmo-viewer.css\">"}));
    // On the photo page the large image itself carries the data-pic marker.
    EXPECT_EQ(
        photo.filter(QStringLiteral("<img src=\"pic1.jpg\" width=\"800\" height=\"600\" border=\"0\" data-pic=\"1\"")).size(), 1)
        << photo.join(u'\n').toStdString();
    // Photo pages also load kelmo-album.js, ahead of the viewer's two scripts.
    EXPECT_EQ(photo.mid(photo.size() - 4),
              QStringList({"<script src=\"../kelmo-album.js\"></script>", "<script src=\"../photoswipe.umd.min.js\"></script>",
                           "<script src=\"../kelmo-viewer.js\"></script>", "</body></html>"}));

    // Off, and in a framed album, the pages have nothing of the viewer.
    for (const bool framed : {false, true}) {
        // The first round turns the viewer off. The second turns it on but frames the album, and
        // even then no page may carry any viewer part.
        site.set(keys::photoViewer, framed ? 1 : 0);
        site.set(keys::framedAlbum, framed ? 1 : 0);
        const PageGenerator generator = site.generator();
        for (const QStringList &page :
             {generator.indexPage(0, 0, 2), generator.photoPage(1, 0), generator.menuPage(), generator.frameset()}) {
            const QString text = page.join(u'\n');
            // Not even a bare "<script" may remain in these pages.
            for (const char *part : {"data-pic", "kelmo-", "photoswipe", "<script"})
                EXPECT_FALSE(text.contains(QLatin1String(part))) << framed << part << text.toStdString();
        }
    }
}

// The double is offered only where Kelmo made it, and only for web images (not copied originals).
TEST(ViewerPages, TheListOffersTheWebImagesDoubles)
{
    // A real folder is needed because the double is only offered when its file exists and the
    // written-files record lists it.
    QTemporaryDir dir;
    ViewerSite site(0, dir.path() + u'/');
    site.addPicture(QStringLiteral("my pic.jpg"), QStringLiteral("a"), QSize(120, 90));
    site.addPicture(QStringLiteral("other.jpg"), QStringLiteral("b"), QSize(120, 90));
    site.set(keys::resizeImages, 1);
    site.set(keys::highDensityImages, 1);
    const QString images = dir.path() + QStringLiteral("/images/");
    QDir().mkpath(images);
    // Writes the "@2x" double of "my pic.jpg" and records it as a web image. "other.jpg" gets
    // neither a file nor a record entry.
    writeBytes(images + QStringLiteral("my pic@2x.jpg"), "a double");
    WrittenFiles record(images);
    record.add(QStringLiteral("my pic@2x.jpg"), WrittenKind::WebImage);
    ASSERT_TRUE(record.store().ok());

    // Collects each item's srcset, with "none" when an item has none.
    const auto srcsets = [&] {
        QStringList sets;
        for (const QJsonValue item : inlineList(site.indexPage(0)).value("items").toArray())
            sets << item.toObject().value("srcset").toString(QStringLiteral("none"));
        return sets;
    };
    // Only the picture with a recorded double gets a srcset: 800w for the web image and 1600w for
    // the double.
    EXPECT_EQ(srcsets(), QStringList({"images/my%20pic.jpg 800w, images/my%20pic@2x.jpg 1600w", "none"}));
    site.set(keys::resizeImages, 0);
    // With resizing off the images are not web images, so the double is not offered even though
    // its file is still there.
    EXPECT_EQ(srcsets(), QStringList({"none", "none"}));
    site.set(keys::resizeImages, 1);
    site.set(keys::highDensityImages, 0);
    EXPECT_EQ(srcsets(), QStringList({"none", "none"}));
}
