// The Screens switches on the generated pages: phone layout, keys and head links, language and
// alternative texts. With every switch off the pages are the classic ones (the other page tests).
#include "SiteFixture.h"
#include "TestSupport.h"

using namespace kelmo;

namespace {

// Sets a 2×3 index grid and switches descriptions, the strip and coloured scrollbars off, so each
// test adds only the switches it needs.
struct ScreenSite : SiteFixture {
    explicit ScreenSite(int pictures)
        : SiteFixture(pictures)
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::indexColumns, 2);
        set(keys::indexRows, 3);
        set(keys::addShortDescriptions, 0);
        set(keys::thumbnailStrip, 0);
        set(keys::colouredScrollbars, 0);
    }
    // Sets the four Screens switches in one call. The language is stored exactly as given, and the
    // generator decides what to do with blank or quoted values.
    void screens(bool phone, bool keyboard, bool accessible, const QString &lang = {})
    {
        set(keys::phoneLayout, int(phone));
        set(keys::keyboardNavigation, int(keyboard));
        set(keys::accessibleText, int(accessible));
        set(keys::pageLanguage, lang);
    }
};

// The filter keeps page order, so a test can compare the result with an expected list line by
// line.
QStringList matching(const QStringList &lines, const QString &text)
{
    return lines.filter(text);
}

}

// Tags and comments are dropped, and line breaks, <br> and runs of spaces become single spaces.
// Valid entity references stay, while a bare & becomes &amp;. Quotes and angle brackets are
// escaped, and non-ASCII characters become decimal references: é → &#233;, ü → &#252;.
TEST(ScreenPages, PlainTextAttributeDropsTagsAndKeepsReferences)
{
    const struct {
        const char *markup, *attribute;
    } cases[] = {
        {"<b>Sunset</b> at <i>sea</i>", "Sunset at sea"},
        {"Tom &amp; Jerry &#233; &#xE9; &eacute;", "Tom &amp; Jerry &#233; &#xE9; &eacute;"},
        {"Tom & Jerry &x", "Tom &amp; Jerry &amp;x"},
        {"say \"cheese\" 'now'", "say &quot;cheese&quot; &#39;now&#39;"},
        {"a < b > c", "a &lt; b &gt; c"},
        {"line<br>break\r\n  and   space", "line break and space"},
        {"<img src=x onerror=alert(1)>", ""},
        {"<!-- note -->after", "after"},
        {"caf\u00e9 \u00fc", "caf&#233; &#252;"},
    };
    // fromUtf8 is needed because the last case holds non-ASCII characters.
    for (const auto &c : cases)
        EXPECT_EQ(PlainTextAttribute(QString::fromUtf8(c.markup)), QLatin1String(c.attribute)) << c.markup;
}

TEST(ScreenPages, LanguageAndViewportInEveryHead)
{
    ScreenSite site(3);
    // The quote in the language checks escaping: it must come out as &quot; inside the lang
    // attribute.
    site.screens(true, false, false, QStringLiteral("de-CH\"x"));
    const PageGenerator generator = site.generator();
    const QString html = QStringLiteral("<html lang=\"de-CH&quot;x\"><head>");
    const QString viewport = QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    for (const QStringList &page : {generator.indexPage(0, 0, 1), generator.photoPage(1, 0), generator.menuPage()}) {
        EXPECT_EQ(page.value(1), html);
        EXPECT_EQ(page.count(viewport), 1);
    }
    EXPECT_EQ(generator.frameset().value(1), html);
    // A frameset keeps the desktop width its frames were laid out for.
    EXPECT_FALSE(generator.frameset().contains(viewport));

    // A language of only spaces gives no lang attribute, and with the phone layout off there is no
    // viewport line.
    site.screens(false, false, false, QStringLiteral("  "));
    EXPECT_EQ(site.generator().indexPage(0, 0, 1).value(1), QStringLiteral("<html><head>"));
    EXPECT_FALSE(site.generator().indexPage(0, 0, 1).contains(viewport));
}

// The phone rules come after every classic rule, so a desktop browser lays the page out as before.
TEST(ScreenPages, PhoneRulesFollowTheClassicStylesheet)
{
    // Both compact and formatted CSS are checked, since their line lists differ.
    for (const bool formatted : {false, true}) {
        ScreenSite site(3);
        site.settings.formattedCss = formatted;
        const QStringList classic = site.generator().stylesheet().lines;
        site.screens(true, false, false);
        const QStringList phone = site.generator().stylesheet().lines;
        ASSERT_GT(phone.size(), classic.size());
        // Every classic line stays in place and in order; the phone rules are only appended.
        EXPECT_EQ(phone.mid(0, classic.size()), classic);
        // The lines are joined with nothing between them, so a rule split over formatted lines can
        // still be found.
        const QString added = phone.mid(classic.size()).join(QString());
        for (const char *rule : {"img", "max-width:100%", "@media (pointer:coarse)", "min-height:40px", ".thumbs", ".strip"})
            EXPECT_TRUE(added.contains(QLatin1String(rule))) << rule << (formatted ? " formatted" : "");
    }
}

// Where the rows wrap each cell shows its own description, as the description rows are hidden.
TEST(ScreenPages, PhoneIndexCellsCarryTheirDescriptions)
{
    // With three pictures and two columns, the page has one full row and one half row.
    ScreenSite site(3);
    site.set(keys::addShortDescriptions, 1);
    site.screens(true, false, false);
    const QStringList page = site.generator().indexPage(0, 0, 1);
    // The index uses a single table, which carries the thumbs class for the phone rules.
    EXPECT_EQ(matching(page, QStringLiteral("<table")), QStringList{"<table align=\"center\" summary=\"\" class=\"thumbs\">"});
    EXPECT_EQ(matching(page, QStringLiteral("shortCell")).size(), 3);
    EXPECT_TRUE(page.contains("   <td class=\"tdThumb\">" + site.generator().thumbnailCell(2, true) +
                              "<div class=\"shortTP shortCell\">short 2</div></td>"));
    // The separate description rows are still written, one per picture.
    EXPECT_EQ(matching(page, QStringLiteral("<td class=\"shortTP\">")).size(), 3);

    site.set(keys::addShortDescriptions, 0);
    EXPECT_TRUE(matching(site.generator().indexPage(0, 0, 1), QStringLiteral("shortCell")).isEmpty());
}

TEST(ScreenPages, PhoneStripTableIsMarked)
{
    ScreenSite site(5);
    site.set(keys::thumbnailStrip, 1);
    site.screens(true, false, false);
    // The strip's table gets the strip class so the phone rules can reach it.
    EXPECT_TRUE(site.generator().thumbnailStrip(2).startsWith(
        QStringLiteral("<div><table align=\"center\" summary=\"\" class=\"strip\"><tr>")));
}

TEST(ScreenPages, PhotoPageHeadLinksAndKeys)
{
    ScreenSite site(4);
    // With start.htm as the index name, the second index page is start2.htm, as the middle case
    // expects.
    site.set(keys::indexFileName, QStringLiteral("start.htm"));
    site.screens(false, true, false);
    // The first picture has no first or prev link and the middle one has all five. In a framed
    // album the last picture gets only first and prev: no next or last, and no index link.
    const struct {
        int picture, indexPage;
        bool framed;
        QStringList links;
    } cases[] = {
        {0,
         0,
         false,
         {"<link rel=\"next\" href=\"foto1.html\">", "<link rel=\"last\" href=\"foto3.html\">",
          "<link rel=\"index\" href=\"../start.htm\">"}},
        {2,
         1,
         false,
         {"<link rel=\"first\" href=\"foto0.html\">", "<link rel=\"prev\" href=\"foto1.html\">",
          "<link rel=\"next\" href=\"foto3.html\">", "<link rel=\"last\" href=\"foto3.html\">",
          "<link rel=\"index\" href=\"../start2.htm\">"}},
        {3, 0, true, {"<link rel=\"first\" href=\"foto0.html\">", "<link rel=\"prev\" href=\"foto2.html\">"}},
    };
    for (const auto &c : cases) {
        site.set(keys::framedAlbum, int(c.framed));
        const QStringList page = site.generator().photoPage(c.picture, c.indexPage);
        EXPECT_EQ(matching(page, QStringLiteral("<link rel=\"")), c.links) << c.picture;
        // An empty match makes value(0) an empty string, which indexOf does not find, so a missing
        // script fails the next assertion.
        const qsizetype script = page.indexOf(matching(page, QStringLiteral("<script")).value(0));
        ASSERT_GT(script, 0) << c.picture;
        // The key script must sit inside the head, before the line that opens the body.
        EXPECT_LT(script, page.indexOf(QStringLiteral("</head><body class=\"bodyPP\">")));
        // Nothing is loaded from elsewhere.
        EXPECT_FALSE(page[script].contains(QLatin1String("src="))) << c.picture;
    }
    site.screens(false, false, false);
    const QStringList classic = site.generator().photoPage(2, 0);
    EXPECT_TRUE(matching(classic, QStringLiteral("<link rel=\"")).isEmpty());
    EXPECT_TRUE(matching(classic, QStringLiteral("<script")).isEmpty());
}

TEST(ScreenPages, AlternativeTextsAndLazyThumbnails)
{
    ScreenSite site(0);
    // The descriptions cover markup with an entity and quotes, an empty one, angle brackets that
    // also appear in the file name, one that is only an image tag, and plain text.
    site.addPicture(QStringLiteral("one.jpg"), QStringLiteral("<b>Bridge</b> &amp; \"river\""), QSize(120, 90));
    site.addPicture(QStringLiteral("two.jpg"), QString(), QSize(120, 90));
    site.addPicture(QStringLiteral("a<b>.jpg"), QStringLiteral("a<b>"), QSize(120, 90));
    site.addPicture(QStringLiteral("four.jpg"), QStringLiteral("<img src=\"x.gif\">"), QSize(120, 90));
    site.addPicture(QStringLiteral("five.jpg"), QStringLiteral("Five"), QSize(120, 90));
    site.screens(false, false, true);
    const PageGenerator generator = site.generator();
    // The second and fourth texts fall back to the file name: one is empty, the other keeps
    // nothing once its tag is dropped.
    const char *const alts[] = {"Bridge &amp; &quot;river&quot;", "two.jpg", "a&lt;b&gt;", "four.jpg", "Five"};
    const QStringList index = generator.indexPage(0, 0, 1);
    for (int i = 0; i < 5; ++i) {
        const QString alt = QStringLiteral(" alt=\"") + QLatin1String(alts[i]) + u'"';
        EXPECT_TRUE(generator.thumbnailCell(i).contains(alt)) << i;
        EXPECT_TRUE(generator.photoPage(i, 0).join(u'\n').contains(alt)) << i;
        // Two columns: the first row loads at once, the rest when scrolled to.
        const QStringList cell = matching(index, QStringLiteral("foto%1.html").arg(i));
        ASSERT_EQ(cell.size(), 1) << i;
        EXPECT_EQ(cell[0].contains(QLatin1String(" loading=\"lazy\"")), i >= 2) << i;
    }
    // The last photo is no link to a next one and still has its text.
    EXPECT_TRUE(generator.photoPage(4, 0).join(u'\n').contains(QLatin1String("border=\"0\" alt=\"Five\"></div>")));

    // Each picture's alt text must also appear in the strip, whatever order the strip uses.
    site.set(keys::thumbnailStrip, 1);
    const QString strip = site.generator().thumbnailStrip(0);
    for (const char *alt : {"four.jpg", "Five", "Bridge &amp; &quot;river&quot;", "two.jpg", "a&lt;b&gt;"})
        EXPECT_TRUE(strip.contains(QStringLiteral(" alt=\"") + QLatin1String(alt) + u'"')) << alt;
}

TEST(ScreenPages, DescriptionsThatRepeatTheFileNameAreShownAsNothing)
{
    // A description counts as the file name when it equals the name or its stem, ignoring case and
    // surrounding spaces; only the last extension is removed, so a.b matches a.b.jpg. A part of
    // the stem, another number, extra words or an empty text are kept.
    const struct {
        const char *fileName;
        const char *description;
        bool hidden;
    } cases[] = {
        {"IMG_1.jpg", "IMG_1.jpg", true}, {"IMG_2.jpg", "IMG_2", true},  {"Beach.JPG", "beach.jpg", true},
        {"Dusk.jpg", " dusk ", true},     {"a.b.jpg", "a.b", true},      {"c.d.jpg", "C.D.JPG", true},
        {"e.f.jpg", "e", false},          {"IMG_3.jpg", "IMG_4", false}, {"IMG_5.jpg", "IMG_5 at dusk", false},
        {"empty.jpg", "", false},
    };
    ScreenSite site(0);
    for (const auto &c : cases)
        site.addPicture(QLatin1String(c.fileName), QLatin1String(c.description), QSize(120, 90));
    site.set(keys::addShortDescriptions, 1);
    site.set(keys::menuShortDescriptions, 1);
    site.set(keys::menuColumns, 1);
    // Ten rows fit all ten pictures on one index page, and one menu column puts each description
    // on its own row.
    site.set(keys::indexRows, 10);
    site.set(keys::photoTitleWithNumber, 0);
    site.screens(false, false, true);

    for (const bool on : {false, true}) {
        site.set(keys::hideFileNameCaptions, int(on));
        // The index page is built unframed and the menu page framed, since the menu is only
        // compared in a framed album.
        site.set(keys::framedAlbum, 0);
        const PageGenerator generator = site.generator();
        const QStringList indexRow = matching(generator.indexPage(0, 0, 1), QStringLiteral("<td class=\"shortTP\">"));
        site.set(keys::framedAlbum, 1);
        const QStringList menuRow = matching(site.generator().menuPage(), QStringLiteral("<td class=\"shortTP\">"));
        ASSERT_EQ(indexRow.size(), std::size(cases));
        ASSERT_EQ(menuRow.size(), std::size(cases));
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const auto &c = cases[i];
            SCOPED_TRACE(std::string(c.fileName) + " / \"" + c.description + "\"" + (on ? " on" : " off"));
            // When hidden, the caption is empty everywhere; otherwise it is the trimmed
            // description.
            const QString shown = on && c.hidden ? QString() : QString::fromLatin1(c.description).trimmed();
            // The alt text falls back to the file name whenever the caption is empty, e.g.
            // IMG_1.jpg with the switch on gets an empty title and alt="IMG_1.jpg".
            const QString alt = shown.trimmed().isEmpty() ? QLatin1String(c.fileName) : shown.trimmed();
            EXPECT_EQ(indexRow[i], QStringLiteral("   <td class=\"shortTP\">") + shown + QStringLiteral("</td>"));
            EXPECT_EQ(menuRow[i], QStringLiteral("<tr><td class=\"shortTP\">") + shown + QStringLiteral("</td></tr>"));
            const QString cell = generator.thumbnailCell(i);
            EXPECT_TRUE(cell.contains(QStringLiteral(" title=\"") + shown + QStringLiteral("\" alt=\"") + alt + u'"'))
                << cell.toStdString();
            const QStringList photo = generator.photoPage(i, 0);
            EXPECT_TRUE(photo.contains(QStringLiteral("<title>") + shown + QStringLiteral("</title>")));
            EXPECT_TRUE(photo.contains(QStringLiteral("<div class=\"titlePP\">") + shown + QStringLiteral("</div><br>")));
            EXPECT_TRUE(photo.join(u'\n').contains(QStringLiteral("border=\"0\" alt=\"") + alt + u'"'));
        }
    }
    // The project keeps what the author wrote.
    EXPECT_EQ(site.project.shortDescription(1), QStringLiteral("IMG_2"));
}

TEST(ScreenPages, PhoneCaptionsLeaveOutTheFileName)
{
    ScreenSite site(0);
    // img_7 matches the stem of IMG_7.jpg when case is ignored, so the phone cell keeps its
    // caption div but leaves it empty.
    site.addPicture(QStringLiteral("IMG_7.jpg"), QStringLiteral("img_7"), QSize(120, 90));
    site.set(keys::addShortDescriptions, 1);
    site.screens(true, false, false);
    site.set(keys::hideFileNameCaptions, 1);
    EXPECT_TRUE(site.generator().indexPage(0, 0, 1).contains("   <td class=\"tdThumb\">" + site.generator().thumbnailCell(0) +
                                                             "<div class=\"shortTP shortCell\"></div></td>"));
}

TEST(ScreenPages, FooterNamesKelmoWithoutTheLinkUnderItsSwitch)
{
    const QString linked = QStringLiteral("<div class=\"recl\"><a href=\"") + QLatin1String(kHomePageAddress) +
        QStringLiteral("\" target=\"_blank\">Kelmo 3.4</a></div>");
    const QString plain = QStringLiteral("<div class=\"recl\">Kelmo 3.4</div>");
    ScreenSite site(2);
    // Each page kind must hold exactly one footer line, linked when the switch is off and plain
    // when it is on.
    for (const bool on : {false, true}) {
        site.set(keys::footerWithoutLink, int(on));
        site.set(keys::framedAlbum, 0);
        const QStringList index = site.generator().indexPage(0, 0, 1);
        const QStringList photo = site.generator().photoPage(1, 0);
        site.set(keys::framedAlbum, 1);
        const QStringList menu = site.generator().menuPage();
        for (const QStringList &page : {index, photo, menu}) {
            EXPECT_EQ(matching(page, QStringLiteral("class=\"recl\"")), QStringList{on ? plain : linked});
        }
    }
}
