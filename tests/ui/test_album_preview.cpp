/*
 * Tests AlbumPreview in the UI. Each test starts a program session in the test folder, and some
 * first build an album with the command-line program before loading the project. The preview is
 * then shown and the test waits for the web view to load. Painting is judged from grabs of the
 * view: one check looks for any second colour, the other for the two background colours set
 * through the command-line program.
 */
#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "ui/AlbumPreview.h"
#include "ui/QtPrompts.h"

#include "SessionTest.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace kelmo;

namespace {

// True once the view shows more than one colour: the page has painted.
bool painted(QWebEngineView &view)
{
    // A null grab counts as not painted yet.
    const QImage shot = view.grab().toImage();
    if (shot.isNull())
        return false;
    // Samples every fourth pixel in each direction against the top-left one, so a single plain
    // fill counts as unpainted.
    const QRgb first = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            if (shot.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

}

class AlbumPreviewTest : public SessionTest {
protected:
    // Shows the preview's album; true once the page has loaded.
    static bool showLoaded(AlbumPreview &preview)
    {
        // The preview is sized and shown first so the view has an area to render into.
        preview.resize(640, 480);
        preview.show();
        // The spy is created before showAlbum so that a loadFinished emitted at once is still
        // caught.
        QSignalSpy loaded(preview.view(), &QWebEngineView::loadFinished);
        preview.showAlbum();
        // Waits up to 60 seconds; the first argument of loadFinished tells whether the load
        // succeeded.
        return loaded.wait(60000) && loaded.first().first().toBool();
    }

    QtPrompts prompts;
};

TEST_F(AlbumPreviewTest, ShowsTheEmptyPageWithoutAProjectAndPaintsIt)
{
    const auto session = startSession(prompts);
    AlbumPreview preview(*session);
    ASSERT_TRUE(showLoaded(preview));
    // With no project open, the preview loads __temp.html from the data folder, and the file's
    // text is checked as well.
    const QString empty = session->folders().dataFolder + QStringLiteral("__temp.html");
    EXPECT_EQ(preview.view()->url(), QUrl::fromLocalFile(empty));
    EXPECT_TRUE(QString::fromUtf8(readBytes(empty)).contains(QStringLiteral("<h1>You are using Kelmo 3.4</h1>")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted(*preview.view()); }, 30000)) << "the page's text paints";
}

TEST_F(AlbumPreviewTest, ShowsTheOpenProjectsAlbum)
{
    const QString photos = path(QStringLiteral("photos"));
    QDir().mkpath(photos);
    for (int i = 0; i < 2; ++i) {
        QImage image(QSize(160, 120), QImage::Format_RGB32);
        // Hues 0 and 120 give the two pictures different fills.
        image.fill(QColor::fromHsv(i * 120, 200, 200));
        ASSERT_TRUE(image.save(photos + QStringLiteral("/p%1.jpg").arg(i), "JPG"));
    }
    // The command-line program creates project "Trip" under the redirected data folder, where the
    // session later finds it in projectsFolder.
    const CliRun run = runCli({QStringLiteral("new"), QStringLiteral("--photos"), photos, QStringLiteral("--album"),
                               path(QStringLiteral("album")), QStringLiteral("--project"), QStringLiteral("Trip")},
                              userDataFolder());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const auto session = startSession(prompts);
    ValueRules rules;
    rules.dataFolder = session->folders().dataFolder;
    ProjectLifecycle lifecycle(*session, rules);
    ASSERT_TRUE(lifecycle.load(session->folders().projectsFolder + QStringLiteral("Trip.dps")));

    AlbumPreview preview(*session);
    ASSERT_TRUE(showLoaded(preview));
    // Both paths are normalised before comparing.
    EXPECT_EQ(preview.view()->url().toLocalFile(), QDir::cleanPath(path(QStringLiteral("album/index.html"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted(*preview.view()); }, 30000));
}

namespace {

bool shows(const QImage &shot, QRgb colour)
{
    // Sampling every second pixel in each direction still hits any area of the colour that is at
    // least 2 × 2 pixels.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            if (shot.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

}

// Both frames of a framed album paint: the menu in the index pages' background colour, the first
// photo page in the photo pages' one.
TEST_F(AlbumPreviewTest, AFramedAlbumPaintsBothFrames)
{
    const QString photos = path(QStringLiteral("photos"));
    QDir().mkpath(photos);
    QImage image(QSize(160, 120), QImage::Format_RGB32);
    // A white picture matches neither background colour checked below.
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(photos + QStringLiteral("/p.jpg"), "JPG"));
    // This is where the new command saves the project under the redirected data folder.
    const QString project = userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Framed.dps");
    // The runs go in order: create the project, switch on the framed album and set both background
    // colours, then create the pages.
    const QList<QStringList> runs = {
        {QStringLiteral("new"), QStringLiteral("--photos"), photos, QStringLiteral("--album"), path(QStringLiteral("album")),
         QStringLiteral("--project"), QStringLiteral("Framed")},
        {QStringLiteral("set"), project, QStringLiteral("Framed.cbframedalbum=1"), QStringLiteral("MainPage.bgcolor=#C80000"),
         QStringLiteral("PhotoPage.bgcolor=#0000C8")},
        {QStringLiteral("create-pages"), project},
    };
    // The ASSERT stops at the first run that fails, naming its command.
    for (const QStringList &args : runs) {
        const CliRun run = runCli(args, userDataFolder());
        ASSERT_EQ(run.exitCode, 0) << args.first().toStdString() << ": " << run.err.toStdString();
    }

    const auto session = startSession(prompts);
    ValueRules rules;
    rules.dataFolder = session->folders().dataFolder;
    ProjectLifecycle lifecycle(*session, rules);
    ASSERT_TRUE(lifecycle.load(project));
    AlbumPreview preview(*session);
    ASSERT_TRUE(showLoaded(preview));
    // These match the colours set above: #C80000 for the main page's background and #0000C8 for
    // the photo page's.
    const QRgb menu = qRgb(0xC8, 0, 0), main = qRgb(0, 0, 0xC8);
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Converting to RGB32 lets pixel() be compared with qRgb values, whose alpha is 255.
            shot = preview.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Both colours must appear in the same grab, which is retried for up to 30 seconds.
            return shows(shot, menu) && shows(shot, main);
        },
        30000))
        << "menu frame painted: " << shows(shot, menu) << ", main frame painted: " << shows(shot, main);
}
