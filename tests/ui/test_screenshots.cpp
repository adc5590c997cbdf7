// The README's pictures of the window, remade on demand: the wizard's first page and the main
// window with a new album open. Skipped unless KELMO_SCREENSHOTS names the folder they go to; the
// album is written there too ("album/"), so that a browser can take its index page afterwards.
// docs/TESTING.md gives the commands.

#include "core/ProgramSession.h"
#include "ui/MainWindow.h"
#include "ui/NewProjectWizard.h"
#include "ui/QtPrompts.h"

#include "SessionTest.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cmath>

using namespace kelmo;

namespace {

// A landscape of sky, sun and hills in the colours of the hour: enough detail that thumbnails
// and web images look like photographs rather than test cards.
struct Scene {
    const char *name;
    int skyHue;
    int hillHue;
    double sunHeight; // 0 the horizon, 1 the top
    bool upright;
};
constexpr Scene kScenes[] = {
    {"harbour-dawn", 25, 200, 0.15, false}, {"dunes", 40, 35, 0.6, false},        {"lighthouse", 205, 140, 0.7, true},
    {"pine-ridge", 210, 120, 0.45, false},  {"evening-bay", 10, 230, 0.1, false}, {"meadow", 195, 95, 0.8, false},
    {"cliff-path", 220, 30, 0.5, true},     {"low-tide", 30, 190, 0.25, false},
};

QImage paintScene(const Scene &scene)
{
    const QSize size = scene.upright ? QSize(1067, 1600) : QSize(1600, 1067);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(scene.skyHue, 120, 150));
    sky.setColorAt(0.6, QColor::fromHsv((scene.skyHue + 20) % 360, 60, 250));
    painter.fillRect(image.rect(), sky);
    const QPointF sun(size.width() * 0.68, size.height() * (0.62 - 0.5 * scene.sunHeight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(45, 60 + int(100 * (1 - scene.sunHeight)), 255));
    painter.drawEllipse(sun, size.width() * 0.05, size.width() * 0.05);
    for (int layer = 0; layer < 3; ++layer) {
        const double base = size.height() * (0.62 + 0.12 * layer);
        QPainterPath hill(QPointF(0, size.height()));
        for (int x = 0; x <= size.width(); x += 8) {
            const double wave = std::sin(x / (160.0 + 70 * layer) + scene.skyHue + layer) * (45 - 10 * layer) +
                std::sin(x / 37.0 + layer * 2.0) * 6;
            hill.lineTo(x, base + wave);
        }
        hill.lineTo(size.width(), size.height());
        painter.setBrush(QColor::fromHsv(scene.hillHue, 90 + 40 * layer, 170 - 45 * layer));
        painter.drawPath(hill);
    }
    return image;
}

QString grabbed(const QString &folder, const char *name, const QImage &image)
{
    const QString file = folder + u'/' + QLatin1String(name);
    return image.save(file, "PNG") ? file : QString();
}

}

class Screenshots : public SessionTest {
protected:
    QtPrompts prompts;
};

TEST_F(Screenshots, WizardFirstPageAndMainWindowWithANewAlbum)
{
    const QString shots = qEnvironmentVariable("KELMO_SCREENSHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "set KELMO_SCREENSHOTS to the folder the screenshots go to";
    ASSERT_TRUE(QDir().mkpath(shots));
    const QString photos = path(QStringLiteral("photos"));
    ASSERT_TRUE(QDir().mkpath(photos));
    for (const Scene &scene : kScenes)
        ASSERT_TRUE(paintScene(scene).save(photos + u'/' + QLatin1String(scene.name) + QStringLiteral(".jpg"), "JPG", 92));

    // As a photographer would make it: kelmo-cli's new gives the wizard's result.
    const CliRun made = runCli(
        {QStringLiteral("new"), QStringLiteral("--photos"), photos, QStringLiteral("--album"), shots + QStringLiteral("/album"),
         QStringLiteral("--project"), QStringLiteral("Coast"), QStringLiteral("--title"), QStringLiteral("A week on the coast"),
         QStringLiteral("--name"), QStringLiteral("Anna Berg"), QStringLiteral("--email"), QStringLiteral("anna@example.org"),
         QStringLiteral("--homepage"), QStringLiteral("https://example.org/anna"), QStringLiteral("--force")},
        userDataFolder());
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString project = userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Coast.dps");
    ASSERT_TRUE(QFileInfo::exists(project));

    auto session = startSession(prompts);
    session->settings().openLastProject = false;
    MainWindow window(*session, prompts, project);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->isStarting() && !window.isRunning(); }, 60000));
    // One size for every remake, whatever the start chose.
    window.resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(1280, 800); }));
    ASSERT_EQ(session->project().images.size(), std::size(kScenes));
    // The embedded preview paints in a process of its own: the screen's pixels hold what it shows.
    QTest::qWait(2000);
    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    const QImage main = onScreen ? window.screen()->grabWindow(window.winId()).toImage() : window.grab().toImage();
    ASSERT_EQ(main.size(), QSize(1280, 800) * main.devicePixelRatio());
    EXPECT_FALSE(grabbed(shots, "main-window.png", main).isEmpty());

    window.action(MainAction::NewProjectWizard)->trigger();
    QPointer<NewProjectWizard> wizard = window.findChild<NewProjectWizard *>();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
    // The folder as the folder dialog would show it for a user Anna; the fields as typed.
    child<QLabel>(*wizard, "LabelAlbumFolder")->setText(QStringLiteral("/home/anna/Albums/Coast"));
    const std::pair<const char *, const char *> typed[] = {
        {"EditProjectName", "Coast"},      {"EditAlbumTitle", "A week on the coast"},
        {"EditName", "Anna Berg"},         {"EditURL", "https://example.org/anna"},
        {"EditEMail", "anna@example.org"},
    };
    for (const auto &[name, text] : typed) {
        QLineEdit *edit = child<QLineEdit>(*wizard, name);
        ASSERT_TRUE(edit);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    QApplication::processEvents();
    const QImage page = onScreen ? wizard->screen()->grabWindow(wizard->winId()).toImage() : wizard->grab().toImage();
    EXPECT_FALSE(grabbed(shots, "wizard-page1.png", page).isEmpty());
    wizard->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.isNull(); }));
}
