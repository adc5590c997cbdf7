#include "SiteFixture.h"
#include "TestSupport.h"

using namespace kelmo;

namespace {

struct FramedSite : SiteFixture {
    explicit FramedSite(int pictures)
        : SiteFixture(pictures)
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::framedAlbum, 1);
        set(keys::menuSide, MenuSide::Left);
        set(keys::menuColumns, 1);
        set(keys::menuAddTitle, 0);
        set(keys::menuShortDescriptions, 0);
        set(keys::menuCopyright, 0);
        set(keys::menuExtraCode, 0);
        set(keys::useOwnPage, 0);
        set(keys::linkToOwnPage, 0);
        set(keys::ownPageFile, QStringLiteral("[none]"));
        set(keys::indexTitle, QStringLiteral("Trip"));
        set(keys::thumbnailSpaceAround, 10);
        set(keys::cellBorderWidth, 1);
        set(keys::cellUseBackgroundImage, 0);
        set(keys::colouredScrollbars, 0);
    }

    // The menu's table rows.
    QStringList rows(const PageGenerator::PhotoPageWriter &write = {}) const
    {
        // Takes the lines strictly between "<tbody>" and "</tbody>".
        const QStringList page = generator().menuPage(write);
        const qsizetype body = page.indexOf(QStringLiteral("<tbody>"));
        return page.mid(body + 1, page.indexOf(QStringLiteral("</tbody>")) - body - 1);
    }
};

// File names count from 0 and the alt text from 1: cell(0) links foto0.html and says "Picture 1".
QString cell(int i)
{
    return QStringLiteral("<td class=\"tdThumb\"><a href=\"./images/foto%1.html\" target=\"main_screen\"><img "
                          "src=\"./thumbs/th_pic%1.jpg\" title=\"short %1\" alt=\"Picture %2\" width=\"120\" height=\"90\" "
                          "border=\"0\"></a></td>")
        .arg(i)
        .arg(i + 1);
}

}

TEST(FramedAlbum, FramesetWithMenuWidthAndSide)
{
    FramedSite site(2);
    site.set(keys::menuColumns, 2);
    // This same width appears as the menu column in the frameset's cols.
    EXPECT_EQ(site.generator().menuWidth(), 309);
    const QString look = QStringLiteral("framespacing=\"0\" frameborder=\"no\" border=\"0\"");
    const QString menu = "<frame name=\"menu\" src=\"menu.html\" " + look + " scrolling=\"auto\" title=\"menu\">";
    const QString main =
        "<frame name=\"main_screen\" src=\"./images/foto0.html\" " + look + " scrolling=\"auto\" title=\"main_screen\">";
    const QStringList head = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">",
        "<html><head>",
        CharSetLine(QStringLiteral("UTF-8")),
        GeneratorLine(),
        "<title>Trip</title>",
        "</head>"};
    const QStringList tail = {"<noframes><body>", "Your browser does not support frames.", "</body></noframes>", "</frameset>",
                              "</html>"};
    // Menu on the left: cols lists the menu width first, and the menu frame comes before the main
    // one.
    const QStringList left = head + QStringList{"<frameset cols=\"309,*\" " + look + ">", menu, main} + tail;
    EXPECT_EQ(site.generator().frameset(), left);

    // Menu on the right: cols becomes "*,309" and the main frame is listed first. With addCharSet
    // off, the charset line (index 2 of head) is left out.
    site.set(keys::menuSide, MenuSide::Right);
    site.settings.addCharSet = false;
    QStringList right = head;
    right.removeAt(2);
    right << "<frameset cols=\"*,309\" " + look + ">" << main << menu;
    EXPECT_EQ(site.generator().frameset(), right + tail);
}

TEST(FramedAlbum, OwnFirstPage)
{
    // The fixture's "[none]" own page falls back to foto0 in the main frame and an empty center
    // line in the menu.
    FramedSite site(1);
    site.set(keys::useOwnPage, 1);
    site.set(keys::linkToOwnPage, 1);
    site.set(keys::ownPageLinkText, QStringLiteral("Welcome \u00E9"));
    // The own page was not found when the project was loaded.
    EXPECT_TRUE(site.generator().frameset().join(u'\n').contains(QStringLiteral("src=\"./images/foto0.html\"")));
    EXPECT_TRUE(site.generator().menuPage().contains(QStringLiteral("<center></center><br>")));

    site.set(keys::ownPageFile, QStringLiteral("/album/welcome.htm"));
    // Kept in a variable so that setOwnPageName applies to the later calls on the same generator.
    // site.generator() would build a new one without it.
    PageGenerator generator = site.generator();
    EXPECT_EQ(generator.ownPageName(), QStringLiteral("welcome.htm"));
    // The surrounding spaces are trimmed. The link text "Welcome é" stays as typed, not turned
    // into an entity.
    generator.setOwnPageName(QStringLiteral(" hello.htm "));
    EXPECT_TRUE(generator.frameset().join(u'\n').contains(QStringLiteral("<frame name=\"main_screen\" src=\"hello.htm\" ")));
    EXPECT_TRUE(generator.menuPage().contains(
        QStringLiteral("<center><a href=\"hello.htm\" target=\"main_screen\">Welcome \u00E9</a></center><br>")));

    // With the own page off, the center line goes entirely and the main frame returns to foto0.
    site.set(keys::useOwnPage, 0);
    EXPECT_FALSE(site.generator().menuPage().join(u'\n').contains(QStringLiteral("<center>")));
    EXPECT_TRUE(site.generator().frameset().join(u'\n').contains(QStringLiteral("src=\"./images/foto0.html\"")));
}

TEST(FramedAlbum, MenuRowsAndDescriptionLines)
{
    // Three columns: "<tr>" opens on a row's first cell, and "</tr>" closes on its third. The last
    // row, holding one cell, is left without "</tr>". The callback receives every picture once, in
    // order.
    FramedSite seven(7);
    seven.set(keys::menuColumns, 3);
    QList<int> written;
    EXPECT_EQ(seven.rows([&](int picture) { written << picture; }),
              QStringList({"<tr>" + cell(0), cell(1), cell(2) + "</tr>", "<tr>" + cell(3), cell(4), cell(5) + "</tr>",
                           "<tr>" + cell(6)}));
    EXPECT_EQ(written, QList<int>({0, 1, 2, 3, 4, 5, 6}));

    FramedSite two(2);
    // More columns than pictures gives one row, also not closed.
    two.set(keys::menuColumns, 5);
    EXPECT_EQ(two.rows(), QStringList({"<tr>" + cell(0), cell(1)}));

    // One column with descriptions above: each description row precedes its cell row. The
    // background-image option switches the cell class to tdThumbIm.
    FramedSite single(2);
    single.set(keys::menuShortDescriptions, 1);
    single.set(keys::shortDescriptionPlace, ShortDescriptionPlace::Above);
    single.set(keys::cellUseBackgroundImage, 1);
    QString firstCell = cell(0);
    firstCell.replace(QStringLiteral("tdThumb"), QStringLiteral("tdThumbIm"));
    EXPECT_EQ(single.rows().mid(0, 2),
              QStringList({"<tr><td class=\"shortTP\">short 0</td></tr>", "<tr>" + firstCell + "</tr>"}));

    // Descriptions below: after each row of cells comes a row of their descriptions, one td per
    // picture, and that row is always closed.
    FramedSite below(3);
    below.set(keys::menuColumns, 2);
    below.set(keys::menuShortDescriptions, 1);
    below.set(keys::shortDescriptionPlace, ShortDescriptionPlace::Below);
    EXPECT_EQ(below.rows(),
              QStringList({"<tr>" + cell(0), cell(1) + "</tr>",
                           "<tr><td class=\"shortTP\">short 0</td><td class=\"shortTP\">short 1</td></tr>", "<tr>" + cell(2),
                           "<tr><td class=\"shortTP\">short 2</td></tr>"}));
}

TEST(FramedAlbum, MenuPageWholeTextWithoutEmptyLines)
{
    FramedSite site(1);
    site.set(keys::menuAddTitle, 1);
    site.set(keys::menuTitle, QStringLiteral("<i>Menu</i> \u00FC"));
    site.set(keys::menuExtraCode, 1);
    site.set(keys::menuCopyright, 1);
    site.set(keys::copyrightOnAllPages, 0);
    site.set(keys::copyright, QStringLiteral("(c) me"));
    site.project.extraLines = QStringList({QStringLiteral("one"), QString(), QStringLiteral("tw\u00F6")});
    QStringList expected = PageHead(site.settings, false);
    expected << "<title>Menu</title>"
             << "<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">"
             << "</head>"
             << "<body class=\"bodyTP\">"
             << "<div class=\"titleMN\"><i>Menu</i> &#252;</div><br>"
             << "<table align=\"center\" summary=\"\">"
             << "<tbody>"
             << "<tr>" + cell(0) + "</tr>"
             << "</tbody>"
             << "</table>"
             << "<!-- begin extra data -->"
             << "<p>"
             << "one"
             << "tw&#246;"
             << "</p>"
             << "<!-- end extra data -->"
             << "<!-- begin copyright -->"
             << "<p>"
             << "(c) me"
             << "</p>"
             << "<!-- end copyright -->" << FooterLine() << "</body></html>";
    EXPECT_EQ(site.generator().menuPage(), expected);
}
