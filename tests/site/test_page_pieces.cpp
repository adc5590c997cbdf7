#include "TestSupport.h"

#include "core/ProgramSettings.h"
#include "site/PagePieces.h"

using namespace kelmo;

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

TEST(PagePieces, UrlEncodingReplacesSpacesOnly)
{
    EXPECT_EQ(UrlEncodedName(QStringLiteral("sea view #1.jpg"), true), QStringLiteral("sea%20view%20#1.jpg"));
    EXPECT_EQ(UrlEncodedName(QStringLiteral("sea view.jpg"), false), QStringLiteral("sea view.jpg"));
    EXPECT_EQ(UrlEncodedName(QStringLiteral("\u00E9t\u00E9.jpg"), true), QStringLiteral("\u00E9t\u00E9.jpg"));
}

TEST(PagePieces, HeadDependsOnScrollbarsAndCharsetSettings)
{
    ProgramSettings program;
    program.deCharSet = QStringLiteral(" ");
    SiteSettings settings = SiteSettings::from(program);
    EXPECT_EQ(PageHead(settings, false),
              QStringList({QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                          "\"http://www.w3.org/TR/html4/loose.dtd\">"),
                           QStringLiteral("<html><head>"),
                           QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"),
                           QStringLiteral("<meta name=\"Generator\" content=\"Kelmo 3.4 by Tarvel\">")}));

    settings.addCharSet = false;
    EXPECT_EQ(PageHead(settings, true),
              QStringList({QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
                           QStringLiteral("<html><head>"),
                           QStringLiteral("<meta name=\"Generator\" content=\"Kelmo 3.4 by Tarvel\">")}));
    EXPECT_EQ(NormalizedCharSet(QString()), QStringLiteral("UTF-8"));
    EXPECT_EQ(NormalizedCharSet(QStringLiteral("ISO-8859-1")), QStringLiteral("ISO-8859-1"));
}

TEST(PagePieces, FooterLinksTheHomePage)
{
    EXPECT_EQ(FooterLine(), QStringLiteral("<div class=\"recl\"><a href=\"https://kelmo.tarvel.example/\" "
                                           "target=\"_blank\">Kelmo 3.4</a></div>"));
}

TEST(PagePieces, PagesAreUtf8WithCrLfAfterEveryLine)
{
    EXPECT_EQ(PageBytes({QStringLiteral("a"), QString(), QStringLiteral("\u00E9")}), QByteArray("a\r\n\r\n\xC3\xA9\r\n"));
    EXPECT_EQ(PageBytes({}), QByteArray());
}
