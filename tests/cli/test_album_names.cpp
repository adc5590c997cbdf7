#include "AlbumChecks.h"
#include "CliFixture.h"
#include "PictureFiles.h"

#include "core/IniFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

// Pictures whose names are markup, URL syntax, entities or accented text, made into an album by
// kelmo-cli as a user would: no name becomes markup, every link finds its file, and the album
// `new` makes is the album every later run makes.
namespace {

const QStringList kNames = {
    QStringLiteral("\"><img src=x onerror=alert(1)>.jpg"),
    QStringLiteral("#1 first.jpg"),
    QStringLiteral("what?.jpg"),
    QStringLiteral("100% sure.jpg"),
    QStringLiteral("a&amp;b.jpg"),
    QStringLiteral("\u00E9t\u00E9 \u00E0 la plage.jpg"),
    QStringLiteral("javascript:alert(1).jpg"),
    QStringLiteral("sea  view .jpg"),
};

// The pages and stylesheet of an album, by path inside it.
QMap<QString, QByteArray> pagesOf(const QString &album)
{
    QMap<QString, QByteArray> pages;
    QDirIterator it(album, {QStringLiteral("*.htm*"), QStringLiteral("*.css")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        pages.insert(QDir(album).relativeFilePath(file), readBytes(file));
    }
    return pages;
}

}

class AlbumNamesTest : public CliFixture { };

TEST_F(AlbumNamesTest, NewMakesTheWholeAlbumSafelyAndLaterRunsMakeItAgain)
{
    for (const QString &name : kNames)
        writePicture(path("photos/") + name, 40, 30);
    const QString album = path("web/trip");
    const CliRun made =
        cli({"new", "--photos", path("photos"), "--album", album, "--project", "trip", "--title", "Tom & Jerry's trip"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString project = made.out.trimmed();

    const QMap<QString, QByteArray> first = pagesOf(album);
    // The index page, the stylesheet, the viewer's two stylesheets and a photo page each.
    EXPECT_EQ(first.size(), 4 + kNames.size()) << QStringList(first.keys()).join(u' ').toStdString();
    EXPECT_EQ(UnresolvedLinks(album), QStringList());
    EXPECT_EQ(ForeignMarkup(album), QStringList());
    // The names are there, as text: a new project shows no description that only repeats its
    // file name, so they stand in the alternative texts.
    const QString index = QString::fromUtf8(first.value(QStringLiteral("index.html")));
    EXPECT_TRUE(index.contains(QStringLiteral(" title=\"\" alt=\"&quot;&gt;&lt;img src=x onerror=alert(1)&gt;.jpg\"")))
        << index.toStdString();
    EXPECT_TRUE(index.contains(QStringLiteral(" title=\"\" alt=\"a&amp;amp;b.jpg\"")));
    EXPECT_TRUE(first.value(QStringLiteral("images/foto0.html")).contains("<div class=\"titlePP\"></div>"));
    EXPECT_TRUE(index.contains(QStringLiteral("<title>Tom &amp; Jerry&#39;s trip</title>")));

    // The project as `new` left it gives the same pages as after a load.
    const CliRun again = cli({"create-all", project});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QMap<QString, QByteArray> second = pagesOf(album);
    EXPECT_EQ(QStringList(second.keys()), QStringList(first.keys()));
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(second.value(it.key()), it.value()) << it.key().toStdString();

    // Shown, the descriptions hold the names as text.
    ASSERT_EQ(cli({"set", project, "Screens.hideNameCaptions=0"}).exitCode, 0);
    ASSERT_EQ(cli({"create-pages", project}).exitCode, 0);
    const QString shown = QString::fromUtf8(readBytes(album + QStringLiteral("/index.html")));
    EXPECT_TRUE(shown.contains(QStringLiteral(" title=\"&quot;&gt;&lt;img src=x onerror=alert(1)&gt;\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" title=\"a&amp;amp;b\"")));
    EXPECT_TRUE(readBytes(album + QStringLiteral("/images/foto0.html"))
                    .contains("<div class=\"titlePP\">&quot;&gt;&lt;img src=x onerror=alert(1)&gt;</div>"));
    EXPECT_EQ(UnresolvedLinks(album), QStringList());
    EXPECT_EQ(ForeignMarkup(album), QStringList());

    // The same pictures as a framed album, with navigation bars and the strip on the photo pages.
    {
        kelmo::Utf16IniFile ini(project);
        ini.writeString(QStringLiteral("Framed"), QStringLiteral("cbframedalbum"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Framed"), QStringLiteral("UNavBut"), QStringLiteral("1"));
        ini.writeString(QStringLiteral("Framed"), QStringLiteral("ShortDesc"), QStringLiteral("1"));
        ASSERT_TRUE(ini.store().ok());
    }
    const CliRun framed = cli({"create-pages", project});
    ASSERT_EQ(framed.exitCode, 0) << framed.err.toStdString();
    EXPECT_TRUE(QFileInfo(album + QStringLiteral("/menu.html")).isFile());
    EXPECT_TRUE(readBytes(album + QStringLiteral("/index.html")).contains("<frameset"));
    EXPECT_EQ(UnresolvedLinks(album), QStringList());
    EXPECT_EQ(ForeignMarkup(album), QStringList());
}
