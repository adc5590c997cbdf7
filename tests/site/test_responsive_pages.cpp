// The responsive index pages: the grid of thumbnails in place of the table, the drawn navigation
// buttons, and the dark colours of the stylesheet. Off, the pages and the stylesheet are the
// classic ones.
#include "SiteFixture.h"
#include "TestSupport.h"

#include "site/ThemeFile.h"

using namespace kelmo;

namespace {

// Sets a 2×2 index grid, switches the strip and coloured scrollbars off and fixes the link, cell
// and background colours, so expected CSS such as
// .navBtn{color:#0000EE;background-color:#EEEEEE;...} can be matched literally. Each test switches
// responsiveIndex itself.
struct ResponsiveSite : SiteFixture {
    explicit ResponsiveSite(int pictures)
        : SiteFixture(pictures)
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::indexColumns, 2);
        set(keys::indexRows, 2);
        set(keys::thumbnailStrip, 0);
        set(keys::colouredScrollbars, 0);
        set(keys::linkColour, QStringLiteral("#0000EE"));
        set(keys::thumbnailCellColour, QStringLiteral("#EEEEEE"));
        set(keys::indexBackgroundColour, QStringLiteral("#FFFFFF"));
    }
    // The lines of one index page are joined with newlines so a test can search across lines. As
    // the tests call it, indexText(1, 4, 2) is the second of two pages, starting at the fifth
    // picture.
    QString indexText(int page, int first, int pageCount) const
    {
        return generator().indexPage(page, first, pageCount).join(u'\n');
    }
    QString stylesheetText() const { return generator().stylesheet().lines.join(u'\n'); }
};

// Only lines that open a thumbnail div are kept, so the result has one entry per grid cell. The
// prefix stops before the closing quote, so cells with a style attribute match too, while classic
// <td> cells never do.
QStringList cells(const QString &page)
{
    return page.split(u'\n').filter(QStringLiteral("<div class=\"tdThumb"));
}

}

TEST(ResponsivePages, IndexPagesLayTheThumbnailsOutAsTheSettingsSay)
{
    // Each row pairs a combination of switches with the container tag it must produce. The last
    // row shows that a framed album keeps the table even with responsive pages on.
    const struct {
        const char *what;
        bool responsive, squares, framed;
        const char *container;
    } cases[] = {
        {"classic", false, false, false, "<table align=\"center\" summary=\"\">"},
        {"justified rows", true, false, false, "<div class=\"grid justified\">"},
        {"square crops", true, true, false, "<div class=\"grid squares\">"},
        {"a framed album keeps its table", true, false, true, "<table align=\"center\" summary=\"\">"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResponsiveSite site(5);
        site.set(keys::responsiveIndex, int(c.responsive));
        site.set(keys::squareThumbnails, int(c.squares));
        site.set(keys::framedAlbum, int(c.framed));
        const QString page = site.indexText(0, 0, 2);
        EXPECT_TRUE(page.contains(QLatin1String(c.container)));
        // Only a responsive, unframed album draws the grid, and then no <table> may appear on the
        // page at all.
        const bool grid = c.responsive && !c.framed;
        EXPECT_EQ(page.contains(QLatin1String("<table")), !grid);
        // Each thumbnail's link is the one the classic cell makes.
        EXPECT_TRUE(page.contains(site.generator().thumbnailCell(0)));
        if (!grid)
            continue;
        // Columns × rows a page: four here, the fifth on the next page.
        EXPECT_EQ(cells(page).size(), 4);
        // With five pictures and 2×2 cells a page, the page starting at picture 4 holds just one
        // cell.
        EXPECT_EQ(cells(site.indexText(1, 4, 2)).size(), 1);
        // Square crops all have the same shape, so only justified rows carry the --r aspect
        // variable.
        EXPECT_EQ(page.contains(QLatin1String("style=\"--r:")), !c.squares);
    }
}

// --r is the thumbnail's width over its height, written with at most four decimals: 120/90 →
// 1.3333, 90/120 → 0.75, 120/28 → 4.2857. The flex basis --r×120px makes a cell as wide as its
// thumbnail at row height, e.g. 1.3333×120 ≈ 160px.
TEST(ResponsivePages, JustifiedCellsCarryTheirThumbnailsAspectRatio)
{
    // The fixture starts empty so that the three pictures added here, with chosen sizes, become
    // foto0 to foto2.
    ResponsiveSite site(0);
    site.set(keys::responsiveIndex, 1);
    site.addPicture(QStringLiteral("wide.jpg"), QStringLiteral("w"), QSize(120, 90));
    site.addPicture(QStringLiteral("tall.jpg"), QStringLiteral("t"), QSize(90, 120));
    site.addPicture(QStringLiteral("panorama.jpg"), QStringLiteral("p"), QSize(120, 28));
    const QStringList found = cells(site.indexText(0, 0, 1));
    ASSERT_EQ(found.size(), 3);
    // The first cell is indented by two spaces and puts the style before the link to its photo
    // page under images/.
    EXPECT_TRUE(
        found[0].startsWith(QLatin1String("  <div class=\"tdThumb\" style=\"--r:1.3333\"><a href=\"./images/foto0.html\">")))
        << found[0].toStdString();
    EXPECT_TRUE(found[1].contains(QLatin1String("style=\"--r:0.75\"")));
    EXPECT_TRUE(found[2].contains(QLatin1String("style=\"--r:4.2857\"")));
    // The rows' height is the thumbnails' height.
    EXPECT_TRUE(site.stylesheetText().contains(QLatin1String(".justified>div{flex:var(--r) var(--r) calc(var(--r)*120px)")));
}

TEST(ResponsivePages, CaptionsFollowTheDescriptionSettings)
{
    // Each row gives the description switch, its place and a fragment of the second cell: below
    // puts the caption div after </a>, above puts it right after the style attribute and before
    // the link.
    const struct {
        bool shown;
        ShortDescriptionPlace place;
        const char *cell;
    } cases[] = {
        {true, ShortDescriptionPlace::Below, "\" border=\"0\"></a><div class=\"shortTP\">short 1</div></div>"},
        {true, ShortDescriptionPlace::Above, "style=\"--r:1.3333\"><div class=\"shortTP\">short 1</div><a href"},
        {false, ShortDescriptionPlace::Below, "\" border=\"0\"></a></div>"},
    };
    for (const auto &c : cases) {
        ResponsiveSite site(2);
        site.set(keys::responsiveIndex, 1);
        site.set(keys::addShortDescriptions, int(c.shown));
        site.set<ShortDescriptionPlace>(keys::shortDescriptionPlace, c.place);
        const QStringList found = cells(site.indexText(0, 0, 1));
        ASSERT_EQ(found.size(), 2);
        // found[1] is the second picture, whose caption the expected text shows as short 1.
        EXPECT_TRUE(found[1].contains(QLatin1String(c.cell))) << found[1].toStdString();
        // With descriptions off, no shortTP class may appear in a cell, not even an empty one.
        EXPECT_EQ(found[1].contains(QLatin1String("shortTP")), c.shown);
    }
}

TEST(ResponsivePages, NavigationButtonsAreDrawnWithTheirCaptionsAsLabels)
{
    // Six pictures at one cell a page give six index pages, so the first page has next and last
    // buttons but no first or previous.
    ResponsiveSite site(6);
    site.set(keys::indexColumns, 1);
    site.set(keys::indexRows, 1);
    site.set<PageNavigation>(keys::pageNavigation, PageNavigation::Buttons);
    site.set<VerticalPlace>(keys::pageNavigationPlace, VerticalPlace::Bottom);
    site.set(keys::navigationButtons, 1);
    site.set(keys::addNavigation, 1);
    // Markup and quotes in the caption check the label: on the drawn button the tags are dropped
    // and the quotes become &quot;.
    site.set(keys::nextCaption, QStringLiteral("<b>Next</b> \"one\""));
    // The same site is built twice: classic bars use .gif images, responsive bars draw inline
    // <svg> buttons instead.
    for (const bool responsive : {false, true}) {
        SCOPED_TRACE(responsive ? "responsive" : "classic");
        site.set(keys::responsiveIndex, int(responsive));
        const PageGenerator generator = site.generator();
        const QString bar = generator.pageNavigationBar(0, 6, QStringLiteral("navPagesT"));
        const QString photoBar = generator.photoNavigationBar(0, 0, 1);
        for (const QString &drawn : {bar, photoBar}) {
            EXPECT_EQ(drawn.contains(QLatin1String(".gif")), !responsive) << drawn.toStdString();
            EXPECT_EQ(drawn.contains(QLatin1String("<svg class=\"navBtn\"")), responsive);
            // The first picture and page have no first button to follow.
            EXPECT_EQ(drawn.contains(QLatin1String("<svg class=\"navBtn off\"")), responsive);
        }
        if (responsive) {
            EXPECT_TRUE(bar.contains(QLatin1String("aria-label=\"Next &quot;one&quot;\"><title>Next &quot;one&quot;</title>")))
                << bar.toStdString();
            // A photo page sits under images/, so its index button links one folder up to
            // index.html.
            EXPECT_TRUE(photoBar.contains(QLatin1String("<a href=\"../index.html\"><svg class=\"navBtn\"")));
        }
    }
}

TEST(ResponsivePages, StylesheetRulesOnlyWithTheOption)
{
    ResponsiveSite site(2);
    // The dark colours are set while responsive pages are off; the next step proves the classic
    // stylesheet ignores them entirely.
    site.set(keys::darkColours, QStringLiteral("MainPage.bgcolor=#101010"));
    const QString classic = site.stylesheetText();
    site.set(keys::darkColours, QString());
    EXPECT_EQ(site.stylesheetText(), classic) << "a theme's dark colours changed the classic stylesheet";
    for (const char *rule : {".grid", ".navBtn", "prefers-color-scheme"})
        EXPECT_FALSE(classic.contains(QLatin1String(rule))) << rule;

    site.set(keys::responsiveIndex, 1);
    const QString responsive = site.stylesheetText();
    // The responsive rules are appended, so the whole classic text must stay an unchanged prefix.
    EXPECT_TRUE(responsive.startsWith(classic)) << "the responsive rules come after the classic ones";
    // The button takes the fixture's link colour as text and its thumbnail cell colour as
    // background.
    EXPECT_TRUE(responsive.contains(QLatin1String(".navBtn{color:#0000EE;background-color:#EEEEEE;")));
    EXPECT_FALSE(responsive.contains(QLatin1String("prefers-color-scheme"))) << "no dark colours, no dark block";
}

TEST(ResponsivePages, DarkBlockHoldsTheRulesTheDarkColoursChange)
{
    ResponsiveSite site(2);
    site.set(keys::responsiveIndex, 1);
    site.set(keys::darkColours, QStringLiteral("MainPage.bgcolor=#101010 MainPage.linkcolor=#AACCFF"));
    const QStringList lines = site.generator().stylesheet().lines;
    // The whole @media block is a single entry in the stylesheet's line list, so the filter finds
    // exactly one line.
    const QStringList dark = lines.filter(QStringLiteral("@media (prefers-color-scheme:dark){"));
    ASSERT_EQ(dark.size(), 1);
    const QString block = dark.front();
    // The dark link colour #AACCFF replaces the link colour here and in .navBtn, while the button
    // keeps the light #EEEEEE background because no dark cell colour is given.
    EXPECT_TRUE(block.contains(QLatin1String("a:link{background-color:transparent;color:#AACCFF;")));
    EXPECT_TRUE(block.contains(QLatin1String(".bodyTP{background-color:#101010;")));
    EXPECT_TRUE(block.contains(QLatin1String(".navBtn{color:#AACCFF;background-color:#EEEEEE;")));
    // Rules no dark colour touches stay out.
    for (const char *unchanged : {"a:visited", ".bodyPP", ".tdThumb", ".foto"})
        EXPECT_FALSE(block.contains(QLatin1String(unchanged))) << unchanged;
}

// The row comes from a theme or a hand-edited file: only readable colours of theme colour rows
// count, each as "#RRGGBB".
TEST(ResponsivePages, DarkColoursThatAreNoColoursAreLeftOut)
{
    // Each stored row is paired with the index background that must result. A named colour, a bad
    // hex digit, a non-colour key, an unknown section, a key without a value and a doubled = all
    // leave the light #FFFFFF; a valid hex is kept in upper case without the text that follows it.
    const struct {
        const char *stored, *expected;
    } cases[] = {
        {"MainPage.bgcolor=red;}body{display:none}", "background-color:#FFFFFF"},
        {"MainPage.bgcolor=#12345G", "background-color:#FFFFFF"},
        {"MainPage.bgcolor=#abcdef;}p{x:y}", "background-color:#ABCDEF"},
        {"MainPage.indexTitle=#101010 Nowhere.bgcolor=#101010 MainPage.bgcolor", "background-color:#FFFFFF"},
        {"MainPage.bgcolor==#101010", "background-color:#FFFFFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ResponsiveSite site(1);
        site.set(keys::responsiveIndex, 1);
        site.set(keys::darkColours, QString::fromLatin1(c.stored));
        // WithDarkColours returns the style with the dark colours applied, so the background key
        // can be checked without parsing CSS.
        const StyleSettings dark = WithDarkColours(site.project.style);
        EXPECT_EQ(QStringLiteral("background-color:") + dark.text(keys::indexBackgroundColour), QLatin1String(c.expected));
        const QString css = site.stylesheetText();
        // No raw fragment of any stored row may reach the stylesheet, whether or not the colour in
        // that row was accepted.
        for (const char *raw : {"red", "display:none", "p{x:y}", "#12345G"})
            EXPECT_FALSE(css.contains(QLatin1String(raw))) << raw;
    }
}
