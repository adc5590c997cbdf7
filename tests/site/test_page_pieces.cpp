/*
 * Checks the free functions that turn text into page pieces: the text and markup encoders, URL and
 * CSS name encoding, attribute and charset escaping, the head and footer lines, and the byte form
 * of a finished page. Each test calls them directly with literal input, without a site fixture.
 */
#include "TestSupport.h"

#include "core/ProgramSettings.h"
#include "site/PagePieces.h"

using namespace kelmo;

// EncodeText turns &, <, >, ' and " into entities, and EncodeMarkup keeps them. Both turn each
// tab, CR and LF into one space, so "\r\n" gives two spaces. Both write every non-ASCII UTF-16
// unit as a decimal reference. '~' and DEL pass through, and an empty string stays empty.
TEST(PagePieces, EncodersTurnMarkupControlsAndNonAsciiIntoText)
{
    const struct {
        QString text, asText, asMarkup;
    } cases[] = {
        {QStringLiteral("Tom & Jerry's <b>"), QStringLiteral("Tom &amp; Jerry&#39;s &lt;b&gt;"),
         QStringLiteral("Tom & Jerry's <b>")},
        {QStringLiteral("<b>\u00C4</b>"), QStringLiteral("&lt;b&gt;&#196;&lt;/b&gt;"), QStringLiteral("<b>&#196;</b>")},
        {QStringLiteral("a\tb\r\nc\"d"), QStringLiteral("a b  c&quot;d"), QStringLiteral("a b  c\"d")},
        // One reference per UTF-16 unit: a character outside the basic plane gives two.
        {QString::fromUtf8("\xF0\x9F\x98\x80~\x7F"), QStringLiteral("&#55357;&#56832;~\x7F"),
         QStringLiteral("&#55357;&#56832;~\x7F")},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeText(c.text), c.asText);
        EXPECT_EQ(EncodeMarkup(c.text), c.asMarkup);
    }
}

// UrlEncodedName percent-encodes the UTF-8 bytes of whatever it doesn't keep; 'é' becomes %C3%A9.
// '#', '?', '%', '&', ':', '\', quotes and angle brackets are encoded, while '(', ')', '=', ';',
// '~' and the apostrophe stay. Its second argument decides whether spaces become %20. CssUrlName
// always encodes spaces, and it also encodes parentheses, ';' and the apostrophe.
TEST(PagePieces, UrlEncodingLeavesOnlyWhatAPathSegmentAllows)
{
    const struct {
        QString name, encoded, spacesKept, css;
    } cases[] = {
        // Names of plain characters stay as they are.
        {QStringLiteral("IMG_0012 (2)-x~y.jpg"), QStringLiteral("IMG_0012%20(2)-x~y.jpg"), QStringLiteral("IMG_0012 (2)-x~y.jpg"),
         QStringLiteral("IMG_0012%20%282%29-x~y.jpg")},
        {QStringLiteral("#1 first.jpg"), QStringLiteral("%231%20first.jpg"), QStringLiteral("%231 first.jpg"),
         QStringLiteral("%231%20first.jpg")},
        {QStringLiteral("what?.jpg"), QStringLiteral("what%3F.jpg"), QStringLiteral("what%3F.jpg"),
         QStringLiteral("what%3F.jpg")},
        {QStringLiteral("100% sure.jpg"), QStringLiteral("100%25%20sure.jpg"), QStringLiteral("100%25 sure.jpg"),
         QStringLiteral("100%25%20sure.jpg")},
        {QStringLiteral("a&amp;b.jpg"), QStringLiteral("a%26amp;b.jpg"), QStringLiteral("a%26amp;b.jpg"),
         QStringLiteral("a%26amp%3Bb.jpg")},
        {QStringLiteral("\"><img src=x onerror=alert(1)>.jpg"), QStringLiteral("%22%3E%3Cimg%20src=x%20onerror=alert(1)%3E.jpg"),
         QStringLiteral("%22%3E%3Cimg src=x onerror=alert(1)%3E.jpg"),
         QStringLiteral("%22%3E%3Cimg%20src=x%20onerror=alert%281%29%3E.jpg")},
        // A colon cannot make the name read as a scheme; a backslash is no folder separator.
        {QStringLiteral("javascript:x\\y.jpg"), QStringLiteral("javascript%3Ax%5Cy.jpg"),
         QStringLiteral("javascript%3Ax%5Cy.jpg"), QStringLiteral("javascript%3Ax%5Cy.jpg")},
        {QStringLiteral("\u00E9t\u00E9 \U0001F600.jpg"), QStringLiteral("%C3%A9t%C3%A9%20%F0%9F%98%80.jpg"),
         QStringLiteral("%C3%A9t%C3%A9 %F0%9F%98%80.jpg"), QStringLiteral("%C3%A9t%C3%A9%20%F0%9F%98%80.jpg")},
        {QStringLiteral("it's.jpg"), QStringLiteral("it's.jpg"), QStringLiteral("it's.jpg"), QStringLiteral("it%27s.jpg")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UrlEncodedName(c.name, true), c.encoded);
        EXPECT_EQ(UrlEncodedName(c.name, false), c.spacesKept);
        EXPECT_EQ(CssUrlName(c.name), c.css);
    }
}

// AttributeValue escapes only the double quote and keeps markup and entities. CharSetLine fully
// encodes the charset inside its content value.
TEST(PagePieces, AttributeValuesAndTheCharsetCannotEndTheirAttribute)
{
    EXPECT_EQ(AttributeValue(QStringLiteral("<b>Next</b> &raquo; \"x\" it's")),
              QStringLiteral("<b>Next</b> &raquo; &quot;x&quot; it's"));
    EXPECT_EQ(CharSetLine(QStringLiteral("x\"><script>")),
              QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=x&quot;&gt;&lt;script&gt;\">"));
}

// A charset of a single space ends up as UTF-8 in the meta line. PageHead's second argument picks
// the doctype: false gives the full HTML 4.01 Transitional line with its DTD, and true gives the
// short lowercase form.
TEST(PagePieces, HeadDependsOnScrollbarsAndCharsetSettings)
{
    ProgramSettings program;
    program.charSet = QStringLiteral(" ");
    SiteSettings settings = SiteSettings::from(program);
    EXPECT_EQ(PageHead(settings, false),
              QStringList({QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                          "\"http://www.w3.org/TR/html4/loose.dtd\">"),
                           QStringLiteral("<html><head>"),
                           QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"),
                           QStringLiteral("<meta name=\"Generator\" content=\"Kelmo 3.4 by Tarvel\">")}));

    // With addCharSet off, the charset meta line is left out, and the generator line follows right
    // after the html/head line.
    settings.addCharSet = false;
    EXPECT_EQ(PageHead(settings, true),
              QStringList({QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
                           QStringLiteral("<html><head>"),
                           QStringLiteral("<meta name=\"Generator\" content=\"Kelmo 3.4 by Tarvel\">")}));
    // An empty charset becomes UTF-8, and a named one passes through unchanged.
    EXPECT_EQ(NormalizedCharSet(QString()), QStringLiteral("UTF-8"));
    EXPECT_EQ(NormalizedCharSet(QStringLiteral("ISO-8859-1")), QStringLiteral("ISO-8859-1"));
}

TEST(PagePieces, FooterLinksTheHomePage)
{
    EXPECT_EQ(FooterLine(),
              QStringLiteral("<div class=\"recl\"><a href=\"https://kelmo.tarvel.example/\" "
                             "target=\"_blank\">Kelmo 3.4</a></div>"));
}

// Every line, including empty ones, ends in CRLF, and text is written as UTF-8, so 'é' becomes the
// bytes C3 A9. An empty list gives no bytes.
TEST(PagePieces, PagesAreUtf8WithCrLfAfterEveryLine)
{
    EXPECT_EQ(PageBytes({QStringLiteral("a"), QString(), QStringLiteral("\u00E9")}), QByteArray("a\r\n\r\n\xC3\xA9\r\n"));
    EXPECT_EQ(PageBytes({}), QByteArray());
}
