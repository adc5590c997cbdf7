/*
 * Checks the photo pages a PageGenerator writes for a PhotoSite fixture: the navigation bar in
 * image and text form, the thumbnail strip that wraps around the album, and the full line list of
 * a photo page with its optional blocks. The fixture fixes the captions and button set, so
 * expected strings can be built with the img and a helpers. Whole-page checks reuse
 * photoNavigationBar and thumbnailStrip output inside the expected list.
 */
#include "SiteFixture.h"
#include "TestSupport.h"

using namespace kelmo;

namespace {

// Uses image buttons from set 0, plain captions and no coloured scrollbars. The count passed in is
// the number of pictures, which are named pic0, pic1 and so on.
struct PhotoSite : SiteFixture {
    explicit PhotoSite(int pictures)
        : SiteFixture(pictures)
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::navigationButtons, 1);
        set(keys::navigationButtonSet, 0);
        set(keys::firstCaption, QStringLiteral("First"));
        set(keys::previousCaption, QStringLiteral("Previous"));
        set(keys::nextCaption, QStringLiteral("Next"));
        set(keys::lastCaption, QStringLiteral("Last"));
        set(keys::indexCaption, QStringLiteral("Index"));
        set(keys::colouredScrollbars, 0);
    }
};

// Photo pages refer to buttons and the index with a "../" prefix, so the expected tags carry it
// too.
QString img(const char *name, const char *alt)
{
    return QStringLiteral("<img src=\"../%1\" border=\"0\" alt=\"%2\">").arg(QLatin1String(name), QLatin1String(alt));
}

QString a(const QString &href, const QString &content)
{
    return "<a href=\"" + href + "\">" + content + "</a>";
}

}

// Each row gives image or text form, the picture, its index page, and a position: 0 gives the
// navIMGT/navTextT class and 1 gives the B class. The first photo shows a disabled first button
// with an empty alt and no previous button. The last shows a disabled last button and no next. In
// text form the unlinked caption is plain text. Page 0 links index.html, page 1 index2.html and
// page 4 index5.html, and only image alts from page 1 on carry the number.
TEST(PhotoPages, NavigationBarForFirstMiddleAndLastPhoto)
{
    // The previous button is written with spaces around '=' and a leading space in its alt, unlike
    // the other buttons.
    const QString previous = QStringLiteral("<img src=\"../previous.gif\" border = \"0\" alt = \" Previous\">");
    const struct {
        bool images;
        int picture, page, position;
        QString bar;
    } cases[] = {
        {true, 0, 0, 1,
         "<div class=\"navIMGB\">" + img("firstdis.gif", "") + a("foto1.html", img("next.gif", "Next")) +
             a("foto2.html", img("last.gif", "Last")) + a("../index.html", img("home.gif", "Index")) + "<br><br></div>"},
        {true, 1, 1, 0,
         "<div class=\"navIMGT\">" + a("foto0.html", img("first.gif", "First")) + a("foto0.html", previous) +
             a("foto2.html", img("next.gif", "Next")) + a("foto2.html", img("last.gif", "Last")) +
             a("../index2.html", img("home.gif", "Index 2")) + "<br><br></div>"},
        {true, 2, 0, 0,
         "<div class=\"navIMGT\">" + a("foto0.html", img("first.gif", "First")) + a("foto1.html", previous) +
             img("lastdis.gif", "") + a("../index.html", img("home.gif", "Index")) + "<br><br></div>"},
        {false, 0, 0, 0,
         "<div class=\"navTextT\">&nbsp;First&nbsp;" + a("foto1.html", "&nbsp;Next&nbsp;") + a("foto2.html", "&nbsp;Last&nbsp;") +
             a("../index.html", "&nbsp;Index&nbsp;") + "<br><br></div>"},
        {false, 2, 4, 1,
         "<div class=\"navTextB\">" + a("foto0.html", "&nbsp;First&nbsp;") + a("foto1.html", "&nbsp;Previous&nbsp;") +
             "&nbsp;Last&nbsp;" + a("../index5.html", "&nbsp;Index&nbsp;") + "<br><br></div>"},
    };
    for (const auto &c : cases) {
        PhotoSite site(3);
        site.set(keys::navigationButtons, c.images);
        EXPECT_EQ(site.generator().photoNavigationBar(c.picture, c.page, c.position), c.bar) << c.picture;
    }
}

TEST(PhotoPages, SinglePhotoFramedAlbumAndButtonSet)
{
    // With one picture, first and last are both disabled, and neither previous nor next appears.
    PhotoSite site(1);
    site.set(keys::firstCaption, QStringLiteral("\u00AB First"));
    EXPECT_EQ(site.generator().photoNavigationBar(0, 0, 0),
              "<div class=\"navIMGT\">" + img("firstdis.gif", "") + img("lastdis.gif", "") +
                  a("../index.html", img("home.gif", "Index")) + "<br><br></div>");
    site.set(keys::navigationButtons, 0);
    // A framed album's text bar has no index link and no closing breaks. The '«' in the caption
    // becomes &#171;.
    site.set(keys::framedAlbum, 1);
    EXPECT_EQ(site.generator().photoNavigationBar(0, 0, 0),
              QStringLiteral("<div class=\"navTextT\">&nbsp;&#171; First&nbsp;&nbsp;Last&nbsp;</div>"));

    PhotoSite sets(3);
    // Set 2 puts "2" before ".gif" in every button name, including the disabled ones.
    sets.set(keys::navigationButtonSet, 2);
    const QString middle = sets.generator().photoNavigationBar(1, 0, 0);
    for (const char *name : {"../first2.gif", "../previous2.gif", "../next2.gif", "../last2.gif", "../home2.gif"})
        EXPECT_TRUE(middle.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(sets.generator().photoNavigationBar(0, 0, 0).contains(QStringLiteral("../firstdis2.gif")));
    EXPECT_TRUE(sets.generator().photoNavigationBar(2, 0, 0).contains(QStringLiteral("../lastdis2.gif")));
}

// The strip has five cells: two before the current picture, the current one unlinked with alt
// "active", and two after, with indexes wrapping around the count. With 7 pictures at 0 the
// previous ones are 5 and 6. With 2 pictures at 1 they are 1 and 0. With 1 picture every cell
// shows picture 0.
TEST(PhotoPages, ThumbnailStripWrapsAroundTheAlbum)
{
    const auto cell = [](int j, const char *label) {
        return QStringLiteral("<td class=\"tdThumbNav\"><a href=\"foto%1.html\"><img src=\"../thumbs/th_pic%1.jpg\" "
                              "border=\"0\" width=\"120\" height=\"90\" alt=\"%2\"></a></td>")
            .arg(j)
            .arg(QLatin1String(label));
    };
    const auto active = [](int j) {
        return QStringLiteral("<td class=\"tdThumbNav\"><img src=\"../thumbs/th_pic%1.jpg\" border=\"0\" width=\"120\" "
                              "height=\"90\" alt=\"active\"></td>")
            .arg(j);
    };
    const QString open = QStringLiteral("<div><table align=\"center\" summary=\"\"><tr>");
    const QString close = QStringLiteral("</tr></table></div><br>");
    EXPECT_EQ(PhotoSite(7).generator().thumbnailStrip(0),
              open + cell(5, "Previous") + cell(6, "Previous") + active(0) + cell(1, "Next") + cell(2, "Next") + close);
    EXPECT_EQ(PhotoSite(7).generator().thumbnailStrip(6),
              open + cell(4, "Previous") + cell(5, "Previous") + active(6) + cell(0, "Next") + cell(1, "Next") + close);
    EXPECT_EQ(PhotoSite(2).generator().thumbnailStrip(1),
              open + cell(1, "Previous") + cell(0, "Previous") + active(1) + cell(0, "Next") + cell(1, "Next") + close);
    EXPECT_EQ(PhotoSite(1).generator().thumbnailStrip(0),
              open + cell(0, "Previous") + cell(0, "Previous") + active(0) + cell(0, "Next") + cell(0, "Next") + close);
}

TEST(PhotoPages, MiddlePhotoWholeText)
{
    PhotoSite site(0);
    site.addPicture(QStringLiteral("a.jpg"), QStringLiteral("first"), QSize(120, 90));
    site.addPicture(QStringLiteral("sea view.jpg"), QStringLiteral("Tom & <i>Jerry</i>"), QSize(100, 75),
                    QStringLiteral("line one<br>caf\u00E9"));
    site.addPicture(QStringLiteral("c.jpg"), QStringLiteral("third"), QSize(120, 90));
    site.project.images[1].exifText = QStringLiteral("File Name: sea view.jpg<br>Make (Model): <script>x</script> (A&B)");
    site.set(keys::photoAddTitle, 1);
    site.set(keys::photoTitleWithNumber, 1);
    site.set(keys::photoTitle, QStringLiteral("Photo Page#"));
    site.set(keys::thumbnailStrip, 1);
    site.set(keys::thumbnailStripPlace, StripPlace::Bottom);
    site.set(keys::addNavigation, 1);
    site.set(keys::navigationPlace, VerticalPlace::Both);
    site.set(keys::addLongDescriptions, 1);
    site.set(keys::exifInsteadOfLongDescription, 0);
    site.set(keys::addExif, 1);
    site.set(keys::copyrightOnAllPages, 1);
    site.set(keys::copyright, QStringLiteral("<b>me</b> \u00A9"));
    const PageGenerator generator = site.generator();

    QStringList expected = PageHead(site.settings, false);
    expected << "<title>Tom &amp; &lt;i&gt;Jerry&lt;/i&gt;</title>"
             << "<link rel=stylesheet type=\"text/css\" href=\"../maincss.css\">"
             << "</head><body class=\"bodyPP\">"
             << "<div class=\"titlePP\">Photo Page#2</div><br>" << generator.photoNavigationBar(1, 0, 0)
             << "<div class=\"foto\"><a href=\"foto2.html\"><img src=\"sea%20view.jpg\" width=\"800\" height=\"600\" "
                "border=\"0\" alt=\"Next\"></a></div>"
             << generator.photoNavigationBar(1, 0, 1) << "<!-- begin long description -->"
             << "<div class=\"longPP\">line one<br>caf&#233;</div>"
             << "<!-- end long description -->"
             << "<!-- begin EXIF data -->"
             << "<div class=\"EXIFPP\">File Name: sea view.jpg<br>Make (Model): &lt;script&gt;x&lt;/script&gt; (A&amp;B)</div>"
             << "<!-- end EXIF data -->" << generator.thumbnailStrip(1) << "<!-- begin copyright -->"
             << "<p><b>me</b> &#169;</p>"
             << "<!-- end copyright -->" << FooterLine() << "</body></html>";
    EXPECT_EQ(generator.photoPage(1, 0), expected);
}

TEST(PhotoPages, LastPhotoIsNoLinkAndOptionsLeaveBlocksOut)
{
    PhotoSite site(2);
    // The fourth and fifth fields are empty, and they come out as empty width and height
    // attributes.
    site.project.images[1].descriptions =
        PictureDescriptions(1, QStringLiteral("two"), QStringLiteral("long"), QString(), QString());
    site.set(keys::photoAddTitle, 1);
    site.set(keys::photoTitleWithNumber, 0);
    site.set(keys::thumbnailStrip, 1);
    site.set(keys::thumbnailStripPlace, StripPlace::Top);
    site.set(keys::addNavigation, 0);
    site.set(keys::addLongDescriptions, 1);
    // With EXIF chosen in place of the long description, this page shows neither a long
    // description nor an EXIF block.
    site.set(keys::exifInsteadOfLongDescription, 1);
    site.set(keys::addExif, 1);
    site.set(keys::copyrightOnAllPages, 0);
    const QStringList page = site.generator().photoPage(1, 0);
    EXPECT_EQ(page.mid(7),
              QStringList({"<div class=\"titlePP\">two</div><br>", site.generator().thumbnailStrip(1),
                           "<div class=\"foto\"><img src=\"pic1.jpg\" width=\"\" height=\"\" border=\"0\"></div>", FooterLine(),
                           "</body></html>"}));

    // A framed album without menu navigation leaves out both the strip and the navigation bar.
    // Turning menu navigation on brings the bar back, here below the photo.
    site.set(keys::framedAlbum, 1);
    site.set(keys::menuNavigation, 0);
    site.set(keys::addNavigation, 1);
    const QString framed = site.generator().photoPage(0, 0).join(u'\n');
    EXPECT_FALSE(framed.contains(QStringLiteral("tdThumbNav")));
    EXPECT_FALSE(framed.contains(QStringLiteral("navIMG")));
    site.set(keys::menuNavigation, 1);
    site.set(keys::navigationPlace, VerticalPlace::Bottom);
    EXPECT_TRUE(site.generator().photoPage(0, 0).join(u'\n').contains(QStringLiteral("<div class=\"navIMGB\">")));
}
