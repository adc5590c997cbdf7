// Albums made by kelmo-cli in every shipped theme, laid out by headless Chromium at a desktop and a
// phone size, and measured: nothing wider than the screen, the photo fully in view, touch-sized
// navigation on a phone, wrapping thumbnail rows, and the desktop layout of the classic pages.
#include "BrowserDriver.h"
#include "PictureFiles.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>

namespace {

constexpr Screen kDesktop{"1280x900", 1280, 900, false};
constexpr Screen kPhone{"390x844 phone", 390, 844, true};

// The pages measured in each album: an index page with its page bar, and a photo page with its
// thumbnail strip and navigation bar.
const char *const kPages[] = {"index.html", "images/foto1.html"};

class PhonePages : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Landscape, portrait and a panorama wider than any screen, enough for two thumbnail rows.
        const QString photos = path(QStringLiteral("photos/"));
        const int heights[] = {1200, 1400, 700, 900, 1200, 768};
        for (std::size_t i = 0; i < std::size(heights); ++i)
            writePicture(photos + QStringLiteral("photo%1.jpg").arg(i), int(std::lround(kPhotoRatios[i] * heights[i])),
                         heights[i]);
    }

    // A new album in the theme with the descriptions under the thumbnails and one row of them a
    // page, so the index pages have their navigation bar; with classic set, the pages as a
    // project without the Screens switches writes them. The thumbnails are 110 px, so that the
    // classic photo page's strip of five fits the desktop screen.
    QString makeAlbum(const QString &theme, int number, bool classic, const QStringList &more = {})
    {
        const QString name = QStringLiteral("%1%2").arg(classic ? u'c' : u'p').arg(number);
        const QString album = path(QStringLiteral("albums/") + name);
        const CliRun made =
            runCli({QStringLiteral("new"), QStringLiteral("--photos"), path(QStringLiteral("photos")), QStringLiteral("--album"),
                    album, QStringLiteral("--project"), name, QStringLiteral("--theme"), theme},
                   userDataFolder());
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        const QString project = made.out.trimmed();
        // The descriptions are the file names, which a new project would not show.
        QStringList settings{QStringLiteral("set"),
                             project,
                             QStringLiteral("MainPage.withcap=1"),
                             QStringLiteral("MainPage.row=1"),
                             QStringLiteral("Screens.hideNameCaptions=0"),
                             QStringLiteral("Options.nwidth=110")};
        if (classic)
            settings << QStringLiteral("Screens.phone=0") << QStringLiteral("Screens.keyboard=0")
                     << QStringLiteral("Screens.accessible=0");
        settings << more;
        EXPECT_EQ(runCli(settings, userDataFolder()).exitCode, 0);
        EXPECT_EQ(runCli({QStringLiteral("create-all"), project}, userDataFolder()).exitCode, 0);
        return album + u'/';
    }

    // Lays every page out at its screen; one object per job, in order.
    QJsonArray measure(const QJsonArray &jobs)
    {
        DriverAnswer answer = runBrowserDriver(KELMO_PAGE_METRICS, jobs);
        skipped = answer.skipped;
        return answer.results;
    }

    static QJsonObject job(const QString &page, const Screen &screen = kDesktop)
    {
        return {{QStringLiteral("url"), QUrl::fromLocalFile(page).toString()},
                {QStringLiteral("width"), screen.width},
                {QStringLiteral("height"), screen.height},
                {QStringLiteral("phone"), screen.touch}};
    }

    // The photos' width over height, in album order.
    static constexpr double kPhotoRatios[] = {1600.0 / 1200, 900.0 / 1400, 3000.0 / 700,
                                              1200.0 / 900,  800.0 / 1200, 1024.0 / 768};

    QString skipped;
};

QStringList shippedThemes(const QString &userData)
{
    const CliRun listed = runCli({QStringLiteral("themes")}, userData);
    EXPECT_EQ(listed.exitCode, 0);
    return listed.out.split(u'\n', Qt::SkipEmptyParts);
}

// The boxes of the photo, thumbnails and buttons, which the desktop layout must keep.
std::string boxes(const QJsonObject &page)
{
    const QJsonArray kept{page.value(QStringLiteral("photo")), page.value(QStringLiteral("thumbs")),
                          page.value(QStringLiteral("buttons"))};
    return QJsonDocument(kept).toJson(QJsonDocument::Compact).toStdString();
}

TEST_F(PhonePages, FitPhonesAndKeepTheDesktopLayout)
{
    const QStringList themes = shippedThemes(userDataFolder());
    ASSERT_GE(themes.size(), 2);
    QJsonArray jobs;
    for (int t = 0; t < themes.size(); ++t) {
        const QString phoneAlbum = makeAlbum(themes[t], t, false);
        const QString classicAlbum = makeAlbum(themes[t], t, true);
        for (const char *page : kPages)
            jobs << job(phoneAlbum + QLatin1String(page), kDesktop) << job(phoneAlbum + QLatin1String(page), kPhone)
                 << job(classicAlbum + QLatin1String(page), kDesktop);
    }
    const QJsonArray results = measure(jobs);
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_EQ(results.size(), jobs.size());

    int at = 0;
    for (const QString &theme : themes) {
        for (const char *page : kPages) {
            const QJsonObject desktop = results[at++].toObject();
            const QJsonObject phone = results[at++].toObject();
            const QJsonObject classic = results[at++].toObject();
            const bool photoPage = QLatin1String(page).startsWith(QLatin1String("images/"));
            for (const auto &[screen, measured] : {std::pair{kDesktop, desktop}, std::pair{kPhone, phone}}) {
                SCOPED_TRACE(theme.toStdString() + ", " + page + ", " + screen.name);
                const int width = measured.value(QStringLiteral("clientWidth")).toInt();
                EXPECT_EQ(width, screen.width);
                EXPECT_LE(measured.value(QStringLiteral("scrollWidth")).toInt(), width);
                const QJsonObject photo = measured.value(QStringLiteral("photo")).toObject();
                EXPECT_EQ(photo.isEmpty(), !photoPage);
                if (!photo.isEmpty()) {
                    EXPECT_GE(photo.value(QStringLiteral("left")).toDouble(), 0);
                    EXPECT_LE(photo.value(QStringLiteral("right")).toDouble(), width);
                }
                const QJsonArray thumbs = measured.value(QStringLiteral("thumbs")).toArray();
                EXPECT_FALSE(thumbs.isEmpty());
                for (const QJsonValue thumb : thumbs) {
                    EXPECT_GE(thumb[QStringLiteral("left")].toDouble(), 0);
                    EXPECT_LE(thumb[QStringLiteral("right")].toDouble(), width);
                }
                EXPECT_EQ(measured.value(QStringLiteral("coarse")).toBool(), screen.touch);
                const QJsonArray buttons = measured.value(QStringLiteral("buttons")).toArray();
                EXPECT_FALSE(buttons.isEmpty());
                if (screen.touch) {
                    for (const QJsonValue button : buttons)
                        EXPECT_GE(button[QStringLiteral("height")].toDouble(), 40);
                }
            }
            SCOPED_TRACE(theme.toStdString() + ", " + page);
            EXPECT_EQ(boxes(desktop), boxes(classic)) << "the desktop layout changed";
            if (!photoPage) {
                EXPECT_GT(phone.value(QStringLiteral("thumbRows")).toInt(), desktop.value(QStringLiteral("thumbRows")).toInt());
            }
        }
    }
}

// The responsive index (a new album's) in justified rows and in square crops: nothing wider than
// the screen from 320 px up, every thumbnail inside it, and each keeping its photo's aspect ratio
// in rows of even height, or square.
TEST_F(PhonePages, ResponsiveIndexFitsEveryWidthAndKeepsTheThumbnailsShape)
{
    const QString theme = shippedThemes(userDataFolder()).value(0);
    const Screen screens[] = {{"320x700 phone", 320, 700, true}, kPhone, {"1366x900", 1366, 900, false}};
    QJsonArray jobs;
    for (const bool squares : {false, true}) {
        const QString album =
            makeAlbum(theme, 100 + int(squares), false,
                      {QStringLiteral("MainPage.row=3"), QStringLiteral("Screens.squares=%1").arg(int(squares))});
        for (const Screen &screen : screens)
            jobs << job(album + QStringLiteral("index.html"), screen);
    }
    const QJsonArray results = measure(jobs);
    if (!skipped.isEmpty())
        GTEST_SKIP() << "chromium cannot start: " << skipped.toStdString();
    ASSERT_EQ(results.size(), jobs.size());
    int at = 0;
    for (const bool squares : {false, true}) {
        for (const Screen &screen : screens) {
            SCOPED_TRACE(std::string(squares ? "squares, " : "justified, ") + screen.name);
            const QJsonObject measured = results[at++].toObject();
            EXPECT_EQ(measured.value(QStringLiteral("clientWidth")).toInt(), screen.width);
            EXPECT_LE(measured.value(QStringLiteral("scrollWidth")).toInt(), screen.width);
            const QJsonArray thumbs = measured.value(QStringLiteral("thumbs")).toArray();
            ASSERT_EQ(thumbs.size(), qsizetype(std::size(kPhotoRatios)));
            // A justified row reaches across the screen but for the margins and the cell's frame.
            double firstRowRight = 0;
            for (const QJsonValue thumb : thumbs) {
                if (std::abs(thumb[QStringLiteral("top")].toDouble() - thumbs[0][QStringLiteral("top")].toDouble()) < 1)
                    firstRowRight = std::max(firstRowRight, thumb[QStringLiteral("right")].toDouble());
            }
            if (!squares)
                EXPECT_GE(firstRowRight, screen.width - 60);
            for (qsizetype i = 0; i < thumbs.size(); ++i) {
                const QJsonObject thumb = thumbs[i].toObject();
                const double width = thumb.value(QStringLiteral("width")).toDouble();
                const double height = thumb.value(QStringLiteral("height")).toDouble();
                EXPECT_GE(thumb.value(QStringLiteral("left")).toDouble(), 0) << i;
                EXPECT_LE(thumb.value(QStringLiteral("right")).toDouble(), screen.width) << i;
                if (squares) {
                    EXPECT_NEAR(width, height, 1.0) << i;
                    continue;
                }
                // The thumbnail's own rounding to whole pixels aside.
                EXPECT_NEAR(width / height, kPhotoRatios[i], 0.03 * kPhotoRatios[i]) << i;
                for (qsizetype j = 0; j < i; ++j) {
                    const QJsonObject other = thumbs[j].toObject();
                    if (std::abs(other.value(QStringLiteral("top")).toDouble() - thumb.value(QStringLiteral("top")).toDouble()) <
                        1)
                        EXPECT_NEAR(other.value(QStringLiteral("height")).toDouble(), height, 1.5) << j << " and " << i;
                }
            }
        }
    }
}

// The keys follow the head links; with a modifier held or in a form field they are the browser's.
TEST_F(PhonePages, KeysMoveBetweenPhotoPages)
{
    const QString album = makeAlbum(shippedThemes(userDataFolder()).value(0), 0, false);
    constexpr int kAlt = 1, kShift = 8;
    struct Case {
        const char *from, *key;
        int modifiers;
        const char *to;
    };
    const Case cases[] = {
        {"images/foto2.html", "ArrowRight", 0, "images/foto3.html"},
        {"images/foto2.html", "ArrowLeft", 0, "images/foto1.html"},
        {"images/foto2.html", "Home", 0, "images/foto0.html"},
        {"images/foto2.html", "End", 0, "images/foto5.html"},
        {"images/foto2.html", "Escape", 0, "index.html"},
        {"images/foto2.html", "ArrowRight", kAlt, "images/foto2.html"},
        {"images/foto2.html", "ArrowLeft", kShift, "images/foto2.html"},
        // No page before the first one, none after the last.
        {"images/foto0.html", "ArrowLeft", 0, "images/foto0.html"},
        {"images/foto5.html", "End", 0, "images/foto5.html"},
    };
    QJsonArray jobs;
    for (const Case &c : cases) {
        QJsonObject pressed = job(album + QLatin1String(c.from));
        pressed.insert(QStringLiteral("key"), QLatin1String(c.key));
        pressed.insert(QStringLiteral("modifiers"), c.modifiers);
        pressed.insert(QStringLiteral("expected"), QUrl::fromLocalFile(album + QLatin1String(c.to)).toString());
        jobs << pressed;
    }
    const QJsonArray results = measure(jobs);
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_EQ(results.size(), jobs.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(results[i][QStringLiteral("after")].toString(), QUrl::fromLocalFile(album + QLatin1String(c.to)).toString())
            << c.from << " " << c.key << " " << c.modifiers;
    }
}

}
