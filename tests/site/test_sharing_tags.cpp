// The album address: each page's canonical link and the tags a shared link shows, only with an
// address that is absolute http(s) and safe in an attribute.
#include "SiteFixture.h"
#include "TestSupport.h"

#include "core/TextUtils.h"
#include "site/AlbumAddress.h"

using namespace kelmo;

namespace {

// Fixes the settings the tests below depend on: index.html as the index file name, "Walk" as the
// title, and long descriptions shown rather than replaced by EXIF data. No album address is set
// here, so each test sets its own before it renders a page.
SiteFixture sharedSite(int pictures)
{
    SiteFixture site(pictures);
    site.set(keys::indexFileName, QStringLiteral("index.html"));
    site.set(keys::indexTitle, QStringLiteral("Walk"));
    site.set(keys::colouredScrollbars, 0);
    site.set(keys::addLongDescriptions, 1);
    site.set(keys::exifInsteadOfLongDescription, 0);
    return site;
}

// Gathers the lines that carry sharing data in three groups: og: tags, then twitter: tags, then
// the canonical link. The result follows those groups, not the page's order, and an empty list
// means the page has none of them. Each line is matched by substring.
QStringList sharingLines(const QStringList &page)
{
    QStringList lines = page.filter(QStringLiteral("<meta property=\"og:"));
    lines << page.filter(QStringLiteral("<meta name=\"twitter:")) << page.filter(QStringLiteral("rel=\"canonical\""));
    return lines;
}

}

TEST(SharingTags, OnlyAnAbsoluteWebAddressGivesTags)
{
    const QString notWeb = QStringLiteral("it is not an absolute http:// or https:// address");
    const QString unsafe = QStringLiteral("it holds spaces, quotes or control characters");
    const struct {
        const char *address;
        // The index page's canonical address; empty for no tags.
        const char *canonical;
        // Empty for an accepted address, and also for an empty or blank one, which gives no tags
        // yet is not refused.
        QString reason;
    } cases[] = {
        {"https://photos.example.org/walk/", "https://photos.example.org/walk/index.html", {}},
        {"https://photos.example.org/walk", "https://photos.example.org/walk/index.html", {}},
        {"  HTTP://Example.org  ", "http://example.org/index.html", {}},
        {"https://example.org:8443/Fotos%20Sommer/", "https://example.org:8443/Fotos%20Sommer/index.html", {}},
        {"https://example.org/\u00c4hren/", "https://example.org/%C3%84hren/index.html", {}},
        {"", "", {}},
        {"   ", "", {}},
        {"javascript:alert(1)", "", notWeb},
        {"/album/", "", notWeb},
        {"photos.example.org/walk/", "", notWeb},
        {"ftp://example.org/album/", "", notWeb},
        {"https:///album/", "", notWeb},
        {"https://example.org/our walk/", "", unsafe},
        {"https://example.org/\"><script>alert(1)</script>", "", unsafe},
        {"https://example.org/it's/", "", unsafe},
        {"https://example.org/a\tb/", "", unsafe},
        {"https://example.org/a\x01/", "", unsafe},
        {"https://example.org/album/?page=1", "", "it is not the address of a folder: it holds a \"?\" or \"#\""},
        {"https://example.org/album/#top", "", "it is not the address of a folder: it holds a \"?\" or \"#\""},
    };
    for (const auto &c : cases) {
        // A fresh site for each case, so no address from an earlier case stays in the settings.
        SiteFixture site = sharedSite(1);
        site.set(keys::albumAddress, QString::fromUtf8(c.address));
        const QStringList lines = sharingLines(site.generator().indexPage(0, 0, 1));
        const QString canonical = QString::fromUtf8(c.canonical);
        // When no canonical address is expected, not even one sharing line may appear. Otherwise
        // only the canonical link is checked here; the other tags are checked in the next test.
        if (canonical.isEmpty())
            EXPECT_EQ(lines, QStringList()) << c.address;
        else
            EXPECT_TRUE(lines.contains(QStringLiteral("<link rel=\"canonical\" href=\"") + canonical + QStringLiteral("\">")))
                << c.address << "\n"
                << lines.join(u'\n').toStdString();
        // The refusal is checked apart from the page. It has three lines: a fixed heading, the
        // trimmed address as PrintableText renders it, and the case's reason.
        const QString refusal = AlbumAddressRefusal(QString::fromUtf8(c.address));
        if (c.reason.isEmpty())
            EXPECT_EQ(refusal, QString()) << c.address;
        else
            EXPECT_EQ(refusal,
                      QStringLiteral("Cannot use the album address:\n") + PrintableText(TrimText(QString::fromUtf8(c.address))) +
                          u'\n' + c.reason);
    }
}

// Every value is encoded for its attribute; paths as the pages link them, always percent-encoded.
TEST(SharingTags, EveryPageNamesItselfAndItsPicture)
{
    // Starts with no pictures and adds two by hand, so the test controls their names, descriptions
    // and sizes.
    SiteFixture site = sharedSite(0);
    site.set(keys::albumAddress, QStringLiteral("https://photos.example.org/walk"));
    // The title holds "&", quotes and a tag, so every tag below also shows how the title is
    // encoded inside an attribute.
    site.set(keys::indexTitle, QStringLiteral("Tom & \"Jerry\" <b>"));
    site.addPicture(QStringLiteral("my pic&1.jpg"), QStringLiteral("<b>Sun</b> & \"sea\""), QSize(120, 90),
                    QStringLiteral("Line<br>two \"q\" caf\u00e9"));
    site.addPicture(QStringLiteral("b.jpg"), QString(), QSize(120, 90));
    const PageGenerator generator = site.generator();
    const QString album = QStringLiteral("https://photos.example.org/walk/");
    // The album address gains its slash, and the picture's path is percent-encoded: the space
    // becomes "%20" and "&" becomes "%26".
    const QString firstImage = album + QStringLiteral("images/my%20pic%261.jpg");
    const QString title = QStringLiteral("Tom &amp; &quot;Jerry&quot; &lt;b&gt;");

    const QStringList index = generator.indexPage(1, 1, 2);
    // Takes the fourteen lines from the title on, so the check pins the order of the tags and that
    // the stylesheet link follows right after them. The second index page puts " #2" in its titles
    // and index2.html in its addresses. Its og:description carries the bare title, and its image
    // is b.jpg, not the first picture.
    const QStringList indexHead = index.mid(index.indexOf(QStringLiteral("<title>") + title + QStringLiteral(" #2</title>")), 14);
    EXPECT_EQ(indexHead,
              QStringList({
                  "<title>" + title + " #2</title>",
                  "<link rel=\"canonical\" href=\"" + album + "index2.html\">",
                  "<meta property=\"og:type\" content=\"website\">",
                  "<meta property=\"og:title\" content=\"" + title + " #2\">",
                  "<meta property=\"og:description\" content=\"" + title + "\">",
                  "<meta property=\"og:url\" content=\"" + album + "index2.html\">",
                  "<meta property=\"og:image\" content=\"" + album + "images/b.jpg\">",
                  "<meta property=\"og:image:width\" content=\"800\">",
                  "<meta property=\"og:image:height\" content=\"600\">",
                  "<meta name=\"twitter:card\" content=\"summary_large_image\">",
                  "<meta name=\"twitter:title\" content=\"" + title + " #2\">",
                  "<meta name=\"twitter:description\" content=\"" + title + "\">",
                  "<meta name=\"twitter:image\" content=\"" + album + "images/b.jpg\">",
                  "<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">",
              }))
        << index.join(u'\n').toStdString();

    // On the first photo page the title comes from the short description and the description from
    // the long one. In the long one "<br>" turns into a space and "é" is written as "&#233;".
    const QStringList photo = sharingLines(generator.photoPage(0, 0));
    const QString shortTitle = QStringLiteral("&lt;b&gt;Sun&lt;/b&gt; &amp; &quot;sea&quot;");
    const QString longText = QStringLiteral("Line two &quot;q&quot; caf&#233;");
    for (const QString &line : {"<link rel=\"canonical\" href=\"" + album + "images/foto0.html\">",
                                "<meta property=\"og:title\" content=\"" + shortTitle + "\">",
                                "<meta property=\"og:description\" content=\"" + longText + "\">",
                                "<meta property=\"og:image\" content=\"" + firstImage + "\">",
                                "<meta name=\"twitter:description\" content=\"" + longText + "\">"})
        EXPECT_TRUE(photo.contains(line)) << line.toStdString() << "\n" << photo.join(u'\n').toStdString();

    // Without descriptions a photo page is described by the album's title; a long description the
    // page does not show is not shown to a shared link either.
    EXPECT_TRUE(sharingLines(generator.photoPage(1, 1)).contains("<meta property=\"og:description\" content=\"" + title + "\">"));
    // With long descriptions off, the short description stands in with its markup dropped:
    // "<b>Sun</b> & \"sea\"" becomes "Sun &amp; &quot;sea&quot;".
    site.set(keys::addLongDescriptions, 0);
    EXPECT_TRUE(sharingLines(site.generator().photoPage(0, 0))
                    .contains("<meta property=\"og:description\" content=\"Sun &amp; &quot;sea&quot;\">"));

    // In a framed album the frameset takes index.html as its address and the menu page takes
    // menu.html; both show the first picture.
    site.set(keys::framedAlbum, 1);
    const PageGenerator framed = site.generator();
    for (const auto &[page, address] : {std::pair{framed.frameset(), album + QStringLiteral("index.html")},
                                        std::pair{framed.menuPage(), album + QStringLiteral("menu.html")}}) {
        const QStringList lines = sharingLines(page);
        EXPECT_TRUE(lines.contains("<meta property=\"og:url\" content=\"" + address + "\">")) << address.toStdString();
        EXPECT_TRUE(lines.contains("<meta property=\"og:image\" content=\"" + firstImage + "\">")) << address.toStdString();
    }
}

TEST(SharingTags, SitemapListsEveryPageAsAnAbsoluteAddress)
{
    SiteFixture site = sharedSite(2);
    // The "&" in the address is escaped as "&amp;" for the XML, while the space in "my index.html"
    // is percent-encoded.
    site.set(keys::albumAddress, QStringLiteral("https://example.org/a&b/"));
    // The given index pages come first, in the order passed, then one photo page per picture:
    // foto0.html and foto1.html for the two here.
    EXPECT_EQ(site.generator().sitemap({QStringLiteral("my index.html"), QStringLiteral("index2.html")}),
              QStringList({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                           "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">",
                           "<url><loc>https://example.org/a&amp;b/my%20index.html</loc></url>",
                           "<url><loc>https://example.org/a&amp;b/index2.html</loc></url>",
                           "<url><loc>https://example.org/a&amp;b/images/foto0.html</loc></url>",
                           "<url><loc>https://example.org/a&amp;b/images/foto1.html</loc></url>", "</urlset>"}));
    // A refused address gives no sitemap at all, not even an empty urlset.
    site.set(keys::albumAddress, QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(site.generator().sitemap({QStringLiteral("index.html")}), QStringList());
}
