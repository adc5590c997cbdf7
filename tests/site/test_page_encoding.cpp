/*
 * Builds small sites on SiteFixture and checks how file names, descriptions and project texts come
 * out in each place a PageGenerator writes them: title attributes, caption cells, menu rows, photo
 * titles, long descriptions, navigation images and href values. Each case reads single lines back
 * through the fixture's line helper. Text in element content and text inside an attribute are
 * compared separately, because only the attribute form must have its quotes escaped.
 */
#include "SiteFixture.h"
#include "TestSupport.h"

using namespace kelmo;

// Texts from file names, descriptions and the project in each place the pages put them.
namespace {

// One index page of four cells in one row. Short descriptions sit below the thumbnail, photo
// titles have no number, the long description is used instead of EXIF, and the menu has one
// column. Each place a single picture's description can appear is switched on.
struct EncodingSite : SiteFixture {
    EncodingSite()
    {
        set(keys::indexFileName, QStringLiteral("index.html"));
        set(keys::indexColumns, 4);
        set(keys::indexRows, 1);
        set(keys::addShortDescriptions, 1);
        set(keys::shortDescriptionPlace, ShortDescriptionPlace::Below);
        set(keys::cellUseBackgroundImage, 0);
        set(keys::photoAddTitle, 1);
        set(keys::photoTitleWithNumber, 0);
        set(keys::addLongDescriptions, 1);
        set(keys::exifInsteadOfLongDescription, 0);
        set(keys::menuShortDescriptions, 1);
        set(keys::menuColumns, 1);
    }

    // Returns the first line whose trimmed text starts with start, itself trimmed. When no line
    // matches it returns an empty QString, so EXPECT_EQ fails by showing the expected line.
    QString line(const QStringList &page, const QString &start) const
    {
        for (const QString &l : page) {
            if (l.trimmed().startsWith(start))
                return l.trimmed();
        }
        return {};
    }
};

}

// Each row gives a file name, the description stored for it, and the expected result in element
// text and in the title attribute. A description that is the default built from a name, even after
// changes, is fully encoded. Any other description keeps its markup and only has non-ASCII
// characters turned into references, plus quotes in the attribute.
TEST(PageEncoding, DescriptionsKeepTheirMarkupUnlessTheyHoldANameThatReadsAsMarkup)
{
    const struct {
        QString file, description, asText, asAttribute;
    } cases[] = {
        // The author's markup.
        {QStringLiteral("beach.jpg"), QStringLiteral("<b>Beach \u00C4</b>"), QStringLiteral("<b>Beach &#196;</b>"),
         QStringLiteral("<b>Beach &#196;</b>")},
        // A name that holds no "<" or "&" cannot be markup, so the author's markup around it stays.
        {QStringLiteral("sea \"view\".jpg"), QStringLiteral("sea \"view\" <i>at noon</i>"),
         QStringLiteral("sea \"view\" <i>at noon</i>"), QStringLiteral("sea &quot;view&quot; <i>at noon</i>")},
        // The default description of a hostile name, and the same after "Proper Words" and an addition.
        {QStringLiteral("\"><img src=x onerror=alert(1)>.jpg"), QStringLiteral("\"><img src=x onerror=alert(1)>"),
         QStringLiteral("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"),
         QStringLiteral("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;")},
        {QStringLiteral("\"><img src=x onerror=alert(1)>.jpg"), QStringLiteral("\"><Img Src=x Onerror=alert(1)> 2009"),
         QStringLiteral("&quot;&gt;&lt;Img Src=x Onerror=alert(1)&gt; 2009"),
         QStringLiteral("&quot;&gt;&lt;Img Src=x Onerror=alert(1)&gt; 2009")},
        // An entity in a name is shown as the name has it.
        {QStringLiteral("a&amp;b.jpg"), QStringLiteral("a&amp;b"), QStringLiteral("a&amp;amp;b"), QStringLiteral("a&amp;amp;b")},
        // Once the author wrote a description of their own, it is markup again.
        {QStringLiteral("a&amp;b.jpg"), QStringLiteral("Tom &amp; Jerry"), QStringLiteral("Tom &amp; Jerry"),
         QStringLiteral("Tom &amp; Jerry")},
    };
    for (const auto &c : cases) {
        EncodingSite site;
        // The description is passed both as short and as long description, so the caption, photo
        // title and long block can all be checked against asText.
        site.addPicture(c.file, c.description, QSize(120, 90), c.description);
        const PageGenerator generator = site.generator();
        // In the attribute form quotes become &quot;, while markup the author wrote stays as it
        // is.
        EXPECT_TRUE(generator.thumbnailCell(0).contains(QStringLiteral(" title=\"") + c.asAttribute + u'"'))
            << generator.thumbnailCell(0).toStdString();
        const QString caption = QStringLiteral("<td class=\"shortTP\">") + c.asText + QStringLiteral("</td>");
        EXPECT_EQ(site.line(generator.indexPage(0, 0, 1), QStringLiteral("<td class=\"shortTP\">")), caption);
        EXPECT_EQ(site.line(generator.menuPage(), QStringLiteral("<tr><td class=\"shortTP\">")),
                  QStringLiteral("<tr>") + caption + QStringLiteral("</tr>"));
        const QStringList photo = generator.photoPage(0, 0);
        EXPECT_EQ(site.line(photo, QStringLiteral("<div class=\"titlePP\">")),
                  QStringLiteral("<div class=\"titlePP\">") + c.asText + QStringLiteral("</div><br>"));
        EXPECT_EQ(site.line(photo, QStringLiteral("<div class=\"longPP\">")),
                  QStringLiteral("<div class=\"longPP\">") + c.asText + QStringLiteral("</div>"));
    }
}

TEST(PageEncoding, ProjectTextsCannotLeaveTheirAttributes)
{
    EncodingSite site;
    site.addPicture(QStringLiteral("a.jpg"), QStringLiteral("a"), QSize(120, 90));
    site.addPicture(QStringLiteral("b.jpg"), QStringLiteral("b"), QSize(120, 90));
    // The label holds an entity, a quote and an event attribute. In attribute values only the
    // quotes change, so &raquo; survives and the value cannot close early.
    const QString label = QStringLiteral("Next &raquo; \" onmouseover=\"x");
    const QString asAttribute = QStringLiteral("Next &raquo; &quot; onmouseover=&quot;x");
    for (const StyleKey key : {keys::firstCaption, keys::previousCaption, keys::nextCaption, keys::lastCaption})
        site.set(key, label);
    site.set(keys::pageNavigation, PageNavigation::Buttons);
    // A hand-edited size field.
    site.project.images[0].descriptions = PictureDescriptions::fromLine(QStringLiteral("0,\"a\",\"\",8><script>x</script>,6"));
    site.set(keys::navigationButtons, 1);
    const PageGenerator generator = site.generator();

    const QString bar = generator.pageNavigationBar(0, 2, QStringLiteral("C"));
    EXPECT_EQ(bar.count(QStringLiteral("alt=\"") + asAttribute + u'"'), 3) << bar.toStdString();
    // The strip has two previous cells and two next cells that carry the label. The active cell's
    // alt is "active".
    EXPECT_EQ(generator.thumbnailStrip(0).count(QStringLiteral("alt=\"") + asAttribute + u'"'), 4);
    const QString photoBar = generator.photoNavigationBar(1, 0, 0);
    // The previous button is written with spaces around '=' and after the opening quote, so it is
    // matched in that exact form.
    EXPECT_TRUE(photoBar.contains(QStringLiteral("alt = \" ") + asAttribute + u'"')) << photoBar.toStdString();
    EXPECT_TRUE(photoBar.contains(QStringLiteral("alt=\"") + asAttribute + u'"')) << photoBar.toStdString();
    // Picture 0 links to the next photo, so its image alt is the next caption.
    const QString picture = site.line(generator.photoPage(0, 0), QStringLiteral("<div class=\"foto\">"));
    EXPECT_TRUE(picture.contains(QStringLiteral("width=\"8&gt;&lt;script&gt;x&lt;/script&gt;\" height=\"6\"")))
        << picture.toStdString();
    EXPECT_TRUE(picture.contains(QStringLiteral(" alt=\"") + asAttribute + u'"')) << picture.toStdString();

    // In element text the labels stay the author's markup.
    site.set(keys::navigationButtons, 0);
    EXPECT_TRUE(
        site.generator().photoNavigationBar(1, 0, 0).contains(QStringLiteral(">&nbsp;") + label + QStringLiteral("&nbsp;<")));
}

TEST(PageEncoding, IndexAndOwnPageNamesAreLinkedEncoded)
{
    EncodingSite site;
    site.addPicture(QStringLiteral("a.jpg"), QStringLiteral("a"), QSize(120, 90));
    // A name with a space and '?' stays the file name, but it must be percent-encoded in every
    // href.
    site.set(keys::indexFileName, QStringLiteral("our trip?.html"));
    site.set(keys::pageNavigation, PageNavigation::Text);
    PageGenerator generator = site.generator();
    EXPECT_EQ(generator.indexPageName(0), QStringLiteral("our trip?.html"));
    // Later index pages get their number inserted before the extension, so page 1 becomes "our
    // trip?2.html".
    EXPECT_EQ(generator.indexPageName(1), QStringLiteral("our trip?2.html"));
    const QString bar = generator.pageNavigationBar(2, 3, QStringLiteral("C"));
    EXPECT_TRUE(bar.contains(QStringLiteral("<a href=\"our%20trip%3F.html\">"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("<a href=\"our%20trip%3F2.html\">"))) << bar.toStdString();
    // Photo pages link the index with a "../" prefix. Page 1 maps to the second index file.
    EXPECT_TRUE(generator.photoNavigationBar(0, 1, 1).contains(QStringLiteral("<a href=\"../our%20trip%3F2.html\">")));

    // The generator made above is reused, and its frameset and menu follow these later settings.
    // It therefore reads the fixture's current settings.
    site.set(keys::useOwnPage, 1);
    site.set(keys::linkToOwnPage, 1);
    site.set(keys::ownPageLinkText, QStringLiteral("<b>Welcome</b>"));
    // Surrounding spaces are dropped before encoding. The inner spaces, quotes and '?' are
    // percent-encoded, and the apostrophe stays.
    generator.setOwnPageName(QStringLiteral(" what's new? \"x\".htm "));
    const QString encoded = QStringLiteral("what's%20new%3F%20%22x%22.htm");
    EXPECT_TRUE(generator.frameset().join(u'\n').contains(QStringLiteral("<frame name=\"main_screen\" src=\"") + encoded + u'"'));
    // The link text is markup and is written unchanged.
    EXPECT_TRUE(generator.menuPage().contains(QStringLiteral("<center><a href=\"") + encoded +
                                              QStringLiteral("\" target=\"main_screen\"><b>Welcome</b></a></center><br>")));
}
