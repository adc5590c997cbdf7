#include "SiteFixture.h"
#include "TestSupport.h"

using namespace kelmo;

namespace {

// Index pages of "Album": buttons and labels at their defaults.
struct IndexSite : SiteFixture {
    explicit IndexSite(int pictures)
        : SiteFixture(pictures)
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::indexTitle, QStringLiteral("Album"));
        set(keys::pageCaption, QStringLiteral("Page"));
        set(keys::indexAddTitle, 1);
        set(keys::indexColumns, 2);
        set(keys::indexRows, 2);
        set(keys::addShortDescriptions, 1);
        set(keys::shortDescriptionPlace, ShortDescriptionPlace::Below);
        set(keys::pageNavigation, PageNavigation::Buttons);
        set(keys::pageNavigationPlace, VerticalPlace::Both);
        set(keys::cellUseBackgroundImage, 0);
        set(keys::copyright, QStringLiteral("&copy; me"));
        set(keys::copyrightOnAllPages, 1);
        set(keys::addExtraCode, 0);
        set(keys::colouredScrollbars, 0);
        set(keys::navigationButtonSet, 0);
        set(keys::firstCaption, QStringLiteral("First"));
        set(keys::previousCaption, QStringLiteral("Previous"));
        set(keys::nextCaption, QStringLiteral("Next"));
        set(keys::lastCaption, QStringLiteral("Last"));
    }
};

// Button images expected in the navigation bars. The "dis" variants stand, unlinked, for First on
// the first page and Last on the last.
const QString kFirst = QStringLiteral("<img src=\"./first.gif\" border=\"0\" alt=\"First\">");
const QString kFirstDis = QStringLiteral("<img src=\"./firstdis.gif\" border=\"0\" alt=\"First\">");
const QString kNext = QStringLiteral("<img src=\"./next.gif\" border=\"0\" alt=\"Next\">");
const QString kLast = QStringLiteral("<img src=\"./last.gif\" border=\"0\" alt=\"Last\">");
const QString kLastDis = QStringLiteral("<img src=\"./lastdis.gif\" border=\"0\" alt=\"Last\">");
const QString kPrevious = QStringLiteral("<img src=\"./previous.gif\" border=\"0\" alt=\"Previous\">");

// Builds an anchor with its href and inner text, as the bars and cells are expected to write them.
QString a(const char *href, const QString &content)
{
    return QStringLiteral("<a href=\"") + QLatin1String(href) + QStringLiteral("\">") + content + QStringLiteral("</a>");
}

}

// Each case gives the style, the page count and the 0-based current page. One page, or none, gives
// an empty bar in every style, and style 3 gives none even for three pages. In style 0 the current
// page is in italics, and the link to the first page reads "Page#1" with no space. Style 2 writes
// the current number as "<i> n </i>" and the others as " [n]", with Previous before them and Next
// after. Pages 1, 2 and 3 are named index.html, index2.html and index3.html.
TEST(IndexPages, NavigationBarInEachStyle)
{
    const QString previousSlash = QStringLiteral("<img src=\"./previous.gif\" border=\"0\" alt=\"Previous\"/>");
    const struct {
        int style, pages, page;
        QString bar;
    } cases[] = {
        {0, 1, 0, QString()},
        {1, 1, 0, QString()},
        {2, 0, 0, QString()},
        {3, 3, 0, QString()},
        {0, 2, 1, "<div class=\"C\">" + a("index.html", "Page#1") + "<br><i>Page #2</i><br></div>"},
        {0, 3, 0,
         "<div class=\"C\"><i>Page #1</i><br>" + a("index2.html", "Page #2") + "<br>" + a("index3.html", "Page #3") +
             "<br></div>"},
        {0, 3, 1,
         "<div class=\"C\">" + a("index.html", "Page#1") + "<br><i>Page #2</i><br>" + a("index3.html", "Page #3") + "<br></div>"},
        {1, 2, 0, "<div class=\"C\">" + kFirstDis + a("index2.html", kNext) + a("index2.html", kLast) + "</div>"},
        {1, 2, 1, "<div class=\"C\">" + a("index.html", kFirst) + a("index.html", kPrevious) + kLastDis + "</div>"},
        {1, 3, 0, "<div class=\"C\">" + kFirstDis + a("index2.html", kNext) + a("index3.html", kLast) + "</div>"},
        {1, 3, 1,
         "<div class=\"C\">" + a("index.html", kFirst) + a("index.html", previousSlash) + a("index3.html", kNext) +
             a("index3.html", kLast) + "</div>"},
        {1, 3, 2, "<div class=\"C\">" + a("index.html", kFirst) + a("index2.html", kPrevious) + kLastDis + "</div>"},
        {2, 2, 0, "<p class=\"C\"><i> 1 </i>" + a("index2.html", " [2]") + a("index2.html", "&nbsp;&nbsp;" + kNext) + "</p>"},
        {2, 2, 1, "<p class=\"C\">" + a("index.html", kPrevious) + a("index.html", "&nbsp;&nbsp;[1]") + "<i> 2 </i></p>"},
        {2, 3, 1,
         "<p class=\"C\">" + a("index.html", kPrevious) + a("index.html", "&nbsp;&nbsp;[1]") + "<i> 2 </i>" +
             a("index3.html", " [3]") + a("index3.html", "&nbsp;&nbsp;" + kNext) + "</p>"},
        {2, 3, 2,
         "<p class=\"C\">" + a("index2.html", kPrevious) + a("index.html", "&nbsp;&nbsp;[1]") + a("index2.html", " [2]") +
             "<i> 3 </i></p>"},
    };
    for (const auto &c : cases) {
        // A new site for each case, so the style set for one case never carries into the next.
        IndexSite site(1);
        site.set(keys::pageNavigation, c.style);
        EXPECT_EQ(site.generator().pageNavigationBar(c.page, c.pages, QStringLiteral("C")), c.bar)
            << "style " << c.style << ", N " << c.pages << ", p " << c.page;
    }
}

TEST(IndexPages, BarLabelsRawPageWordEncodedAndOtherIndexNames)
{
    // "Série" is written as "S&#233;rie". The other index pages take the number before the
    // extension: album2.htm, album3.htm.
    IndexSite site(1);
    site.set(keys::indexFileName, QStringLiteral("album.htm"));
    site.set(keys::pageCaption, QStringLiteral("S\u00E9rie"));
    site.set(keys::pageNavigation, PageNavigation::Text);
    EXPECT_EQ(site.generator().pageNavigationBar(2, 3, QStringLiteral("C")),
              "<div class=\"C\">" + a("album.htm", "S&#233;rie#1") + "<br>" + a("album2.htm", "S&#233;rie #2") +
                  "<br><i>S&#233;rie #3</i><br></div>");
    EXPECT_EQ(site.generator().indexPageName(0), QStringLiteral("album.htm"));
    EXPECT_EQ(site.generator().indexPageName(2), QStringLiteral("album3.htm"));

    // Button set 2 adds "2" to each image name, such as next2.gif. The Next caption goes into alt
    // as typed, markup included.
    site.set(keys::pageNavigation, PageNavigation::Buttons);
    site.set(keys::nextCaption, QStringLiteral("<b>Next</b>"));
    site.set(keys::navigationButtonSet, 2);
    EXPECT_EQ(site.generator().pageNavigationBar(0, 2, QStringLiteral("C")),
              "<div class=\"C\"><img src=\"./firstdis2.gif\" border=\"0\" alt=\"First\">" +
                  a("album2.htm", QStringLiteral("<img src=\"./next2.gif\" border=\"0\" alt=\"<b>Next</b>\">")) +
                  a("album2.htm", QStringLiteral("<img src=\"./last2.gif\" border=\"0\" alt=\"Last\">")) + "</div>");
}

TEST(IndexPages, ThumbnailCell)
{
    IndexSite site(0);
    // The title keeps the description's markup but writes Ä as &#196;. The width and height are
    // the thumbnail's own size, 110 × 83, not the fixture's maximum.
    site.addPicture(QStringLiteral("my photo.jpg"), QStringLiteral("<b>\u00C4</b>"), QSize(110, 83));
    EXPECT_EQ(site.generator().thumbnailCell(0),
              QStringLiteral("<a href=\"./images/foto0.html\"><img src=\"./thumbs/th_my%20photo.jpg\" "
                             "title=\"<b>&#196;</b>\" alt=\"Picture 1\" width=\"110\" height=\"83\" border=\"0\"></a>"));
    // Framed pages add target="main_screen", and with urlEncode off the space in the thumbnail
    // name stays as is.
    site.settings.urlEncode = false;
    site.set(keys::framedAlbum, 1);
    EXPECT_EQ(site.generator().thumbnailCell(0),
              QStringLiteral("<a href=\"./images/foto0.html\" target=\"main_screen\"><img src=\"./thumbs/th_my photo.jpg\" "
                             "title=\"<b>&#196;</b>\" alt=\"Picture 1\" width=\"110\" height=\"83\" border=\"0\"></a>"));
}

TEST(IndexPages, LastPageWholeText)
{
    // Five pictures make the call a third page holding only picture 4, so just that picture
    // reaches the callback.
    IndexSite site(5);
    site.set(keys::indexTitle, QStringLiteral("Tom & Jerry's <b>"));
    QList<int> written;
    const QStringList page = site.generator().indexPage(2, 4, 3, [&](int picture) { written << picture; });
    const QString cell = QStringLiteral("<a href=\"./images/foto4.html\"><img src=\"./thumbs/th_pic4.jpg\" title=\"short 4\" "
                                        "alt=\"Picture 5\" width=\"120\" height=\"90\" border=\"0\"></a>");
    // The page title is fully escaped (&amp;, &#39;, &lt;, &gt;), unlike the thumbnail title,
    // which keeps markup.
    const QString title = QStringLiteral("Tom &amp; Jerry&#39;s &lt;b&gt;");
    QStringList expected = PageHead(site.settings, false);
    expected << "<title>" + title + " #3</title>"
             << "<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">"
             << "</head>"
             << "<body class=\"bodyTP\">"
             << "<div class=\"navPagesB\">" + a("index.html", kFirst) + a("index2.html", kPrevious) + kLastDis + "</div>"
             << "<div class=\"titleTP\">" + title + " 3 # 3</div><br>"
             << "<table align=\"center\" summary=\"\">"
             << " <tbody>"
             << "  <tr>"
             << "   <td class=\"tdThumb\">" + cell + "</td>"
             << "  </tr>"
             << "  <tr>"
             << "   <td class=\"shortTP\">short 4</td>"
             << "  </tr>"
             << " </tbody>"
             << "</table>"
             << "<div class=\"navPagesT\">" + a("index.html", kFirst) + a("index2.html", kPrevious) + kLastDis + "</div>"
             << "<!-- begin copyright -->"
             << "<p>"
             << "&copy; me"
             << "</p>"
             << "<!-- end copyright -->" << FooterLine() << "</body>"
             << "</html>";
    EXPECT_EQ(page, expected);
    EXPECT_EQ(written, QList<int>({4}));
}

// A 4 × 3 grid holds all five pictures on one page, in two rows of four and one.
TEST(IndexPages, RowsDescriptionsAndBarPlaces)
{
    IndexSite site(5);
    site.set(keys::indexColumns, 4);
    site.set(keys::indexRows, 3);
    site.set(keys::shortDescriptionPlace, ShortDescriptionPlace::Above);
    site.set(keys::pageNavigation, PageNavigation::Text);
    site.set(keys::pageNavigationPlace, VerticalPlace::Bottom);
    QList<int> written;
    const QStringList page = site.generator().indexPage(0, 0, 1, [&](int picture) { written << picture; });
    const qsizetype body = page.indexOf(QStringLiteral(" <tbody>"));
    const QStringList rows = page.mid(body + 1, page.indexOf(QStringLiteral(" </tbody>")) - body - 1);
    // Two rows (4 + 1) with their descriptions above; the row after the last picture is not written.
    ASSERT_EQ(rows.size(), 6 + 6 + 3 + 3);
    EXPECT_EQ(rows.mid(0, 2), QStringList({"  <tr>", "   <td class=\"shortTP\">short 0</td>"}));
    EXPECT_EQ(rows.mid(12),
              QStringList({"  <tr>", "   <td class=\"shortTP\">short 4</td>", "  </tr>", "  <tr>",
                           "   <td class=\"tdThumb\">" + site.generator().thumbnailCell(4) + "</td>", "  </tr>"}));
    EXPECT_EQ(written, QList<int>({0, 1, 2, 3, 4}));
    // A single page: no bar at the top, an empty line in place of the bottom one.
    EXPECT_FALSE(page.join(u'\n').contains(QStringLiteral("navPages")));
    EXPECT_EQ(page.at(page.indexOf(QStringLiteral("</table>")) + 1), QString());

    site.set(keys::pageNavigationPlace, VerticalPlace::Top);
    site.set(keys::addShortDescriptions, 0);
    site.set(keys::cellUseBackgroundImage, 1);
    const QStringList plain = site.generator().indexPage(0, 0, 1);
    EXPECT_EQ(plain.at(plain.indexOf(QStringLiteral("</table>")) + 1), QStringLiteral("<!-- begin copyright -->"));
    EXPECT_TRUE(plain.contains("   <td class=\"tdThumbIm\">" + site.generator().thumbnailCell(0) + "</td>"));
}

TEST(IndexPages, ExtraDataBlockOnTheFirstPageOnly)
{
    // At the start, the extra lines sit in a paragraph before the table, followed by an empty
    // line. Unlike on the menu page, the empty extra line is kept. é becomes &#233;, and the <i>
    // markup stays.
    IndexSite site(1);
    site.set(keys::addExtraCode, 1);
    site.set(keys::extraCodePlace, ExtraPlace::Start);
    site.set(keys::copyrightOnAllPages, 0);
    site.project.extraLines = QStringList({QStringLiteral("Hello \u00E9"), QString(), QStringLiteral("<i>x</i>")});
    QStringList page = site.generator().indexPage(0, 0, 1);
    qsizetype at = page.indexOf(QStringLiteral("<table align=\"center\" summary=\"\">"));
    EXPECT_EQ(
        page.mid(at - 8, 8),
        QStringList({"<p>", "<!-- begin extra data -->", "Hello &#233;", "", "<i>x</i>", "<!-- end extra data -->", "</p>", ""}));

    // At the end, the lines come just before the footer, without a paragraph, and end with an
    // empty line.
    site.project.extraLines = QStringList({QStringLiteral("<DIV class=\"own\">"), QStringLiteral("</div>")});
    site.set(keys::extraCodePlace, ExtraPlace::End);
    page = site.generator().indexPage(0, 0, 1);
    at = page.indexOf(FooterLine());
    EXPECT_EQ(page.mid(at - 5, 5),
              QStringList({"<!-- begin extra data -->", "<DIV class=\"own\">", "</div>", "<!-- end extra data -->", ""}));
    // The second index page gets no extra data.
    EXPECT_FALSE(site.generator().indexPage(1, 1, 2).join(u'\n').contains(QStringLiteral("extra data")));
}

TEST(IndexPages, OnlyTheLastDotOfTheIndexNameStartsItsExtension)
{
    // "my.index.html" becomes "my.index2.html", with the number placed before the last dot only.
    IndexSite site(1);
    site.set(keys::indexFileName, QStringLiteral("my.index.html"));
    EXPECT_EQ(site.generator().indexPageName(0), QStringLiteral("my.index.html"));
    EXPECT_EQ(site.generator().indexPageName(1), QStringLiteral("my.index2.html"));
}
