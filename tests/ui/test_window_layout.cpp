#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "core/StylePageRows.h"
#include "ui/MainWindow.h"
#include "ui/PathLabel.h"
#include "ui/QtPrompts.h"
#include "ui/WindowPlacement.h"

#include "SessionTest.h"
#include "TestSupport.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace kelmo;

namespace {

// Where a widget sits in the window, by object names where it has them.
std::string describe(const QWidget *widget)
{
    QStringList chain;
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget())
        chain.prepend(at->objectName().isEmpty() ? QLatin1String(at->metaObject()->className()) : at->objectName());
    return chain.join(u'/').toStdString();
}

// The width a caption takes on one line, each line of it, without its mnemonic marks.
int captionWidth(const QFontMetrics &metrics, const QString &caption)
{
    int widest = 0;
    for (QString line : caption.split(u'\n')) {
        line.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// The room a control leaves for its caption, and the caption; nothing when it shows none.
struct Caption {
    QString text;
    int room = 0;
};

std::optional<Caption> captionOf(const QWidget *widget)
{
    const QStyle *style = widget->style();
    const int indicator = [&] {
        if (qobject_cast<const QCheckBox *>(widget))
            return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
        if (qobject_cast<const QRadioButton *>(widget))
            return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
        return 0;
    }();
    // A path is shown cut in the middle where it does not fit, and whole in its tool tip.
    if (qobject_cast<const PathLabel *>(widget))
        return std::nullopt;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            return std::nullopt;
        return Caption{label->text(), label->contentsRect().width() - 2 * label->margin()};
    }
    if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
        const int check = box->isCheckable() ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) : 0;
        return Caption{box->title(), box->width() - check};
    }
    if (const auto *tool = qobject_cast<const QToolButton *>(widget)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
        return Caption{button->text(), button->width() - indicator - icon};
    }
    return std::nullopt;
}

// A scroll area's content may be larger than the area: it scrolls.
bool scrolls(const QWidget *parent)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    return area && area->viewport() == parent;
}

// What a control has to show, by its minimum size. The parts of a spin box or combo box are placed
// by their control, which is checked itself; a label without text or picture shows only its
// background.
bool showsContent(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        return false;
    const auto *label = qobject_cast<const QLabel *>(widget);
    return !label || !label->text().isEmpty() || !label->pixmap().isNull();
}

// Every visible control of the window is at least its minimum size, shows its caption whole, lies
// inside its parent and shares no pixel with a visible sibling, and no settings page scrolls
// sideways; each fault is one failure.
void expectNothingCutOff(const QWidget &window, const std::string &where)
{
    QList<const QWidget *> widgets{&window};
    for (const QWidget *widget : window.findChildren<QWidget *>())
        widgets << widget;
    for (const QWidget *widget : widgets) {
        if (!widget->isVisible() || (widget->isWindow() && widget != &window))
            continue;
        const std::string name = where + ": " + describe(widget);
        const QSize minimum = widget->minimumSizeHint();
        if (minimum.isValid() && showsContent(widget)) {
            EXPECT_GE(widget->width(), minimum.width()) << name << " is narrower than its minimum";
            EXPECT_GE(widget->height(), minimum.height()) << name << " is lower than its minimum";
        }
        if (const std::optional<Caption> caption = captionOf(widget)) {
            EXPECT_GE(caption->room, captionWidth(widget->fontMetrics(), caption->text))
                << name << " cuts off \"" << caption->text.toStdString() << '"';
        }
        if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (!tabs->isTabVisible(tab))
                    continue;
                EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << name << " hides tab " << tab;
                EXPECT_GE(tabs->tabRect(tab).width(), captionWidth(tabs->fontMetrics(), tabs->tabText(tab)))
                    << name << " cuts off \"" << tabs->tabText(tab).toStdString() << '"';
            }
        }
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget);
            area && widget->objectName().startsWith(QLatin1String("TabSheet"))) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << name << " scrolls sideways";
        }
        if (const auto *bar = qobject_cast<const QToolBar *>(widget)) {
            const auto *more = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(more && more->isVisible()) << name << " hides tools behind its extension button";
        }
        if (const auto *menus = qobject_cast<const QMenuBar *>(widget)) {
            for (QAction *menu : menus->actions())
                EXPECT_TRUE(menus->rect().contains(menus->actionGeometry(menu)))
                    << name << " hides the menu " << menu->text().toStdString();
        }

        QList<const QWidget *> shown;
        for (const QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // An empty control shows nothing; one that should show something fails its minimum.
            if (child->isVisible() && !child->isWindow() && !child->geometry().isEmpty())
                shown << child;
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (!scrolls(widget)) {
                EXPECT_TRUE(widget->rect().contains(shown[i]->geometry()))
                    << where << ": " << describe(shown[i]) << " sticks out";
            }
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << where << ": " << describe(shown[i]) << " overlaps " << describe(shown[j]);
        }
    }
}

void writePicture(const QString &path, int seed)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(seed * 53 % 360, 120, 210));
    ASSERT_TRUE(picture.save(path, "JPG", 85));
}

}

class WindowLayoutTest : public SessionTest {
protected:
    // A saved project of three pictures with its pages, made as the wizard's Finish does, in
    // folders of names as long as a photographer's.
    QString projectWithPages()
    {
        const QString photos = path(QStringLiteral("Pictures/Summer holidays in the mountains with the whole family"));
        QDir().mkpath(photos);
        for (int i = 0; i < 3; ++i)
            writePicture(photos + QStringLiteral("/holiday %1.jpg").arg(i), i);
        const CliRun run = runCli({QStringLiteral("new"), QStringLiteral("--photos"), photos, QStringLiteral("--album"),
                                   photos + QStringLiteral("/web album for friends and neighbours"), QStringLiteral("--project"),
                                   QStringLiteral("Holiday")},
                                  userDataFolder());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Holiday.dps");
    }

    std::unique_ptr<MainWindow> openWindow(ProgramSession &session)
    {
        auto window = std::make_unique<MainWindow>(session, prompts);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session.isStarting(); }));
        return window;
    }

    QtPrompts prompts;
};

TEST(FirstStartGeometryTest, NineTenthsOfTheScreenUpToALimitUnlessTheControlsNeedMore)
{
    const struct {
        const char *what;
        QRect available;
        QSize whole;
        QRect expected;
    } cases[] = {
        {"nine tenths", {0, 0, 1600, 1000}, {800, 600}, {80, 50, 1440, 900}},
        {"a large screen stops at the limit", {0, 0, 2560, 1440}, {800, 600}, {480, 220, 1600, 1000}},
        {"the controls need more than nine tenths", {0, 0, 1280, 800}, {1200, 760}, {40, 20, 1200, 760}},
        {"never more than the screen", {0, 0, 800, 600}, {1000, 700}, {0, 0, 800, 600}},
        {"a second screen under a panel", {1920, 30, 1600, 970}, {800, 600}, {2000, 78, 1440, 873}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstStartGeometry(c.available, c.whole), c.expected) << c.what;
}

// Without a stored size (no settings file, or one without the window's size) the window is fitted
// to the screen; a stored size comes back as it was.
TEST_F(WindowLayoutTest, FirstStartFitsTheScreenAndLaterStartsRestoreTheStoredSize)
{
    const struct {
        const char *what;
        QList<std::pair<const char *, int>> window; // the settings file's "Window" keys; none: no file
        std::optional<QRect> stored;
    } cases[] = {
        {"no settings file", {}, std::nullopt},
        {"no size stored", {{"State", 1}, {"Splitter1", 200}}, std::nullopt},
        {"a stored size", {{"State", 1}, {"Width", 700}, {"Height", 520}, {"Top", 40}, {"Left", 30}}, QRect(30, 40, 700, 520)},
    };
    for (const auto &c : cases) {
        QFile::remove(userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Kelmo.ini"));
        if (!c.window.isEmpty()) {
            QDir().mkpath(userDataFolder() + QStringLiteral("/Tarvel/Kelmo"));
            AnsiIniFile ini(userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Kelmo.ini"));
            for (const auto &[key, value] : c.window)
                ini.writeInteger(QStringLiteral("Window"), QLatin1String(key), value);
            ASSERT_TRUE(ini.store().ok()) << c.what;
        }
        auto session = SessionTest::startSession(prompts);
        ASSERT_EQ(session->folders().settingsFile, userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Kelmo.ini")) << c.what;
        MainWindow window(*session, prompts);
        if (c.stored) {
            EXPECT_EQ(QRect(window.pos(), window.size()), *c.stored) << c.what;
            continue;
        }
        const QRect screen = window.screen()->availableGeometry();
        const QSize whole = window.minimumSizeHint();
        const auto fitted = [](int available, int limit, int needed) {
            return std::min(available, std::max(std::min(qRound(available * 0.9), limit), needed));
        };
        const QSize size(fitted(screen.width(), 1600, whole.width()), fitted(screen.height(), 1000, whole.height()));
        EXPECT_EQ(window.size(), size) << c.what;
        EXPECT_LE(std::abs(window.x() - screen.x() - (screen.width() - size.width()) / 2), 1) << c.what << ": centred";
        EXPECT_LE(std::abs(window.y() - screen.y() - (screen.height() - size.height()) / 2), 1) << c.what << ": centred";
    }
}

// On every page a user reaches, without and with a project, at the first start's size and at
// 1280 x 800, every control shows whole. The screen must hold those sizes: the offscreen platform's
// does not, so ctest runs this under a virtual X screen of 1600 x 1000 as well.
TEST_F(WindowLayoutTest, NothingIsCutOffOrOverlappingOnAnyPage)
{
    const QSize smallest(1280, 800);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() < smallest.width() || screen.height() < smallest.height())
        GTEST_SKIP() << "the screen's free area is " << screen.width() << " x " << screen.height()
                     << ", smaller than 1280 x 800; run under xvfb-run with a 1600 x 1000 screen";
    // The session reads its settings before kelmo-cli writes its own: this is a first start.
    auto session = SessionTest::startSession(prompts);
    const QString project = projectWithPages();
    auto window = openWindow(*session);
    const QSize firstStart = window->size();
    window->action(MainAction::ShowCodePage)->trigger();
    const QString shots = qEnvironmentVariable("KELMO_SCREENSHOTS");

    for (const bool withProject : {false, true}) {
        if (withProject) {
            ASSERT_TRUE(window->runLong([&] { window->lifecycle().openRecent(project); }));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isRunning(); }, 60000));
            ASSERT_TRUE(session->projectState().isOpen());
        }
        for (const QSize size : {firstStart, smallest}) {
            window->resize(size);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }))
                << "the window does not fit into " << size.width() << " x " << size.height();
            const std::string state = (withProject ? "with a project, " : "without a project, ") + std::to_string(size.width()) +
                " x " + std::to_string(size.height());
            const QString shotName = shots +
                QStringLiteral("/window-%1-%2x%3").arg(withProject ? "project" : "empty").arg(size.width()).arg(size.height());
            QApplication::processEvents();
            if (!shots.isEmpty())
                window->grab().save(shotName + QStringLiteral(".png"));
            for (int page = 0; page < kSettingsPageCount; ++page) {
                window->showSettingsPage(page);
                QApplication::processEvents();
                expectNothingCutOff(*window, state + ", settings page " + std::to_string(page + 1));
                if (!shots.isEmpty())
                    window->grab().save(shotName + QStringLiteral("-page%1.png").arg(page + 1));
            }
            for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
                const int shown = tabs->currentIndex();
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (!tabs->isTabVisible(tab))
                        continue;
                    tabs->setCurrentIndex(tab);
                    QApplication::processEvents();
                    if (tabs->isVisible())
                        expectNothingCutOff(*window, state + ", tab " + tabs->tabText(tab).toStdString());
                }
                tabs->setCurrentIndex(shown);
            }
        }
        window->resize(firstStart);
    }
}
