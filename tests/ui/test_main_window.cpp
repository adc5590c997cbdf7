/*
 * Drives the program's main window end to end under GoogleTest on a real QApplication. Each test
 * starts a session through the MainWindowTest fixture, often builds a saved project first by
 * running the command-line tool over generated JPEG photos, then opens a window and checks
 * widgets, actions, settings and files. Message boxes and file dialogs block the test inside their
 * own event loop, so MessageAnswers and FileDialogAnswers poll the active modal widget on 5 ms
 * timers and answer it from inside that loop. Long commands run off the window's thread, so tests
 * wait on isRunning() or longCommandFinished before checking their results.
 */
#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProgramSession.h"
#include "core/ProjectLock.h"
#include "core/StyleRegistry.h"
#include "ui/AlbumPreview.h"
#include "ui/CodeViews.h"
#include "ui/ColourButton.h"
#include "ui/FtpWindow.h"
#include "ui/MainWindow.h"
#include "ui/NewProjectWizard.h"
#include "ui/ProjectInfoWindow.h"
#include "ui/QtPrompts.h"
#include "ui/SettingsPages.h"
#include "ui/ThumbnailGrid.h"

#include "RecordingLauncher.h"
#include "SessionTest.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebEngineView>
#include <QWidgetAction>

#include <atomic>
#include <functional>
#include <memory>

using namespace kelmo;

namespace {

// Answers the message boxes the window shows, in order, and keeps their texts.
class MessageAnswers : public QObject {
public:
    // Takes the buttons to press, front first, one per message box seen; once the list is used up
    // each further box gets Cancel. The timer starts at once and stops with the object, so a block
    // that scopes the object also limits which boxes it answers.
    explicit MessageAnswers(QList<QMessageBox::StandardButton> buttons)
        : m_buttons(std::move(buttons))
    {
        // Timer slots still run while a box's modal loop blocks the test thread in close(), a drop
        // or a trigger, so a short interval answers each box soon after it appears.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }
    // The text of every box answered, in the order seen; tests compare it with the expected
    // prompts and use its size to count how many boxes appeared.
    QStringList texts;
    // True once every given button has been taken; any box after that point is answered with
    // Cancel.
    bool allUsed() const { return m_buttons.isEmpty(); }

private:
    // Runs on each tick and answers at most one box per tick.
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No modal widget, a modal widget that is not a QMessageBox (a file dialog, for one), or a
        // box not yet shown: nothing is taken, and the next tick tries again.
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        // Example: with {Yes, Ok} the first box gets Yes, the second Ok, and any third box Cancel.
        const QMessageBox::StandardButton button = m_buttons.isEmpty() ? QMessageBox::Cancel : m_buttons.takeFirst();
        QAbstractButton *target = box->button(button);
        // When the box lacks the requested button, for instance an Ok-only error box asked for
        // Yes, the first button of the box is clicked instead, so the box still closes and the
        // test goes on.
        if (!target)
            target = box->buttons().value(0);
        target->click();
    }

    // The answers still to give, consumed from the front by answer().
    QList<QMessageBox::StandardButton> m_buttons;
    // Owned by value, so destroying the object stops the polling.
    QTimer m_timer;
};

// Hands each file dialog the window shows to answer, as soon as it is up.
class FileDialogAnswers : public QObject {
public:
    // The callback runs on every tick while a visible file dialog is the active modal widget, so
    // it has to close the dialog (reject or accept) or it is called again on the next tick.
    explicit FileDialogAnswers(std::function<void(QFileDialog *)> answer)
    {
        m_timer.setInterval(5);
        // The callback is captured by value, so it stays valid for as long as the connection,
        // independent of the constructor argument.
        QObject::connect(&m_timer, &QTimer::timeout, this, [answer] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible())
                answer(dialog);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Writes a distinct JPEG for each seed: the seed picks the hue and the horizontal place of a white
// block. Example for seed 2 at 320 x 240: hue 74, block at x 14, 106 x 120 pixels.
void writePhoto(const QString &path, int seed, QSize size = {320, 240})
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(seed * 37 % 360, 160, 200));
    painter.fillRect(QRect(QPoint(seed * 7 % size.width(), 10), QSize(size.width() / 3, size.height() / 2)), Qt::white);
    // Ends painting before the save, so the saved image holds both filled rectangles.
    painter.end();
    // ASSERT_TRUE in a void helper records the failure but returns only from this helper, not from
    // the calling test.
    ASSERT_TRUE(image.save(path, "JPG", 90));
}

// With KELMO_SCREENSHOTS set, the window at 1280 x 800 is saved there as a picture.
void saveScreenshot(QWidget &window, const QString &name)
{
    // Unset or empty variable: no picture is taken; otherwise the variable names the folder and
    // the file is name.png in it.
    const QString shots = qEnvironmentVariable("KELMO_SCREENSHOTS");
    if (shots.isEmpty())
        return;
    window.resize(1280, 800);
    // The short wait lets the resize be laid out and painted before grab() captures it.
    QTest::qWait(50);
    window.grab().save(shots + u'/' + name + QStringLiteral(".png"));
}

}

// Adds to SessionTest the steps most tests share: starting a session, building a project through
// the command-line tool, opening a window, swapping its launcher and waiting for long commands.
// The session and the window are both given the fixture's prompts object.
class MainWindowTest : public SessionTest {
protected:
    std::unique_ptr<ProgramSession> startSession()
    {
        // The fixture's QtPrompts is handed to the session, and openWindow hands the same object
        // to the window, so both prompt through one object.
        auto session = SessionTest::startSession(prompts);
        // Projects come from the command line here, never from the last run.
        session->settings().openLastProject = false;
        return session;
    }

    // A saved project of count generated photos, made by kelmo-cli as the wizard's Finish does.
    QString cliProject(int count, QSize size = {320, 240})
    {
        // Photos go under the test's own folder as photo000.jpg, photo001.jpg and so on; the
        // three-digit zero padding (photo007.jpg for i 7) is what the progress test's pattern
        // photo\d{3}\.jpg expects.
        const QString photos = path(QStringLiteral("photos"));
        QDir().mkpath(photos);
        for (int i = 0; i < count; ++i)
            writePhoto(photos + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0')), i, size);
        // The tool builds the project from the photos folder into an album folder, naming it Trip,
        // with the test's user data folder as its home.
        const CliRun run = runCli({QStringLiteral("new"), QStringLiteral("--photos"), photos, QStringLiteral("--album"),
                                   path(QStringLiteral("album")), QStringLiteral("--project"), QStringLiteral("Trip")},
                                  userDataFolder());
        // EXPECT rather than ASSERT: the path below is still returned if the tool fails, and the
        // later checks on the project then fail instead.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Built from the user data folder and the name Trip rather than read from the tool's
        // output.
        return userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Trip.dps");
    }

    // The window after its start-up, with the given project opened as if named on the command line.
    std::unique_ptr<MainWindow> openWindow(ProgramSession &session, const QString &project = {})
    {
        // The project path is given to the constructor as if named on the command line; an empty
        // string opens none.
        auto window = std::make_unique<MainWindow>(session, prompts, project);
        window->show();
        // Waits, with qWaitFor's default timeout, until the session leaves its starting phase;
        // EXPECT keeps the window returned even when that wait runs out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session.isStarting(); }));
        return window;
    }

    // The window's launcher is replaced by one that only records.
    static RecordingLauncher &recordLaunches(MainWindow &window)
    {
        // The window takes ownership; the returned reference points into the object the window now
        // owns, so it must not be used after the window is gone.
        auto launcher = std::make_unique<RecordingLauncher>();
        RecordingLauncher &recorded = *launcher;
        window.setLauncher(std::move(launcher));
        return recorded;
    }

    static bool waitIdle(const MainWindow &window)
    {
        // Up to 60 seconds for a long command such as generating pages from large photos; false on
        // timeout, which callers wrap in ASSERT_TRUE.
        return QTest::qWaitFor([&] { return !window.isRunning(); }, 60000);
    }

    // Declared as a member so it exists for the whole test and outlives every session and window
    // the test creates.
    QtPrompts prompts;
};

// Uses a window that is constructed but not shown and whose session has not finished start-up, so
// the mode switch can be tried before and after startupDone().
TEST_F(MainWindowTest, ShowsTheProjectStateAndTheModeAndHandsGeometryBack)
{
    auto session = startSession();
    // Stored geometry is set before the window exists; the constructor applies it, which is why
    // the size is 700 x 500 at once.
    session->settings().windowSizeStored = true;
    session->settings().windowWidth = 700;
    session->settings().windowHeight = 500;
    {
        // Scoped so the window is gone before the settings are read at the end.
        MainWindow window(*session, prompts);
        // With no project the caption ends in "[none]".
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelmo 3.4 [none]"));
        auto *mode = child<QLabel>(window, "StatusPanel3");
        auto *modified = child<QLabel>(window, "StatusPanel2");
        ASSERT_TRUE(mode && modified && window.findChild<QLabel *>(QStringLiteral("Panel4")));
        EXPECT_EQ(mode->text(), QStringLiteral("Default Mode"));
        EXPECT_EQ(modified->text(), QStringLiteral(" "));
        EXPECT_EQ(window.size(), QSize(700, 500));

        QAction *portable = window.action(MainAction::PortableMode);
        ASSERT_TRUE(portable);
        EXPECT_EQ(portable->text(), QStringLiteral("Activate Portable Mode"));
        // Triggered while the session is still starting: the mode label keeps its text.
        portable->trigger();
        EXPECT_EQ(mode->text(), QStringLiteral("Default Mode")) << "no switch before the first activation";

        // Ends start-up, after which the same action switches the mode label, its own caption and
        // its checked state.
        session->startupDone();
        portable->trigger();
        EXPECT_EQ(mode->text(), QStringLiteral("Portable Mode"));
        EXPECT_EQ(portable->text(), QStringLiteral("Deactivate Portable Mode"));
        EXPECT_TRUE(portable->isChecked());

        // Sets the path and marks it modified; the caption shows the file name only, and
        // refreshCaption() is what pulls the new state into the title and the modified panel.
        session->projectState().set(QStringLiteral("/albums/trip.dps"), true);
        window.refreshCaption();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelmo 3.4 trip.dps"));
        EXPECT_EQ(modified->text(), QStringLiteral("Modified"));

        // The size and show state written to the settings on close are the ones the window has at
        // that moment: 640 wide and Normal here.
        window.resize(640, 480);
        window.close();
    }
    EXPECT_EQ(session->settings().windowWidth, 640);
    EXPECT_EQ(session->settings().windowState, WindowShowState::Normal);
}

// Checks every action of the table by object name, then the order of the Action menu and the
// presence of the main named widgets.
TEST_F(MainWindowTest, EveryActionOfTheTableHasItsCaptionKeyAndHint)
{
    auto session = startSession();
    MainWindow window(*session, prompts);
    struct Row {
        const char *name, *caption, *key, *hint;
    };
    // An empty key means no shortcut, since QKeySequence of an empty string is empty; an empty
    // hint means an empty status tip.
    const Row rows[] = {
        {"ActionNewProject", "New ...", "Ctrl+N", "Create new project"},
        {"ActionOpenProject", "Open ...", "Ctrl+O", "Open an existing project"},
        {"ActionSaveProject", "Save", "Ctrl+S", "Save current project"},
        {"ActionCloseProject", "Close", "Ctrl+W", "Close current project"},
        {"ActionExitprogram", "Exit", "Ctrl+Q", "Exit program"},
        {"ActionFullScreen", "Full Screen", "F11", ""},
        {"ActionCreateAll", "Create All [CSS, HTML and Thumbs]", "", "Create thumbs and pages (All)"},
        {"ActionResizeImages", "Resize Images", "", "Resize mages"},
    };
    for (const Row &row : rows) {
        auto *action = child<QAction>(window, row.name);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(row.key))) << row.name;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(row.hint));
    }
    // The Action menu in its order, separators as "-".
    QStringList items;
    // The menu's actions in display order, with separators written as "-" so the expected list
    // shows where they fall.
    for (QAction *item : child<QMenu>(window, "Action1")->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    EXPECT_EQ(items,
              QStringList({"ActionResizeImages", "ActionTransformImages", "-", "ActionCreateThumbnails", "-", "ActionCreateCSS",
                           "ActionCreateHTML", "ActionCreatePages", "ActionCreateAll"}));
    // Looked up as QObject so widgets, layouts and actions of any type all count.
    for (const char *name : {"ToolBar1", "ToolBar2", "Panel4", "LeftPanel", "Splitter1", "ListBox", "PageControl4",
                             "PageControl100", "Panel2", "PageControlex", "TV", "ScrollBox1", "StatusPanel1", "StatusPanel4"})
        EXPECT_TRUE(window.findChild<QObject *>(QLatin1String(name))) << name;
    // Seventeen settings pages in the stack; the page tests below address them by index 0 to 16.
    EXPECT_EQ(child<QStackedWidget>(window, "PageControlex")->count(), 17);
}

// Each row of the command table is the one action of its name in the window, so that no part
// makes a second action of a name the window serves it; every named item of the window's menus and
// tool bars is a row's action.
TEST_F(MainWindowTest, EveryCommandIsOneActionAndEveryMenuItemIsACommand)
{
    auto session = startSession();
    MainWindow window(*session, prompts);
    QSet<QString> names;
    QSet<const QAction *> commands;
    // Each row name must be unique in the table and must match exactly one QAction in the window,
    // and that action must be the one action(row.action) returns.
    for (const MainActionRow &row : MainWindow::actionRows()) {
        const QString name = QLatin1String(row.objectName);
        EXPECT_FALSE(names.contains(name)) << row.objectName;
        names.insert(name);
        const QList<QAction *> found = window.findChildren<QAction *>(name);
        // ASSERT on the count first, so front() below is only reached with one element.
        ASSERT_EQ(found.size(), 1) << row.objectName;
        EXPECT_EQ(found.front(), window.action(row.action)) << row.objectName;
        commands.insert(found.front());
    }
    // The sort keys are the side panel's own; the recent and browser lists are filled when shown.
    const QSet<QString> ownItems = {QStringLiteral("MenuSort"), QStringLiteral("PopupMenuRecent"), QStringLiteral("RecentFiles1"),
                                    QStringLiteral("PopupMenuBrowser")};
    // All menus found under the window, submenus included, except the ones named above, plus every
    // tool bar.
    QList<QWidget *> holders;
    for (QMenu *menu : window.findChildren<QMenu *>()) {
        if (!ownItems.contains(menu->objectName()))
            holders << menu;
    }
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        holders << bar;
    int items = 0;
    for (const QWidget *holder : holders) {
        for (const QAction *item : holder->actions()) {
            // Separators, submenu entries and widget actions such as a chooser placed in a tool
            // bar are skipped, because none of them is a row of the table.
            if (item->isSeparator() || item->menu() || qobject_cast<const QWidgetAction *>(item))
                continue;
            ++items;
            EXPECT_TRUE(commands.contains(item)) << holder->objectName().toStdString() << ": " << item->text().toStdString();
        }
    }
    // The count guards against a search that found no holders at all; it does not show that every
    // row is placed somewhere.
    EXPECT_GE(items, int(MainWindow::actionRows().size()));
}

// Each rule with no project, with a project of pictures and while a long command runs.
TEST_F(MainWindowTest, EnablingRulesWithoutAndWithAProjectAndWhileBusy)
{
    // The project is built before the session starts; the window starts empty and the project is
    // opened later by a long command.
    const QString project = cliProject(3);
    auto session = startSession();
    auto window = openWindow(*session);

    // One expected value per phase; check() is handed a pointer to the member of the phase it
    // tests.
    struct Case {
        const char *control;
        const char *property;
        bool none, open, busy;
    };
    const Case cases[] = {
        {"UpdateCurrentProject1", "enabled", false, true, false},
        {"ScrollBox1", "visible", false, true, true},
        {"ActionCreateAll", "enabled", true, true, false},
        {"ActionOpenProject", "enabled", true, true, false},
        {"ActionFullScreen", "enabled", true, true, false},
        {"PreviewEffect1", "enabled", true, true, false},
        {"ToolBar1", "enabled", true, true, false},
        {"ToolBar2", "enabled", true, true, false},
        {"LeftPanel", "enabled", true, true, false},
        {"ThemeBox", "enabled", true, true, false},
        {"ToolbarOnTop1", "visible", true, true, true},
        {"WelcomePanel", "enabled", true, true, false},
    };
    // Calls updateActions() first, so the rules are applied to the current state before any
    // control is read.
    const auto check = [&](const char *phase, bool Case::*expected) {
        window->updateActions();
        for (const Case &c : cases) {
            QObject *control = window->findChild<QObject *>(QLatin1String(c.control));
            ASSERT_TRUE(control) << c.control;
            // A menu found by name is judged by its menu action, whose enabled property stands for
            // the whole menu.
            if (auto *menu = qobject_cast<QMenu *>(control))
                control = menu->menuAction();
            // A widget's own state: the welcome panel or the preview's tab may cover the workspace.
            const bool value = c.property == std::string_view("visible") && control->isWidgetType()
                ? !static_cast<QWidget *>(control)->isHidden()
                : control->property(c.property).toBool();
            EXPECT_EQ(value, c.*expected) << phase << ": " << c.control << " " << c.property;
        }
    };
    check("no project", &Case::none);
    EXPECT_EQ(child<QLabel>(*window, "Panel4")->text(), QStringLiteral("no thumbnails in project"));

    // runLong returns true when the command has started; the open itself runs off the window's
    // thread, and waitIdle waits for it to end.
    ASSERT_TRUE(window->runLong([&] { window->lifecycle().openRecent(project); }));
    ASSERT_TRUE(waitIdle(*window));
    check("project open", &Case::open);
    // The count and the project name come from the three photos and the name Trip given to the
    // tool.
    EXPECT_EQ(child<QLabel>(*window, "Panel4")->text(), QStringLiteral("3 thumbs in project Trip"));

    // Atomic because the loop below runs on the long command's thread while the test thread sets
    // it; the loop keeps the command running for the busy phase.
    std::atomic<bool> release = false;
    ASSERT_TRUE(window->runLong([&] {
        while (!release)
            QThread::msleep(2);
    }));
    check("busy", &Case::busy);
    // While one command runs, runLong refuses another and returns false without running it.
    EXPECT_FALSE(window->runLong([] {})) << "a second run cannot start";
    // Every top menu of the menu bar is disabled while busy.
    for (const char *menu : {"File1", "Edit1", "Action1", "View1", "Tools1", "Help1"})
        EXPECT_FALSE(child<QMenu>(*window, menu)->menuAction()->isEnabled()) << menu;
    // Ends the busy loop, so the command finishes and the window becomes idle again.
    release = true;
    ASSERT_TRUE(waitIdle(*window));
    window->updateActions();
    EXPECT_TRUE(window->action(MainAction::CreateAll)->isEnabled());

    // The tool bar's placement items show only while the tool bar does.
    child<QAction>(*window, "showtoolbar1")->trigger();
    // Applies the rules after the tool bar was toggled off, hiding its placement items.
    window->updateActions();
    EXPECT_FALSE(child<QAction>(*window, "ToolbarOnTop1")->isVisible());
    EXPECT_FALSE(child<QAction>(*window, "ShowToolbarCaptions1")->isVisible());
    EXPECT_FALSE(session->settings().toolBarVisible);
}

// Walks every page of the settings tree, by click and by the page buttons, and checks that turning
// pages never changes the project's modified flag.
TEST_F(MainWindowTest, SettingsPagesFollowTheTreeAndTheButtonsWithoutMarkingTheProject)
{
    const QString project = cliProject(2);
    auto session = startSession();
    auto window = openWindow(*session, project);
    ASSERT_TRUE(session->projectState().isOpen());
    auto *tree = child<QTreeWidget>(*window, "TV");
    // Twelve top-level items; some pages sit below them, which is why the search below is
    // recursive.
    EXPECT_EQ(tree->topLevelItemCount(), 12);

    // Runs the whole walk once with the project unmarked and once marked; in both, the flag must
    // stay as it was set.
    for (const bool modified : {false, true}) {
        session->projectState().setModified(modified);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // Brings the item into view so the centre of its rectangle is a point inside the
            // viewport before it is clicked.
            tree->scrollToItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            // Each tree item carries its page index in Qt::UserRole, and the window must show
            // exactly that page.
            EXPECT_EQ(window->settingsPage(), (*it)->data(0, Qt::UserRole).toInt()) << (*it)->text(0).toStdString();
            EXPECT_EQ(session->projectState().isModified(), modified);
        }
    }
    const auto pageOf = [&](const QString &name) {
        return tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0)->data(0, Qt::UserRole).toInt();
    };
    EXPECT_EQ(pageOf(QStringLiteral("Thumb Cell")), 15);
    EXPECT_EQ(pageOf(QStringLiteral("Copyright")), 4);
    EXPECT_EQ(pageOf(QStringLiteral("Today's Screens")), 16);
    // The item of the page in view is shown in bold.
    EXPECT_TRUE(tree->currentItem()->font(0).bold());

    session->projectState().setModified(false);
    auto *next = child<QPushButton>(*window, "BtnNextPage");
    auto *previous = child<QPushButton>(*window, "BtnPreviousPage");
    auto *label = child<QLabel>(*window, "LabelPageNumber");
    // Page 16 is the last page, label "17": the label always shows the page index plus one.
    window->showSettingsPage(16);
    // Next on the last page wraps to page 0; Previous on page 0 wraps back to page 16.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window->settingsPage(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("1"));
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(window->settingsPage(), 16);
    EXPECT_EQ(label->text(), QStringLiteral("17"));
    // A click on the number label acts as Next, so from page 16 it wraps to page 0.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(window->settingsPage(), 0);
    // The number on the page itself goes on as well, and the window's label follows.
    window->showSettingsPage(3);
    QTest::mouseClick(child<QLabel>(*window, "PageNumber4"), Qt::LeftButton);
    // From page 3 the page's own number goes on to page 4, and the window's label follows with
    // "5".
    EXPECT_EQ(child<QStackedWidget>(*window, "PageControlex")->currentIndex(), 4);
    EXPECT_EQ(label->text(), QStringLiteral("5"));
    EXPECT_FALSE(session->projectState().isModified());
}

// Full screen hides the settings pages at the bottom and restores them and the geometry
// afterwards, unless the menu has hidden them.
TEST_F(MainWindowTest, FullScreenHidesTheBottomPanelAndKeepsItHiddenWhenTheMenuSaysSo)
{
    // The settings pages are in view while a project is open.
    const QString project = cliProject(1);
    auto session = startSession();
    auto window = openWindow(*session, project);
    auto *bottom = child<QWidget>(*window, "Panel2");
    QAction *fullScreen = window->action(MainAction::FullScreen);
    // Geometry before full screen; leaving full screen must give back exactly this rectangle.
    const QRect before = window->geometry();

    fullScreen->trigger();
    EXPECT_TRUE(fullScreen->isChecked());
    EXPECT_FALSE(bottom->isVisible());
    fullScreen->trigger();
    EXPECT_FALSE(fullScreen->isChecked());
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_EQ(window->geometry(), before);

    // Hidden from the menu: a full-screen round trip then leaves the panel hidden and stores that
    // choice in the settings.
    child<QAction>(*window, "HidebottomPanel1")->trigger();
    EXPECT_FALSE(bottom->isVisible());
    fullScreen->trigger();
    fullScreen->trigger();
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_FALSE(session->settings().bottomPanelVisible);

    // A close request leaves full screen first.
    fullScreen->trigger();
    window->close();
    // After the close, the window is no longer in its full-screen view.
    EXPECT_FALSE(window->isFullScreenView());
}

TEST_F(MainWindowTest, UserInterfaceColoursComeFromTheSettings)
{
    auto session = startSession();
    session->settings().mainColour = UiColor{0x00302010}; // 0x00BBGGRR: red 0x10, green 0x20, blue 0x30
    // In the same 0x00BBGGRR order, 0x000000FF is red 255, green 0, blue 0, which is the
    // QColor(255, 0, 0) expected below.
    session->settings().labelColour = UiColor{0x000000FF};
    auto window = openWindow(*session);
    // A label added after the window was built, with the LL prefix in its name; its text colour
    // must come out unchanged.
    auto *own = new QLabel(QStringLiteral("own colour"), window.get());
    own->setObjectName(QStringLiteral("LLown"));
    const QColor before = own->palette().color(QPalette::WindowText);
    // The activation event is sent directly, so the colours are applied without waiting for the
    // window manager to give focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    // The main colour is written in #RRGGBB order: red 10, green 20, blue 30 gives #102030.
    EXPECT_TRUE(window->styleSheet().contains(QStringLiteral("background-color: #102030")));
    EXPECT_EQ(child<QLabel>(*window, "LabelPageNumber")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(own->palette().color(QPalette::WindowText), before);
}

TEST_F(MainWindowTest, EscapeClosesTheWindowOnlyWhenThePreferenceSaysSo)
{
    auto session = startSession();
    auto window = openWindow(*session);
    // Waits until the window is active so the key clicks reach it; with the preference off, Escape
    // leaves it open.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    session->settings().escapeCloses = true;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Each answer to the save question decides two things: whether close() closes and whether the
// project file on disk changes.
TEST_F(MainWindowTest, CloseQuestionsDecideWhetherTheWindowCloses)
{
    const QString project = cliProject(2);
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes, saved;
    };
    // Yes saves and closes, No closes without saving, Cancel keeps the window and the file as they
    // were; each case gets a fresh session and window.
    for (const Case c :
         {Case{QMessageBox::Yes, true, true}, Case{QMessageBox::No, true, false}, Case{QMessageBox::Cancel, false, false}}) {
        auto session = startSession();
        auto window = openWindow(*session, project);
        // The file's bytes before the change; a save shows as bytes that differ afterwards.
        const QByteArray before = readBytes(project);
        // A real change, so a save writes different bytes, plus the modified flag, so closing
        // asks.
        session->project().setShortDescription(0, QStringLiteral("changed"));
        session->projectState().setModified(true);
        MessageAnswers answers({c.answer});
        const bool closed = window->close();
        EXPECT_EQ(closed, c.closes) << c.answer;
        // Exactly one question, with this text, in every case.
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Save changes to current project")});
        EXPECT_EQ(readBytes(project) != before, c.saved) << c.answer;
    }

    // A save that fails keeps the window open, so the changes are not lost with it.
    auto session = startSession();
    auto window = openWindow(*session, project);
    // A file named blocker stands where a folder would have to be, so a project path under it
    // cannot be written.
    writeBytes(path(QStringLiteral("blocker")), "a file, not a folder");
    session->projectState().set(path(QStringLiteral("blocker/Trip.dps")), true);
    // Yes asks for the save; the save fails and its error box gets Ok, giving two texts in all.
    MessageAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_FALSE(window->close());
    EXPECT_EQ(answers.texts.size(), 2);
    EXPECT_TRUE(window->isVisible());
}

// Create All from its action runs off the window's thread: the window's own loop turns meanwhile,
// the progress bar moves and the pages appear.
TEST_F(MainWindowTest, CreateAllReportsProgressWhileTheEventLoopTurns)
{
    // Twelve large photos, so the command runs long enough for progress values and timer ticks to
    // be seen; the index page is removed so its existence afterwards shows the pages were made.
    const QString project = cliProject(12, {1600, 1200});
    auto session = startSession();
    auto window = openWindow(*session, project);
    const QString index = path(QStringLiteral("album/index.html"));
    QFile::remove(index);

    auto *bar = child<QProgressBar>(*window, "ProgressBar1");
    auto *status = child<QLabel>(*window, "StatusPanel4");
    QList<int> values;
    QStringList texts;
    // Records every progress value together with the bar's text and the status text joined by '|',
    // which the pattern below matches.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        values << value;
        texts << bar->text() + u'|' + status->text();
    });
    int ticksWhileRunning = 0;
    QTimer ticker;
    // A 1 ms timer on the test thread counts its ticks while the command runs; any tick shows the
    // window's event loop kept turning meanwhile.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ticksWhileRunning += window->isRunning(); });
    ticker.start(1);
    // The spy is set up before the trigger so the finish signal cannot be missed.
    QSignalSpy finished(window.get(), &MainWindow::longCommandFinished);

    window->action(MainAction::CreateAll)->trigger();
    EXPECT_TRUE(window->isRunning());
    EXPECT_FALSE(window->action(MainAction::CreateAll)->isEnabled());
    // close() returns false while the command runs.
    EXPECT_FALSE(window->close()) << "a running command keeps the window open";
    ASSERT_TRUE(finished.wait(60000));

    EXPECT_GT(ticksWhileRunning, 0);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0; }));
    // The counts on the bar, the picture just made beside it.
    const QRegularExpression counted(QStringLiteral("\\d+ / 12\\|#\\d+ .*photo\\d{3}\\.jpg$"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString &text) { return counted.match(text).hasMatch(); }))
        << texts.join(u'|').toStdString();
    // After the finish the bar is hidden, the project is unmarked, the status counts twelve
    // thumbnails and no override cursor is left.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(QFileInfo::exists(index));
    EXPECT_FALSE(session->projectState().isModified());
    EXPECT_TRUE(child<QLabel>(*window, "StatusPanel4")->text().startsWith(QStringLiteral("12 thumbnails in project")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, DropsAskForANewProjectOpenAProjectAndIgnoreTheRest)
{
    const QString project = cliProject(2);
    auto session = startSession();
    auto window = openWindow(*session);
    // The spy records the wizard requests; the first argument of a request is the dropped folder.
    QSignalSpy wizard(window.get(), &MainWindow::wizardRequested);
    // Sends drag-enter, which must be accepted, then the drop itself; a short wait lets work the
    // drop queued start, and waitIdle waits for any long command it began.
    const auto drop = [&](const QStringList &paths) {
        QList<QUrl> urls;
        for (const QString &file : paths)
            urls << QUrl::fromLocalFile(file);
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        // ASSERT inside the lambda returns only from the lambda, skipping the drop event.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &event);
        QTest::qWait(20);
        ASSERT_TRUE(waitIdle(*window));
    };
    const QString folder = path(QStringLiteral("photos"));
    {
        // A folder drop asks before a new project is started; Cancel gives no wizard request.
        MessageAnswers answers({QMessageBox::Cancel});
        drop({folder});
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("OK, start a new Project?")});
        EXPECT_EQ(wizard.count(), 0);
    }
    {
        // Ok gives exactly one request, carrying the folder.
        MessageAnswers answers({QMessageBox::Ok});
        drop({folder});
        ASSERT_EQ(wizard.count(), 1);
        EXPECT_EQ(wizard.front().front().toString(), folder);
    }
    {
        // No answers given: any box would be answered with Cancel and recorded, so an empty list
        // shows neither drop asked anything.
        MessageAnswers answers({});
        // A folder together with a project, and a single photo, are both ignored: no question, no
        // project opened.
        drop({folder, project});
        drop({path(QStringLiteral("photos/photo000.jpg"))});
        EXPECT_TRUE(answers.texts.isEmpty());
        EXPECT_FALSE(session->projectState().isOpen());
    }
    // A lone project file is opened, and its two photos fill the thumbnail list.
    drop({project});
    EXPECT_EQ(session->projectState().path(), project);
    EXPECT_EQ(child<QListWidget>(*window, "ListBox")->count(), 2);
}

// Changes four layout toggles and the main tab, closes, and checks that the settings hold them and
// that a new window shows them again.
TEST_F(MainWindowTest, LayoutGoesBackToTheSettingsAndComesBackFromThem)
{
    const QString project = cliProject(1);
    auto session = startSession();
    {
        auto window = openWindow(*session);
        child<QAction>(*window, "SidePanelontheLeft1")->trigger();
        child<QAction>(*window, "ShowTABCode1")->trigger();
        child<QAction>(*window, "ToolbarOnTop1")->trigger();
        child<QAction>(*window, "HidebottomPanel1")->trigger();
        child<QTabWidget>(*window, "PageControl100")->setCurrentIndex(1);
        // ASSERT so the settings are only read after a close that succeeded.
        ASSERT_TRUE(window->close());
    }
    const ProgramSettings &settings = session->settings();
    // The side-panel toggle moved it away from the left.
    EXPECT_NE(settings.sidePanelPlace, SidePanelPlace::Left);
    EXPECT_TRUE(settings.codePageVisible);
    EXPECT_TRUE(settings.toolBarOnTop);
    EXPECT_FALSE(settings.bottomPanelVisible);
    EXPECT_EQ(settings.mainTab, 1);

    // A second window from the same session, with a project open, rebuilds the layout from those
    // settings.
    auto window = openWindow(*session, project);
    auto *splitter = child<QSplitter>(*window, "Splitter1");
    // On the right, the side panel is the second widget of the splitter.
    EXPECT_EQ(splitter->indexOf(child<QWidget>(*window, "LeftPanel")), 1) << "side panel on the right";
    EXPECT_FALSE(child<QAction>(*window, "SidePanelontheLeft1")->isChecked());
    EXPECT_TRUE(child<QTabWidget>(*window, "PageControl100")->isTabVisible(2));
    EXPECT_EQ(window->toolBarArea(child<QToolBar>(*window, "ToolBar1")), Qt::TopToolBarArea);
    EXPECT_FALSE(child<QWidget>(*window, "Panel2")->isVisible());
    EXPECT_EQ(child<QTabWidget>(*window, "PageControl100")->currentIndex(), 1);
}

// The QApplication must exist before any widget is made; InitGoogleTest then takes the test
// options from the command line.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The bottom panel holds the settings pages; the window and the pages share one action per command
// and one theme chooser, the one in the tool bar.
TEST_F(MainWindowTest, TheBottomPanelHoldsTheSettingsPagesWithOneSetOfCommands)
{
    auto session = startSession();
    auto window = openWindow(*session);
    // Exactly one page stack by that name, and its parent widget is the settings pages object.
    const auto stacks = window->findChildren<QStackedWidget *>(QStringLiteral("PageControlex"));
    ASSERT_EQ(stacks.size(), 1);
    auto *pages = qobject_cast<SettingsPages *>(stacks.front()->parentWidget());
    ASSERT_TRUE(pages);
    EXPECT_TRUE(child<QWidget>(*window, "Panel2")->isAncestorOf(pages));
    // Page n of the stack is named TabSheet followed by n, for every page index.
    for (int page = 0; page < kSettingsPageCount; ++page)
        EXPECT_EQ(stacks.front()->widget(page)->objectName(), QStringLiteral("TabSheet%1").arg(page));

    // Counts every named action under the window; any name seen twice means a command has been
    // made twice.
    QHash<QString, int> actionsNamed;
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (!action->objectName().isEmpty())
            ++actionsNamed[action->objectName()];
    }
    for (auto it = actionsNamed.cbegin(); it != actionsNamed.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_TRUE(actionsNamed.contains(QStringLiteral("ActionSaveThemeFile")));

    const auto choosers = window->findChildren<QComboBox *>(QStringLiteral("ThemeBox"));
    ASSERT_EQ(choosers.size(), 1);
    EXPECT_EQ(choosers.front(), pages->themeChooser());
    EXPECT_TRUE(child<QToolBar>(*window, "ToolBar1")->isAncestorOf(choosers.front()));
    // A theme file dropped into the data folder; after the themes are gathered again, the single
    // chooser lists it by its base name.
    writeBytes(session->folders().dataFolder + QStringLiteral("Harbour.dtf"), "[MainPage]\r\n");
    window->action(MainAction::GetAllThemes)->trigger();
    EXPECT_GE(choosers.front()->findText(QStringLiteral("Harbour")), 0);

    // A colour picker's menu offers the window's colour commands, and they act on that picker.
    auto *picker = pages->findChild<ColourButton *>();
    ASSERT_TRUE(picker);
    bool offered = false;
    QTimer poll;
    // Polls for the popup the context menu opens, checks it offers the two colour commands, then
    // closes it so the blocked sendEvent below returns.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            offered = menu->actions().contains(window->action(MainAction::CopyColour)) &&
                menu->actions().contains(window->action(MainAction::CustomColour));
            menu->close();
        }
    });
    poll.start(5);
    // The event's position is inside the picker; its global position is where the menu is placed.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), picker->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(picker, &request);
    poll.stop();
    EXPECT_TRUE(offered);
    // Cleared first, so the clipboard text afterwards can only come from the copy command.
    QApplication::clipboard()->clear();
    window->action(MainAction::CopyColour)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), picker->colour());
    EXPECT_FALSE(picker->colour().isEmpty());
}

// Opening a project, choosing a theme and closing show their values on the pages, marking nothing
// that the command itself does not mark.
TEST_F(MainWindowTest, ThePagesShowTheProjectAfterOpeningChoosingAThemeAndClosing)
{
    const QString project = cliProject(2);
    // The stored project value is set by the tool before the window starts, so the page control
    // can only show it after the project is opened.
    ASSERT_EQ(runCli({QStringLiteral("set"), project, QStringLiteral("Options.MaxPHotoSize=640")}, userDataFolder()).exitCode, 0);
    auto session = startSession();
    auto window = openWindow(*session);
    auto *pages = window->findChild<SettingsPages *>();
    ASSERT_TRUE(pages);
    auto *size = qobject_cast<QSpinBox *>(pages->control(keys::imageMaxSize));
    ASSERT_TRUE(size);
    // The control must start at some other value, or the check after opening would prove nothing.
    ASSERT_NE(size->value(), 640);

    ASSERT_TRUE(window->runLong([&] { window->lifecycle().openRecent(project); }));
    ASSERT_TRUE(waitIdle(*window));
    EXPECT_EQ(size->value(), 640);
    EXPECT_FALSE(session->projectState().isModified());

    // A theme whose only setting is the space around thumbnails, 33, so choosing it shows as that
    // control's value.
    writeBytes(session->folders().dataFolder + QStringLiteral("Wide.dtf"), "[MainPage]\r\nspaceThumb=33\r\n");
    window->action(MainAction::GetAllThemes)->trigger();
    QComboBox *chooser = pages->themeChooser();
    const int wide = chooser->findText(QStringLiteral("Wide"));
    ASSERT_GE(wide, 0);
    QSignalSpy finished(window.get(), &MainWindow::longCommandFinished);
    // Emitted as a user's choice from the list would be; the choice starts a long command and
    // marks the project.
    emit chooser->activated(wide);
    EXPECT_TRUE(window->isRunning()) << "choosing a theme writes the pages off the window's thread";
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(qobject_cast<QSpinBox *>(pages->control(keys::thumbnailSpaceAround))->value(), 33);
    EXPECT_TRUE(session->projectState().isModified());

    session->projectState().setModified(false);
    window->action(MainAction::CloseProject)->trigger();
    EXPECT_FALSE(session->projectState().isOpen());
    // After closing, the control shows the value the session's project style now holds for the
    // same key.
    EXPECT_EQ(size->value(), session->project().style.integer(keys::imageMaxSize));
}

// The window holds the project's lock while the project is open; a project another run holds is
// refused with a message naming that run, whether named on the command line or opened later.
TEST_F(MainWindowTest, AProjectLockedByAnotherRunIsRefused)
{
    const QString project = cliProject(1);
    // A lock held by this test's own process, taken without waiting, so the window meets a project
    // already in use.
    QLockFile held(ProjectLockPath(project));
    ASSERT_TRUE(held.tryLock(0));
    {
        auto session = startSession();
        // Two Ok answers: one for the refusal of the project named at start, one for the later
        // openRecent.
        MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        auto window = openWindow(*session, project);
        EXPECT_FALSE(session->projectState().isOpen());
        ASSERT_EQ(answers.texts.size(), 1);
        QSignalSpy finished(window.get(), &MainWindow::longCommandFinished);
        ASSERT_TRUE(window->runLong([&] { window->lifecycle().openRecent(project); }));
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(session->projectState().isOpen());
        ASSERT_EQ(answers.texts.size(), 2);
        for (const QString &text : answers.texts) {
            EXPECT_TRUE(text.contains(QStringLiteral("in use by another run"))) << text.toStdString();
            // The lock belongs to this process, so the message must name this process's id.
            EXPECT_TRUE(text.contains(QString::number(QCoreApplication::applicationPid()))) << text.toStdString();
        }
    }
    // Released, so a new window can take the lock.
    held.unlock();

    auto session = startSession();
    auto window = openWindow(*session, project);
    ASSERT_TRUE(session->projectState().isOpen());
    QLockFile other(ProjectLockPath(project));
    // While the project is open, a second lock object cannot take it, even in the same process;
    // after the close it can.
    EXPECT_FALSE(other.tryLock(0));
    window->action(MainAction::CloseProject)->trigger();
    EXPECT_TRUE(other.tryLock(0));
}

TEST_F(MainWindowTest, FtpOpensTheFtpWindowModally)
{
    auto session = startSession();
    auto window = openWindow(*session);
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        // Checks the FTP window is modal and parented to the main window, then rejects it so the
        // blocked trigger returns.
        if (auto *ftp = qobject_cast<FtpWindow *>(QApplication::activeModalWidget())) {
            shown = ftp->parentWidget() == window.get();
            ftp->reject();
        }
    });
    poll.start(5);
    window->action(MainAction::Ftp)->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(MainWindowTest, ThePreviewStartsWhenItsTabIsFirstShown)
{
    auto session = startSession();
    auto window = openWindow(*session);
    auto *pages = child<QTabWidget>(*window, "PageControl100");
    // No preview exists before its tab is first shown.
    EXPECT_EQ(window->findChild<AlbumPreview *>(), nullptr);
    pages->setCurrentWidget(child<QWidget>(*window, "TabSheetPreview"));
    auto *preview = window->findChild<AlbumPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), child<QWidget>(*window, "TabSheetPreview"));
    // Without a project the program's empty page is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->view()->url().fileName() == QStringLiteral("__temp.html"); }, 20000))
        << preview->view()->url().toString().toStdString();
    // Switching away and back keeps the one preview instead of making another.
    pages->setCurrentIndex(0);
    pages->setCurrentWidget(child<QWidget>(*window, "TabSheetPreview"));
    EXPECT_EQ(window->findChildren<AlbumPreview *>().size(), 1);
}

// A project that has pages opens on its album in a pane of at least a third of the window's height,
// without a click; closing it, or opening one without pages, shows none of it.
TEST_F(MainWindowTest, AProjectWithPagesOpensOnItsAlbum)
{
    // A second project from the same photos, with its own album folder whose index page is
    // removed, so it counts as a project without pages.
    const QString project = cliProject(2);
    const CliRun other =
        runCli({QStringLiteral("new"), QStringLiteral("--photos"), path(QStringLiteral("photos")), QStringLiteral("--album"),
                path(QStringLiteral("other")), QStringLiteral("--project"), QStringLiteral("Other")},
               userDataFolder());
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("other/index.html"))));
    auto session = startSession();
    auto window = openWindow(*session, project);
    ASSERT_TRUE(session->projectState().isOpen());
    auto *preview = window->findChild<AlbumPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }));
    // At least a third of the window's height: for a window 800 high the preview must be 267 or
    // more.
    EXPECT_GE(preview->height() * 3, window->height());
    const auto shows = [&](const QString &file) {
        return QTest::qWaitFor([&] { return preview->view()->url() == QUrl::fromLocalFile(file); }, 20000);
    };
    const QString album = path(QStringLiteral("album/index.html"));
    EXPECT_TRUE(shows(album)) << preview->view()->url().toString().toStdString();

    // The program's empty page lives in the data folder under this name.
    const QString emptyPage = session->folders().dataFolder + QStringLiteral("__temp.html");
    const auto open = [&](const QString &file) {
        // The ASSERTs here return only from the lambda, skipping the path check when the open
        // failed.
        ASSERT_TRUE(window->runLong([&] { window->lifecycle().openRecent(file); }));
        ASSERT_TRUE(waitIdle(*window));
        ASSERT_EQ(session->projectState().path(), file);
    };
    open(userDataFolder() + QStringLiteral("/Tarvel/Kelmo/Projects/Other.dps"));
    EXPECT_TRUE(shows(emptyPage)) << "a project without pages: " << preview->view()->url().toString().toStdString();
    open(project);
    EXPECT_TRUE(shows(album)) << preview->view()->url().toString().toStdString();
    // Unmarked first, so the close asks no question.
    session->projectState().setModified(false);
    window->action(MainAction::CloseProject)->trigger();
    EXPECT_TRUE(shows(emptyPage)) << "closed: " << preview->view()->url().toString().toStdString();
}

// The code views follow the album on disk and the project: the stylesheet, the pages, the own first
// page with its save button; closing empties all but the collector page.
TEST_F(MainWindowTest, TheCodeViewsShowTheAlbumAndEmptyWhenTheProjectCloses)
{
    const QString project = cliProject(2);
    auto session = startSession();
    auto window = openWindow(*session, project);
    ASSERT_TRUE(session->projectState().isOpen());
    auto *code = window->findChild<CodeViews *>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->parentWidget(), child<QWidget>(*window, "TabSheetCode"));
    // The album folder with a trailing slash, so file names can be appended directly.
    const QString album = path(QStringLiteral("album/"));
    // The view keeps lines, not their line-break characters.
    EXPECT_EQ(code->view(CodeViews::Stylesheet)->toPlainText(),
              QString::fromUtf8(readBytes(album + QStringLiteral("maincss.css")))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The HTML view joins the pages, each preceded by a marker comment: the index page's marker
    // comes first, a photo page's marker follows, and an unframed album has no menu page.
    const QStringList html = code->view(CodeViews::Pages)->toPlainText().split(u'\n');
    ASSERT_GT(html.size(), 4);
    EXPECT_EQ(html.first(), QStringLiteral("<!-- first index.html file -->"));
    EXPECT_TRUE(html.contains(QStringLiteral("<!-- first Photo.html file -->")));
    EXPECT_FALSE(html.contains(QStringLiteral("<!-- menu.html file -->")));
    auto *save = child<QPushButton>(*window, "BtnSaveFirstPage");
    // Without an own first page, its view is empty and its save button hidden.
    EXPECT_TRUE(code->view(CodeViews::FirstPage)->toPlainText().isEmpty());
    EXPECT_TRUE(save->isHidden());

    const QString own = path(QStringLiteral("own page.html"));
    writeBytes(own, "<html>\r\nmine</html>");
    // Points the style at the own page and turns it on; previewAlbum() reloads the views and
    // updateActions() shows the save button.
    session->project().style.setText(keys::ownPageFile, own);
    session->project().style.setFlag(keys::useOwnPage, true);
    window->previewAlbum();
    window->updateActions();
    EXPECT_EQ(code->view(CodeViews::FirstPage)->toPlainText(), QStringLiteral("<html>\nmine</html>"));
    EXPECT_EQ(child<QLabel>(*window, "LabelFirstPage")->text(), own);
    EXPECT_FALSE(save->isHidden());
    // An edit in the view survives the next previewAlbum(); the save writes it back with the
    // file's CRLF breaks.
    code->view(CodeViews::FirstPage)->setPlainText(QStringLiteral("<html>\nchanged</html>"));
    window->previewAlbum();
    EXPECT_EQ(code->view(CodeViews::FirstPage)->toPlainText(), QStringLiteral("<html>\nchanged</html>")) << "an edit is kept";
    save->click();
    EXPECT_EQ(readBytes(own), "<html>\r\nchanged</html>") << "saved with the file's own line breaks";

    const QString collector = path(QStringLiteral("collector.html"));
    writeBytes(collector, "<html>albums</html>\r\n");
    // The collector page is shown separately and keeps its text after the project closes.
    window->showCollectorPage(collector);
    session->projectState().setModified(false);
    window->action(MainAction::CloseProject)->trigger();
    for (CodeViews::Tab tab : {CodeViews::Stylesheet, CodeViews::Pages, CodeViews::FirstPage})
        EXPECT_TRUE(code->view(tab)->toPlainText().isEmpty()) << tab;
    EXPECT_EQ(code->view(CodeViews::CollectorPage)->toPlainText(), QStringLiteral("<html>albums</html>\n"));
    EXPECT_TRUE(save->isHidden());
    EXPECT_TRUE(child<QLabel>(*window, "LabelFirstPage")->text().isEmpty());
}

// A framed album's HTML view holds the menu page between the index page and the first photo page;
// a stylesheet that cannot be read is told once and leaves the views as they were.
TEST_F(MainWindowTest, AFramedAlbumShowsItsMenuPageAndAMissingStylesheetIsTold)
{
    const QString project = cliProject(1);
    // Turns on the framed album and rebuilds the pages through the tool before the window opens.
    ASSERT_EQ(runCli({QStringLiteral("set"), project, QStringLiteral("Framed.cbframedalbum=1")}, userDataFolder()).exitCode, 0);
    ASSERT_EQ(runCli({QStringLiteral("create-pages"), project}, userDataFolder()).exitCode, 0);
    auto session = startSession();
    auto window = openWindow(*session, project);
    auto *code = window->findChild<CodeViews *>();
    const QStringList html = code->view(CodeViews::Pages)->toPlainText().split(u'\n');
    EXPECT_EQ(html.first(), QStringLiteral("<!-- index.html file -->"));
    const qsizetype menu = html.indexOf(QStringLiteral("<!-- menu.html file -->"));
    ASSERT_GT(menu, 0);
    EXPECT_LT(menu, html.indexOf(QStringLiteral("<!-- first Photo.html file -->")));
    // The line after the menu marker starts the menu page's own document.
    EXPECT_TRUE(html.at(menu + 1).startsWith(QStringLiteral("<!DOCTYPE"))) << html.at(menu + 1).toStdString();

    const QString stylesheet = path(QStringLiteral("album/maincss.css"));
    const QString shownCss = code->view(CodeViews::Stylesheet)->toPlainText();
    // With the stylesheet gone, two previews give a single message starting with the file's path,
    // and the view keeps the stylesheet it showed before.
    ASSERT_TRUE(QFile::remove(stylesheet));
    MessageAnswers answers({QMessageBox::Ok});
    window->previewAlbum();
    window->previewAlbum();
    ASSERT_EQ(answers.texts.size(), 1) << "told once while it stays missing";
    EXPECT_TRUE(answers.texts.first().startsWith(stylesheet));
    EXPECT_EQ(code->view(CodeViews::Stylesheet)->toPlainText(), shownCss);
}

// The browser menu is made anew at every opening from the preferences and the settings file; each
// entry starts its browser with the index page as one argument.
TEST_F(MainWindowTest, TheBrowserMenuFollowsThePreferencesAndStartsTheChosenBrowser)
{
    const QString project = cliProject(1);
    auto session = startSession();
    auto window = openWindow(*session, project);
    RecordingLauncher &recorded = recordLaunches(*window);
    auto *button = child<QToolButton>(*window, "BtnViewAlbum");
    EXPECT_EQ(button->toolTip(), QStringLiteral("preview album in default browser"));
    QMenu *menu = button->menu();
    const auto entries = [menu] {
        emit menu->aboutToShow();
        QStringList texts;
        for (const QAction *entry : menu->actions())
            texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return texts;
    };
    // No selected browser: the menu offers only the default.
    session->settings().externalBrowser = std::nullopt;
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Default Browser")});

    // A browser path with a space; its entry is named by the file's base name without extension,
    // "my browser".
    const QString browser = path(QStringLiteral("web browsers/my browser.sh"));
    QDir().mkpath(path(QStringLiteral("web browsers")));
    writeBytes(browser, "#!/bin/sh\n");
    session->settings().externalBrowser = browser;
    {
        // Scoped so the settings file is stored and released before the menu is rebuilt from it;
        // count 1 with F0 adds one extra browser, listed by base name after a separator.
        AnsiIniFile ini(session->folders().settingsFile);
        ini.writeInteger(QStringLiteral("Browsers"), QStringLiteral("count"), 1);
        ini.writeString(QStringLiteral("Browsers"), QStringLiteral("F0"), QStringLiteral("/opt/other/lynx"));
        ASSERT_TRUE(ini.store().ok());
    }
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("Default Browser"), QStringLiteral("Selected Browser: my browser"), QStringLiteral("-"),
                           QStringLiteral("lynx")}));
    const QString index = path(QStringLiteral("album/index.html"));
    // Entries 1 and 3: the selected browser and the extra one; entry 2 is the separator.
    menu->actions().at(1)->trigger();
    menu->actions().at(3)->trigger();
    EXPECT_EQ(recorded.started,
              (QList<std::pair<QString, QString>>{{browser, index}, {QStringLiteral("/opt/other/lynx"), index}}));

    // With the default-browser preference on, the button opens the index page; with it off, the
    // button starts the selected browser, making a third start.
    button->click();
    EXPECT_EQ(recorded.opened, QStringList{index}) << "the button uses the default browser while the preference says so";
    session->settings().previewWithDefaultBrowser = false;
    button->click();
    EXPECT_EQ(recorded.started.size(), 3);
    EXPECT_EQ(recorded.started.last(), std::make_pair(browser, index));
}

// A double click opens the picture's original as the preference says; the context menu names the
// external editor chosen now.
TEST_F(MainWindowTest, ADoubleClickOnAThumbnailOpensThePictureAsThePreferenceSays)
{
    const QString project = cliProject(2);
    auto session = startSession();
    auto window = openWindow(*session, project);
    RecordingLauncher &recorded = recordLaunches(*window);
    auto *grid = window->findChild<ThumbnailGrid *>();
    ASSERT_TRUE(grid);
    // Waits until the second thumbnail is laid out and has a valid rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->thumbnailRect(1).isValid(); }));
    const QString original = session->project().images[1].originalPath;
    session->settings().externalEditor = path(QStringLiteral("my editor.bin"));
    // Each of the three choices double-clicks the same thumbnail; together they must give one
    // open, one editor start and nothing else.
    for (int choice : {0, 1, 2}) {
        session->settings().doubleClickAction = DoubleClickAction(choice);
        // The rectangle is in content coordinates, so the scroll offset is subtracted to get a
        // point in the viewport.
        const QPoint at = grid->thumbnailRect(1).center() - QPoint(0, grid->verticalScrollBar()->value());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    EXPECT_EQ(recorded.opened, QStringList{original});
    EXPECT_EQ(recorded.started, (QList<std::pair<QString, QString>>{{*session->settings().externalEditor, original}}));

    auto *popup = child<QMenu>(*window, "PopupMenuImage");
    // Showing the popup refreshes the item's caption with the editor's base name, "my editor".
    emit popup->aboutToShow();
    EXPECT_EQ(child<QAction>(*window, "OpenInExternalEditor1")->text(),
              QStringLiteral("Open In External Editor / Viewer [my editor]"));
}

// The information window shows the project's folders and sizes, counting missing thumbnails as
// nothing, keeps its place under "WindowIU" (the top under "Right") and refreshes the status bar.
TEST_F(MainWindowTest, ProjectInformationCountsOnlyThumbnailsThatExistAndKeepsItsPlace)
{
    const QString project = cliProject(2);
    auto session = startSession();
    {
        // The stored place is 120, 90, with the top under "Right", and a width of 300.
        AnsiIniFile ini(session->folders().settingsFile);
        for (const auto &[key, value] : {std::pair{"Left", 120}, std::pair{"Right", 90}, std::pair{"Width", 300}})
            ini.writeInteger(QStringLiteral("WindowIU"), QLatin1String(key), value);
        ASSERT_TRUE(ini.store().ok());
    }
    auto window = openWindow(*session, project);
    EXPECT_TRUE(child<QLabel>(*window, "StatusPanel4")->text().startsWith(QStringLiteral("2 thumbnails in project [total: ")));

    const auto &images = session->project().images;
    // With thumbnail 1 removed only thumbnail 0 counts: the total is its size and the average is
    // that size over two images, rounded; for 5001 bytes the average is 2501.
    const qint64 kept = QFileInfo(images[0].thumbnailPath).size();
    ASSERT_GT(kept, 0);
    ASSERT_TRUE(QFile::remove(images[1].thumbnailPath));
    struct Seen {
        QString caption, count, thumbs;
        QPoint place;
        int width = 0, height = 0;
    };
    // Triggers the command and returns what the modal window showed; while it is up the poll moves
    // it to 140, 70 and closes it, so that place is stored.
    const auto look = [&] {
        Seen seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto *info = qobject_cast<ProjectInfoWindow *>(QApplication::activeModalWidget());
            if (!info)
                return;
            seen = {info->windowTitle(),
                    info->findChild<QLabel *>(QStringLiteral("LabelCount"))->text(),
                    info->findChild<QLabel *>(QStringLiteral("LabelThumbSizes"))->text(),
                    info->pos(),
                    info->width(),
                    info->height()};
            info->move(140, 70);
            info->findChild<QPushButton *>(QStringLiteral("BtnClose"))->click();
        });
        poll.start(5);
        window->action(MainAction::ProjectInfo)->trigger();
        return seen;
    };
    // A default Seen comes back when no information window opened.
    Seen seen = look();
    EXPECT_EQ(seen.caption, QStringLiteral("Trip"));
    EXPECT_EQ(seen.count, QStringLiteral("2"));
    EXPECT_EQ(seen.thumbs, QStringLiteral("Total: %1 , Average: %2").arg(FileSizeText(kept), FileSizeText(qRound64(kept / 2.0))));
    EXPECT_EQ(seen.place, QPoint(120, 90));
    // The stored width of 300 is raised to 500.
    EXPECT_EQ(seen.width, 500) << "never narrower than 500";
    EXPECT_EQ(seen.height, 410);
    EXPECT_TRUE(child<QLabel>(*window, "StatusPanel4")->text().contains(QStringLiteral("[total: ") + FileSizeText(kept) + u']'));
    const AnsiIniFile stored(session->folders().settingsFile);
    // The new place is stored as Left 140 and, for the top, Right 70.
    EXPECT_EQ(stored.readInteger(QStringLiteral("WindowIU"), QStringLiteral("Left"), 0), 140);
    EXPECT_EQ(stored.readInteger(QStringLiteral("WindowIU"), QStringLiteral("Right"), 0), 70);

    ASSERT_TRUE(QFile::remove(images[0].thumbnailPath));
    // With both thumbnails gone, total and average are zero.
    EXPECT_EQ(look().thumbs, QStringLiteral("Total: 0 bytes , Average: 0 bytes"));

    session->projectState().setModified(false);
    window->action(MainAction::CloseProject)->trigger();
    EXPECT_TRUE(child<QLabel>(*window, "StatusPanel4")->text().isEmpty());
    // With no project the command opens nothing, so look() returns an empty caption.
    EXPECT_TRUE(look().caption.isEmpty()) << "nothing opens without a project";
}

// Edits on the settings pages that are not values of a page row show "Modified" as soon as they
// mark the project, not after the next command.
TEST_F(MainWindowTest, EditsBesideThePageRowsShowModifiedAtOnce)
{
    auto session = startSession();
    auto window = openWindow(*session, cliProject(2));
    ASSERT_TRUE(session->projectState().isOpen());
    auto *modified = child<QLabel>(*window, "StatusPanel2");
    auto *pages = window->findChild<SettingsPages *>();
    // Returns a closure that clicks the button with this caption on the given page, recording a
    // failure when no button matches; page and caption are copied into it.
    const auto pressButton = [&](int page, const char *caption) {
        return [&, page, caption] {
            for (QPushButton *button : pages->page(page)->findChildren<QPushButton *>()) {
                if (button->text() == QLatin1String(caption))
                    return button->click();
            }
            ADD_FAILURE() << caption;
        };
    };
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"scrollbar command", pressButton(12, "Default Gray Scrollbar")},
        {"generated colours", pressButton(13, "Create Theme")},
        {"extra code", [&] { child<QPlainTextEdit>(*window, "ExtraCode")->setPlainText(QStringLiteral("<p>x</p>")); }},
        {"EXIF background switch",
         [&] {
             // Gives the photo page a background image and turns it on, refreshes the pages, then
             // clicks the EXIF background switch when it is present.
             StyleSettings &style = session->project().style;
             style.setText(keys::photoBackgroundImage, session->project().images[0].originalPath);
             style.setFlag(keys::photoUseBackgroundImage, true);
             pages->refreshFromProject();
             if (auto *exifBackground = child<QCheckBox>(*window, "WithEXIFBackground"))
                 exifBackground->click();
         }},
    };
    for (const auto &[what, edit] : edits) {
        // Each edit starts from an unmarked project with the panel showing a blank.
        session->projectState().setModified(false);
        window->refreshCaption();
        ASSERT_EQ(modified->text(), QStringLiteral(" "));
        edit();
        EXPECT_TRUE(session->projectState().isModified()) << what;
        EXPECT_EQ(modified->text(), QStringLiteral("Modified")) << what;
    }
}

// The project commands' file dialogs follow the detail-mode preferences.
TEST_F(MainWindowTest, ProjectDialogsShowDetailsWhenThePreferencesSaySo)
{
    const QString project = cliProject(1);
    auto session = startSession();
    auto window = openWindow(*session, project);
    QStringList seen;
    // Records each dialog's title with '+' for the detail view and '-' otherwise, then rejects it.
    FileDialogAnswers answers([&](QFileDialog *dialog) {
        seen << dialog->windowTitle() + (dialog->viewMode() == QFileDialog::Detail ? u'+' : u'-');
        dialog->reject();
    });
    // The open and save preferences are set opposite each other on each pass, so the four titles
    // show each dialog following its own preference.
    for (const bool details : {false, true}) {
        session->settings().openDialogDetails = details;
        session->settings().saveDialogDetails = !details;
        window->action(MainAction::OpenProject)->trigger();
        ASSERT_TRUE(waitIdle(*window));
        window->action(MainAction::SaveProjectAs)->trigger();
    }
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("Open Project-"), QStringLiteral("Save Project as ...+"),
                           QStringLiteral("Open Project+"), QStringLiteral("Save Project as ...-")}));
}

// With no project open the workspace welcomes: the recent projects open as the recent menus open
// them, by a click, Enter or a double-click, and a missing one leaves the list as the menus do.
TEST_F(MainWindowTest, TheWelcomePanelStandsInForTheWorkspaceWhileNoProjectIsOpen)
{
    const QString trip = cliProject(1);
    const QString gone = path(QStringLiteral("Gone.dps"));
    auto session = startSession();
    // One recent project that does not exist and one that does.
    session->settings().recentProjects = {gone, trip};
    auto window = openWindow(*session);
    auto *welcome = child<QWidget>(*window, "WelcomePanel");
    auto *list = child<QListWidget>(*window, "WelcomeRecentProjects");
    ASSERT_TRUE(welcome && list);
    auto *settingsPages = child<QWidget>(*window, "Panel2");
    const auto entries = [&] {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text().section(u'\n', 0, 0);
        return names;
    };
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_FALSE(settingsPages->isVisible());
    EXPECT_FALSE(child<QWidget>(*window, "PageControl100")->isVisible());
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Gone"), QStringLiteral("Trip")}));
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("(not found)")));
    EXPECT_FALSE(list->item(1)->text().contains(QStringLiteral("not found")));
    saveScreenshot(*window, QStringLiteral("welcome"));

    const auto at = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    const auto click = [&](int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(row)); };
    // The second click of a double-click lands where the first did, after the first has acted.
    const auto doubleClick = [&](int row) {
        const QPoint point = at(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::qWait(20);
        ASSERT_TRUE(waitIdle(*window));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, point);
    };
    const auto enter = [&](int row) {
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Return);
    };
    struct Case {
        const char *how;
        std::function<void(int)> choose;
        int row;
        bool opens;
        QStringList recentAfter;
    };
    // Opening Trip moves it to the front of the recent list; choosing the missing entry opens
    // nothing and removes it.
    const Case cases[] = {
        {"click", click, 1, true, {QStringLiteral("Trip"), QStringLiteral("Gone")}},
        {"Enter", enter, 1, true, {QStringLiteral("Trip"), QStringLiteral("Gone")}},
        {"double-click", doubleClick, 1, true, {QStringLiteral("Trip"), QStringLiteral("Gone")}},
        // The missing entry goes; the second click must not open the entry that took its place.
        {"double-click on a missing file", doubleClick, 0, false, {QStringLiteral("Trip")}},
        {"click on a missing file", click, 0, false, {QStringLiteral("Trip")}},
    };
    for (const Case &c : cases) {
        // Resets the recent list before each case; afterCommand() rebuilds the welcome list from
        // it.
        session->settings().recentProjects = {gone, trip};
        window->afterCommand();
        ASSERT_EQ(entries(), (QStringList{QStringLiteral("Gone"), QStringLiteral("Trip")})) << c.how;
        c.choose(c.row);
        QTest::qWait(20);
        ASSERT_TRUE(waitIdle(*window));
        EXPECT_EQ(session->projectState().isOpen(), c.opens) << c.how;
        EXPECT_EQ(welcome->isVisible(), !c.opens) << c.how;
        EXPECT_EQ(settingsPages->isVisible(), c.opens) << c.how;
        // Closing always brings the welcome panel back, with the recent list as the case left it.
        window->action(MainAction::CloseProject)->trigger();
        EXPECT_TRUE(welcome->isVisible()) << c.how;
        EXPECT_EQ(entries(), c.recentAfter) << c.how;
    }

    // Pictures that have no project file yet stay in view.
    ASSERT_TRUE(window->runLong([&] { window->lifecycle().openRecent(trip); }));
    ASSERT_TRUE(waitIdle(*window));
    // A project state with the kNone path, still marked, counts as pictures in view: the workspace
    // stays instead of the welcome panel.
    session->projectState().set(QLatin1String(kNone), true);
    window->afterCommand();
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_TRUE(settingsPages->isVisible());
}

// The welcome panel's buttons are the window's commands: the wizard, and Open with its dialog.
TEST_F(MainWindowTest, TheWelcomeButtonsStartTheWizardAndOpenAProject)
{
    const QString trip = cliProject(1);
    auto session = startSession();
    // No recent projects: the welcome panel shows its no-recent widget instead of the list.
    session->settings().recentProjects.clear();
    auto window = openWindow(*session);
    EXPECT_TRUE(child<QWidget>(*window, "WelcomeNoRecent")->isVisible());
    EXPECT_FALSE(child<QWidget>(*window, "WelcomeRecentProjects")->isVisible());
    auto *newAlbum = child<QPushButton>(*window, "WelcomeNewAlbum");
    auto *open = child<QPushButton>(*window, "WelcomeOpenProject");
    ASSERT_TRUE(newAlbum && open);
    EXPECT_EQ(newAlbum->text(), QStringLiteral("New album from a folder\u2026"));
    EXPECT_EQ(open->text(), QStringLiteral("Open project\u2026"));
    saveScreenshot(*window, QStringLiteral("welcome-first-start"));

    newAlbum->click();
    // The QPointer becomes null when the wizard is deleted, so waiting for null shows the wizard
    // is gone after its rejection.
    QPointer<NewProjectWizard> wizard = window->findChild<NewProjectWizard *>();
    ASSERT_TRUE(wizard);
    EXPECT_FALSE(window->isVisible()) << "the wizard's own start hides the window";
    wizard->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.isNull(); }));
    EXPECT_TRUE(window->isVisible());

    QString title;
    // Points the dialog at the project file and invokes its accept slot by name, as pressing Open
    // would.
    FileDialogAnswers answers([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        dialog->setDirectory(QFileInfo(trip).absolutePath());
        dialog->selectFile(QFileInfo(trip).fileName());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    open->click();
    // Waits up to 20 seconds for the dialog to be seen, then for the open it started to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 20000));
    ASSERT_TRUE(waitIdle(*window));
    EXPECT_EQ(title, QStringLiteral("Open Project"));
    EXPECT_EQ(session->projectState().path(), trip);
    EXPECT_FALSE(child<QWidget>(*window, "WelcomePanel")->isVisible());
}
