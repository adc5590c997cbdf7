// The album viewer in headless Chromium on albums made by kelmo-cli: a visitor with a mouse at
// 1366 x 900 and one with a touch screen at 390 x 844 and device scale 3 open it from a thumbnail or
// a photo, move, zoom and close it, follow and reload its addresses, go Back, and read the pages
// with JavaScript disabled; nothing scrolls sideways and the console stays free of errors.
#include "BrowserDriver.h"
#include "PictureFiles.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr Screen kDesktop{"1366x900 mouse", 1366, 900, false};
constexpr Screen kPhone{"390x844 touch", 390, 844, true};
constexpr Screen kSmallPhone{"320x640 touch", 320, 640, true};

// Landscape, portrait and panorama pictures, in album order.
constexpr std::pair<int, int> kPictureSizes[] = {{2400, 1800}, {1200, 1800}, {3000, 800}, {2000, 1500}, {1600, 1600}};
constexpr int kPictureCount = int(std::size(kPictureSizes));

// What a step leaves on the screen: the viewer closed, or picture K of the album shown.
constexpr int kClosed = -1;
// The slideshow's own timing decides what shows right after its button is pressed.
constexpr int kNotChecked = -2;

enum Flags { None = 0, Zoomed = 1, Playing = 2, FullScreen = 4 };

struct Step {
    const char *action;
    const char *argument;
    const char *address; // relative to the album folder
    int picture;
    int flags = None;
};

struct Visit {
    const char *name;
    std::vector<Step> steps;
};

// A visit of the index page: open, move by key and by swipe, zoom, close, deep link, Back.
const Visit kIndexVisit{"index page",
                        {
                            {"load", "index.html", "index.html", kClosed},
                            {"tap", "[data-pic=\"0\"]", "index.html#pic=1", 0},
                            {"key", "ArrowRight", "index.html#pic=2", 1},
                            {"swipe", "left", "index.html#pic=3", 2},
                            {"swipe", "right", "index.html#pic=2", 1},
                            {"swipe", "right", "index.html#pic=1", 0},
                            {"zoom", "", "index.html#pic=1", 0, Zoomed},
                            {"key", "Escape", "index.html", kClosed},
                            {"load", "index.html#pic=3", "index.html#pic=3", 2},
                            {"reload", "", "index.html#pic=3", 2},
                            {"key", "Escape", "index.html", kClosed},
                            {"tap", "[data-pic=\"4\"]", "index.html#pic=5", 4},
                            // Without wrapping the last picture is the end.
                            {"key", "ArrowRight", "index.html#pic=5", 4},
                            {"key", "Home", "index.html#pic=1", 0},
                            {"back", "", "index.html", kClosed},
                        }};

// On a photo page the open viewer has the keys, and the page's own keys act once it is closed.
const Visit kPhotoPageVisit{"photo page",
                            {
                                {"load", "images/foto1.html", "images/foto1.html", kClosed},
                                {"tap", "img[data-pic]", "images/foto1.html#pic=2", 1},
                                {"key", "ArrowRight", "images/foto1.html#pic=3", 2},
                                {"key", "End", "images/foto1.html#pic=5", 4},
                                {"key", "ArrowLeft", "images/foto1.html#pic=4", 3},
                                {"key", "Escape", "images/foto1.html", kClosed},
                                {"key", "ArrowRight", "images/foto2.html", kClosed},
                            }};

const Visit kWithoutScripts{"without JavaScript",
                            {
                                {"load", "index.html", "index.html", kClosed},
                                {"tap", "[data-pic=\"0\"]", "images/foto0.html", kClosed},
                            }};

// The slideshow moves on by itself and stops at the last picture; full screen ends with the viewer.
const Visit kSlideshow{"slideshow",
                       {
                           {"load", "index.html#pic=4", "index.html#pic=4", 3},
                           {"tap", ".pswp__button--kelmo-play", "index.html#pic=4", kNotChecked},
                           {"wait", "2.5", "index.html#pic=5", 4},
                           {"tap", ".pswp__button--kelmo-fullscreen", "index.html#pic=5", 4, FullScreen},
                           {"tap", ".pswp__button--close", "index.html", kClosed},
                       }};

// With wrapping on, the last picture leads to the first and back; pictures whose size the project
// does not know (the second and fourth) are shown at their files', whether opened or reached.
const Visit kWrapping{"wrapping",
                      {
                          {"load", "index.html#pic=5", "index.html#pic=5", 4},
                          {"key", "ArrowRight", "index.html#pic=1", 0},
                          {"key", "ArrowLeft", "index.html#pic=5", 4},
                          {"key", "ArrowLeft", "index.html#pic=4", 3},
                          {"load", "index.html#pic=2", "index.html#pic=2", 1},
                      }};
struct LineChange {
    int picture;
    const char *pattern, *value;
};
constexpr const char *kSizeFields = "[^\\r\\n]*,(\\d+,\\d+)\\r";
constexpr const char *kLongTextField = "\\d+,\"[^\"]*\",(\"\")";
// The first picture's long description, which the viewer shows as the photo page does: as HTML.
constexpr const char *kLongText = "\"A long <b>one</b> & more\"";
constexpr const char *kLongTextShown = "A long <b>one</b> &amp; more";

class ViewerPages : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const QString photos = path(QStringLiteral("photos/"));
        for (int i = 0; i < kPictureCount; ++i)
            writePicture(photos + QStringLiteral("photo%1.jpg").arg(i), kPictureSizes[i].first, kPictureSizes[i].second);
    }

    // A new project's album, its viewer as new projects have it, with the given settings, the file
    // names as captions and the first picture's long description; then the changes to its picture
    // lines, and the pages made again.
    QString makeAlbum(const QString &name, QStringList settings, std::initializer_list<LineChange> changes = {})
    {
        const QString album = path(QStringLiteral("albums/") + name);
        const CliRun made = runCli({QStringLiteral("new"), QStringLiteral("--photos"), path(QStringLiteral("photos")),
                                    QStringLiteral("--album"), album, QStringLiteral("--project"), name},
                                   userDataFolder());
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        const QString project = made.out.trimmed();
        settings << QStringLiteral("Screens.hideNameCaptions=0") << QStringLiteral("PhotoPage.addLD=1");
        EXPECT_EQ(runCli(QStringList{QStringLiteral("set"), project} + settings, userDataFolder()).exitCode, 0);
        const CliRun created = runCli({QStringLiteral("create-all"), project}, userDataFolder());
        EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
        std::vector<LineChange> lines{{0, kLongTextField, kLongText}};
        lines.insert(lines.end(), changes);
        changePictureLines(project, lines);
        return QUrl::fromLocalFile(album + u'/').toString();
    }

    // The project file's picture lines ("DesK=K,"short","long",width,height") changed where each
    // pattern's first group matches, as a project file may hold them, and the pages made again.
    void changePictureLines(const QString &project, const std::vector<LineChange> &changes)
    {
        const QByteArray bytes = readBytes(project);
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()) + 1, bytes.size() / 2 - 1);
        for (const LineChange &change : changes) {
            const QRegularExpressionMatch found =
                QRegularExpression(QStringLiteral("\\nDes%1=").arg(change.picture) + QLatin1String(change.pattern)).match(text);
            ASSERT_TRUE(found.hasMatch()) << change.pattern;
            text.replace(found.capturedStart(1), found.capturedLength(1), QLatin1String(change.value));
        }
        writeBytes(project, utf16le(text));
        EXPECT_EQ(runCli({QStringLiteral("create-pages"), project}, userDataFolder()).exitCode, 0);
    }

    static QJsonObject run(const QString &album, const Visit &visit, const Screen &screen, bool scripts = true)
    {
        QJsonArray steps;
        for (const Step &step : visit.steps) {
            const QString argument = QLatin1String(step.argument);
            const QString action = QLatin1String(step.action);
            if (action == QLatin1String("load"))
                steps << QJsonObject{{action, album + argument}};
            else if (action == QLatin1String("wait"))
                steps << QJsonObject{{action, argument.toDouble()}};
            else
                steps << QJsonObject{{action, argument.isEmpty() ? QJsonValue(true) : QJsonValue(argument)}};
        }
        return {{QStringLiteral("width"), screen.width},
                {QStringLiteral("height"), screen.height},
                {QStringLiteral("touch"), screen.touch},
                {QStringLiteral("scripts"), scripts},
                {QStringLiteral("steps"), steps}};
    }
};

// Picture K's web image is "photoK.jpg" and its high-density double has a longer name.
bool showsPicture(const QString &file, int picture)
{
    return file.startsWith(QStringLiteral("photo%1").arg(picture)) && file.endsWith(QLatin1String(".jpg"));
}

// The picture fills the screen's width or height, wholly in view, unstretched.
void expectFitsScreen(const QJsonObject &state, int picture)
{
    const QJsonObject box = state.value(QStringLiteral("box")).toObject();
    const double width = state.value(QStringLiteral("innerWidth")).toDouble();
    const double height = state.value(QStringLiteral("innerHeight")).toDouble();
    const double left = box.value(QStringLiteral("left")).toDouble(), top = box.value(QStringLiteral("top")).toDouble();
    EXPECT_GE(left, -1);
    EXPECT_GE(top, -1);
    EXPECT_LE(left + box.value(QStringLiteral("width")).toDouble(), width + 1);
    EXPECT_LE(top + box.value(QStringLiteral("height")).toDouble(), height + 1);
    EXPECT_GE(
        std::max(box.value(QStringLiteral("width")).toDouble() / width, box.value(QStringLiteral("height")).toDouble() / height),
        0.9);
    const auto [pictureWidth, pictureHeight] = kPictureSizes[picture];
    EXPECT_NEAR(box.value(QStringLiteral("width")).toDouble() / box.value(QStringLiteral("height")).toDouble(),
                double(pictureWidth) / pictureHeight, 0.02 * pictureWidth / pictureHeight);
}

void expectStep(const QString &album, const Step &step, const QJsonObject &state, bool touch)
{
    SCOPED_TRACE(std::string(step.action) + " " + step.argument);
    EXPECT_EQ(state.value(QStringLiteral("href")).toString(), album + QLatin1String(step.address));
    EXPECT_LE(state.value(QStringLiteral("scrollWidth")).toInt(), state.value(QStringLiteral("clientWidth")).toInt());
    if (step.picture == kNotChecked)
        return;
    EXPECT_EQ(state.value(QStringLiteral("open")).toBool(), step.picture != kClosed);
    EXPECT_EQ(state.value(QStringLiteral("zoomed")).toBool(), (step.flags & Zoomed) != 0);
    EXPECT_EQ(state.value(QStringLiteral("playing")).toBool(), (step.flags & Playing) != 0);
    EXPECT_EQ(state.value(QStringLiteral("fullscreen")).toBool(), (step.flags & FullScreen) != 0);
    if (step.picture == kClosed)
        return;
    EXPECT_EQ(state.value(QStringLiteral("counter")).toString(),
              QStringLiteral("%1 / %2").arg(step.picture + 1).arg(kPictureCount));
    const QString image = state.value(QStringLiteral("image")).toString();
    EXPECT_TRUE(showsPicture(image, step.picture)) << image.toStdString();
    // The captions are the names of the files here.
    EXPECT_EQ(state.value(QStringLiteral("caption")).toString(), QStringLiteral("photo%1").arg(step.picture));
    EXPECT_EQ(state.value(QStringLiteral("text")).toString().toStdString(), step.picture == 0 ? kLongTextShown : "");
    if (!(step.flags & Zoomed)) {
        expectFitsScreen(state, step.picture);
    } else if (touch) {
        EXPECT_NE(image, QStringLiteral("photo%1.jpg").arg(step.picture)) << "a zoomed picture on a phone is its double";
    }
}

TEST_F(ViewerPages, OpenMoveZoomCloseAndFollowTheAddress)
{
    const QString album = makeAlbum(QStringLiteral("stops"), {QStringLiteral("Screens.slideshow=1")});
    const QString wrapping = makeAlbum(QStringLiteral("wraps"), {QStringLiteral("Screens.viewerWrap=1")},
                                       {{1, kSizeFields, "0,0"}, {3, kSizeFields, "0,0"}});
    struct Case {
        const Visit &visit;
        const Screen &screen;
        const QString &album;
        bool scripts = true;
    };
    const Case cases[] = {
        {kIndexVisit, kDesktop, album},
        {kIndexVisit, kPhone, album},
        {kIndexVisit, kSmallPhone, album},
        {kPhotoPageVisit, kDesktop, album},
        {kPhotoPageVisit, kPhone, album},
        {kPhotoPageVisit, kSmallPhone, album},
        {kWithoutScripts, kDesktop, album, false},
        {kWithoutScripts, kPhone, album, false},
        {kSlideshow, kDesktop, album},
        {kWrapping, kPhone, wrapping},
    };
    QJsonArray jobs;
    for (const Case &c : cases)
        jobs << run(c.album, c.visit, c.screen, c.scripts);
    const DriverAnswer answer = runBrowserDriver(KELMO_VIEWER_STEPS, jobs);
    if (!answer.skipped.isEmpty())
        GTEST_SKIP() << answer.skipped.toStdString();
    ASSERT_EQ(answer.results.size(), jobs.size());

    for (qsizetype i = 0; i < answer.results.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.visit.name) + ", " + c.screen.name);
        const QJsonObject result = answer.results[i].toObject();
        const QJsonArray errors = result.value(QStringLiteral("errors")).toArray();
        EXPECT_TRUE(errors.isEmpty()) << "the console reported " << QJsonDocument(errors).toJson().toStdString();
        EXPECT_EQ(result.value(QStringLiteral("failed")).toString().toStdString(), "");
        const QJsonArray states = result.value(QStringLiteral("states")).toArray();
        EXPECT_EQ(states.size(), qsizetype(c.visit.steps.size()));
        for (std::size_t s = 0; s < c.visit.steps.size() && qsizetype(s) < states.size(); ++s)
            expectStep(c.album, c.visit.steps[s], states[qsizetype(s)].toObject(), c.screen.touch);
    }
}

}
