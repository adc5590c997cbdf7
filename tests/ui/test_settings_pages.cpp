/*
 * Exercises SettingsPages, which shows the project's style rows on kSettingsPageCount pages,
 * through a fixture that starts a session, builds a ProjectLifecycle over it and lays the pages
 * over both. Most tests first call openAlbum, which writes a two-picture project, loads it through
 * the lifecycle and refreshes the pages, so controls have a project to write to. A test then
 * drives controls as a user would, through clicks, index changes, hand-emitted user-only signals
 * and queued file choices and answers. It then checks the value in the project's style, the
 * project's modified mark and the lifecycle's theme-changed mark.
 */
#include "commands/AlbumCommands.h"
#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "site/ThemeFile.h"
#include "ui/ColourButton.h"
#include "ui/SettingsPages.h"
#include "ui/SettingsTree.h"

#include "ColourMenuProbe.h"
#include "ScriptedPrompts.h"
#include "SessionTest.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace kelmo;

namespace {

// Casts a row's page control to the widget type the test expects; a missing control or one of
// another type records a failure naming the row's key and yields nullptr.
template <typename Widget> Widget *controlOf(SettingsPages &pages, StyleKey key)
{
    auto *widget = dynamic_cast<Widget *>(pages.control(key));
    EXPECT_TRUE(widget) << key.info().key;
    return widget;
}

}

// A started session with a lifecycle over the session's project and the pages over both; a small
// album on disk to open.
class SettingsPagesTest : public SessionTest {
protected:
    void SetUp() override
    {
        // startupDone ends the session's start-up before the lifecycle and pages are built over
        // it.
        SessionTest::SetUp();
        session = startSession(prompts);
        session->startupDone();
        rules.dataFolder = session->folders().dataFolder;
        rules.navigationSetCount = NavigationSetCount(rules.dataFolder);
        lifecycle = std::make_unique<ProjectLifecycle>(*session, rules);
        // Built last, since the pages hold both the session and the lifecycle.
        pages = std::make_unique<SettingsPages>(*session, *lifecycle);
        QDir().mkpath(path("photos"));
        // Two small plain JPEGs, a.jpg and b.jpg, serve as the album's pictures and as real images
        // for the background-image browse tests.
        for (const char *name : {"a.jpg", "b.jpg"}) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(path(QStringLiteral("photos/") + QLatin1String(name)), "JPEG"));
        }
    }

    AlbumProject &project() { return session->project(); }
    // A reference into the session's project, so assigning to it replaces the live style the pages
    // read from.
    StyleSettings &style() { return session->project().style; }

    // An album with two pictures, opened; returns the project file.
    QString openAlbum()
    {
        AlbumProject album;
        // The folder ends in '/', and the subfolders are joined onto it, giving
        // albums/trip/thumbs/ and albums/trip/images/.
        const QString folder = path(QStringLiteral("albums/trip/"));
        QDir().mkpath(folder + QStringLiteral("thumbs"));
        QDir().mkpath(folder + QStringLiteral("images"));
        album.style.setText(keys::albumFolder, folder);
        album.style.setText(keys::thumbnailsFolder, folder + QStringLiteral("thumbs/"));
        album.style.setText(keys::imagesFolder, folder + QStringLiteral("images/"));
        for (const char *name : {"a.jpg", "b.jpg"}) {
            // entryFor builds the entry from the photo's path; the web image name is then set to
            // the bare file name.
            ImageEntry entry = album.entryFor(path(QStringLiteral("photos/") + QLatin1String(name)));
            entry.webImageName = QLatin1String(name);
            album.images.push_back(entry);
        }
        const QString file = session->folders().projectsFolder + QStringLiteral("trip.dps");
        EXPECT_TRUE(WriteProject(album, file).ok());
        // Loading through the lifecycle makes the file the session's project; state.set then
        // records the file with the modified mark off, so any later mark comes from the test's own
        // edits.
        EXPECT_TRUE(lifecycle->load(file));
        project().state.set(file, false);
        pages->refreshFromProject();
        return file;
    }

    // Members are destroyed in reverse order, so the pages go first and then the lifecycle, before
    // the session they both hold on to.
    ScriptedPrompts prompts;
    std::unique_ptr<ProgramSession> session;
    ValueRules rules;
    std::unique_ptr<ProjectLifecycle> lifecycle;
    std::unique_ptr<SettingsPages> pages;
};

TEST_F(SettingsPagesTest, EveryShownRowHasExactlyOneControlOnItsPage)
{
    auto *stack = pages->findChild<QStackedWidget *>(QStringLiteral("PageControlex"));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->count(), kSettingsPageCount);
    int shown = 0;
    // A row with kNoPage has no control at all; any other row has exactly one widget with its
    // control name on its own page, the same widget control() returns for its key.
    for (const PageRowInfo &row : kPageRows) {
        const QString name = QString::fromLatin1(row.controlName());
        if (row.page == kNoPage) {
            EXPECT_EQ(pages->control(row.key), nullptr) << row.key.info().key;
            continue;
        }
        ++shown;
        const QList<QWidget *> found = pages->page(row.page)->findChildren<QWidget *>(name);
        ASSERT_EQ(found.size(), 1) << name.toStdString() << " on page " << row.page;
        EXPECT_EQ(found.front(), pages->control(row.key)) << name.toStdString();
    }
    // A floor on the number of shown rows, so an empty or cut-short row table cannot pass.
    EXPECT_GT(shown, 150);
    // Names the issue quotes.
    for (const auto &[page, name] : {std::pair{0, "pr_NewWidth"},
                                     {0, "CBEffect"},
                                     {0, "SPAmount"},
                                     {0, "cbStretchFilter"},
                                     {7, "CBAddEXIF"},
                                     {1, "rbAddEXIFSL"}})
        EXPECT_TRUE(pages->page(page)->findChild<QWidget *>(QLatin1String(name))) << name;
}

TEST_F(SettingsPagesTest, TodaysScreensHaveAPageOfTheirOwn)
{
    // The seventeenth page, reached from its node in the tree, holds the Screens switches and nothing else.
    QTreeWidget tree;
    // Page numbers count from zero: the Today's Screens node and each of its children lead to page
    // 16.
    FillSettingsTree(&tree);
    const QList<QTreeWidgetItem *> nodes = tree.findItems(QStringLiteral("Today's Screens"), Qt::MatchExactly);
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(SettingsPageOf(nodes.front()), 16);
    ASSERT_GT(nodes.front()->childCount(), 0);
    for (int i = 0; i < nodes.front()->childCount(); ++i)
        EXPECT_EQ(SettingsPageOf(nodes.front()->child(i)), 16);

    QWidget *page = pages->page(16);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->objectName(), QStringLiteral("TabSheet16"));
    // Fourteen named switches and the lang field make fifteen of the seventeen rows counted below;
    // every row on the page must belong to the Screens section.
    const char *switches[] = {"upright",     "noGps",  "hiDpi",      "phone",      "keyboard", "accessible", "hideNameCaptions",
                              "plainFooter", "viewer", "viewerWrap", "responsive", "squares",  "download",   "zip"};
    for (const char *name : switches)
        EXPECT_TRUE(page->findChild<QCheckBox *>(QLatin1String(name))) << name;
    EXPECT_TRUE(page->findChild<QLineEdit *>(QStringLiteral("lang")));
    int controls = 0;
    for (const PageRowInfo &row : kPageRows) {
        if (row.page == 16) {
            ++controls;
            EXPECT_EQ(row.key.info().section, Section::Screens) << row.key.info().key;
        }
    }
    EXPECT_EQ(controls, 17);

    // A switch reaches the project, and a project's value reaches the switch.
    openAlbum();
    // The flag is read before the click, so the check holds whichever value the album starts with.
    const bool highDensity = style().flag(keys::highDensityImages);
    controlOf<QCheckBox>(*pages, keys::highDensityImages)->click();
    EXPECT_EQ(style().flag(keys::highDensityImages), !highDensity);
    EXPECT_TRUE(project().state.isModified());
    // Set in the style directly, the flag shows on the switch only after refreshFromProject copies
    // it there.
    style().setFlag(keys::uprightPictures, true);
    pages->refreshFromProject();
    EXPECT_TRUE(controlOf<QCheckBox>(*pages, keys::uprightPictures)->isChecked());
}

TEST_F(SettingsPagesTest, ControlsOfEveryKindSurviveSaveAndLoad)
{
    const QString file = openAlbum();
    const QString picture = path("photos/a.jpg");
    auto *fonts = controlOf<QFontComboBox>(*pages, keys::indexFont);
    ASSERT_GT(fonts->count(), 0);
    // The last font in the list is picked below; its name is kept as the expected text because the
    // list depends on the machine's fonts.
    const QString family = fonts->itemText(fonts->count() - 1);

    // Each case pairs a row with how its control is edited, how the control is read back as text,
    // and the text expected after save and reload.
    struct Case {
        StyleKey key;
        std::function<void()> set;
        std::function<QString()> read;
        QString expected;
    };
    const auto spin = [&](StyleKey key) { return controlOf<QSpinBox>(*pages, key); };
    const auto check = [&](StyleKey key) { return controlOf<QCheckBox>(*pages, key); };
    const auto combo = [&](StyleKey key) { return controlOf<QComboBox>(*pages, key); };
    // A radio row's control holds a QButtonGroup, so the ratio is set and read as button id 3.
    const auto radios = [&](StyleKey key) { return pages->control(key)->findChild<QButtonGroup *>(); };
    const auto colour = [&](StyleKey key) { return controlOf<ColourButton>(*pages, key); };
    const auto line = [&](StyleKey key) { return controlOf<QLineEdit>(*pages, key); };
    // Reads a sides row as the captions of its checked boxes joined by commas.
    const auto sides = [&](StyleKey key) {
        QStringList on;
        for (QCheckBox *side : pages->control(key)->findChildren<QCheckBox *>())
            if (side->isChecked())
                on << side->text();
        return on.join(u',');
    };
    const StyleKey width = keys::thumbnailMaxSize;
    const StyleKey addTitle = keys::indexAddTitle;
    const StyleKey ratio = keys::thumbnailRatio;
    const StyleKey filter = keys::resamplingFilter;
    const StyleKey background = keys::indexBackgroundColour;
    const StyleKey font = keys::indexFont;
    const StyleKey image = keys::indexBackgroundImage;
    const StyleKey title = keys::photoTitle;
    const StyleKey titleSides = keys::indexTitleBorderSides;
    // Clicks toggle, so each expected text follows from the start state: the index title starts
    // checked and reads "0" after one click, and clicking Left and Same on the title sides gives
    // "Top,Right,Bottom,Same", so Left started on and Same off.
    const Case cases[] = {
        {width, [&] { spin(width)->setValue(235); }, [&] { return QString::number(spin(width)->value()); }, "235"},
        {addTitle, [&] { check(addTitle)->click(); }, [&] { return QString::number(check(addTitle)->isChecked()); }, "0"},
        {ratio, [&] { radios(ratio)->button(3)->click(); }, [&] { return QString::number(radios(ratio)->checkedId()); }, "3"},
        {filter, [&] { combo(filter)->setCurrentIndex(2); }, [&] { return combo(filter)->currentText(); }, "Hermite"},
        {background, [&] { colour(background)->chooseColour(QStringLiteral("#123456")); },
         [&] { return colour(background)->colour(); }, "#123456"},
        {font, [&] { fonts->setCurrentIndex(fonts->count() - 1); }, [&] { return fonts->currentText(); }, family},
        {image,
         [&] {
             // The queued choice answers the file dialog the Browse button opens, picking
             // photos/a.jpg.
             prompts.fileChoices.enqueue({{picture}, 0});
             pages->control(image)->findChild<QToolButton *>(QStringLiteral("Browse"))->click();
         },
         [&] { return pages->control(image)->findChild<QLineEdit *>()->text(); }, picture},
        {title,
         [&] {
             line(title)->setText(QStringLiteral("Holiday #"));
             // setText alone does not emit textEdited, which Qt sends only for typing, so it is
             // emitted by hand to reach the page's handler.
             emit line(title)->textEdited(QStringLiteral("Holiday #"));
         },
         [&] { return line(title)->text(); }, "Holiday #"},
        {titleSides,
         [&] {
             for (QCheckBox *side : pages->control(titleSides)->findChildren<QCheckBox *>())
                 if (side->text() == QLatin1String("Left") || side->text() == QLatin1String("Same"))
                     side->click();
         },
         [&] { return sides(titleSides); }, "Top,Right,Bottom,Same"},
    };
    for (const Case &c : cases)
        c.set();
    EXPECT_TRUE(project().state.isModified());
    ASSERT_TRUE(lifecycle->save());
    // Cleared after saving, so the last check shows that loading and refilling do not set the
    // theme mark.
    lifecycle->themes().setThemeChanged(false);

    // Back to the start values on screen, then the file fills the pages again.
    style() = StyleSettings();
    pages->refreshFromProject();
    for (const Case &c : cases)
        EXPECT_NE(c.read(), c.expected) << c.key.info().key << " still shows the edited value";
    ASSERT_TRUE(lifecycle->load(file));
    pages->refreshFromProject();
    for (const Case &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.key.info().key;
    // The four checked sides are bits of one integer: 1 + 4 + 8 + 16 = 29.
    EXPECT_EQ(style().integer(titleSides), 1 + 4 + 8 + 16);
    // A non-null preview shows the reloaded path was read as a picture.
    EXPECT_FALSE(pages->control(image)->findChild<QLabel *>(QStringLiteral("Preview"))->pixmap().isNull());
    EXPECT_FALSE(project().state.isModified()) << "filling the pages is no edit";
    EXPECT_FALSE(lifecycle->themes().themeChanged());
}

TEST_F(SettingsPagesTest, EditsFollowTheirRowsModifiedRule)
{
    struct Case {
        const char *what;
        StyleKey key;
        std::function<void()> edit;
        bool withoutPictures; // modified when the project has no pictures
        bool withPictures;
        bool themeChanged;
    };
    // Each helper returns an edit to run later, capturing the key by value, so the case table
    // holds ready actions.
    const auto toggle = [this](StyleKey key) { return [this, key] { controlOf<QCheckBox>(*pages, key)->click(); }; };
    const auto choose = [this](StyleKey key, int index) {
        return [this, key, index] { controlOf<QComboBox>(*pages, key)->setCurrentIndex(index); };
    };
    const auto clearImage = [this](StyleKey key) {
        return [this, key] { pages->control(key)->findChild<QToolButton *>(QStringLiteral("Clear"))->click(); };
    };
    // Index title and thumbnail effect mark the project only when it has pictures, the title
    // border style and cell background image always do, and the resampling filter never does; only
    // the theme value also sets the theme mark.
    const Case cases[] = {
        {"with pictures", keys::indexAddTitle, toggle(keys::indexAddTitle), false, true, false},
        {"with pictures, no page view", keys::thumbnailEffect, choose(keys::thumbnailEffect, 4), false, true, false},
        {"theme value", keys::indexTitleBorderStyle, choose(keys::indexTitleBorderStyle, 6), true, true, true},
        {"always", keys::cellBackgroundImage, clearImage(keys::cellBackgroundImage), true, true, false},
        {"none", keys::resamplingFilter, choose(keys::resamplingFilter, 1), false, false, false},
    };
    // The first pass uses the session's starting project, which has no pictures; the second opens
    // the two-picture album and runs every case again.
    for (const bool pictures : {false, true}) {
        if (pictures)
            openAlbum();
        for (const Case &c : cases) {
            // Both marks are cleared before each edit so each case's result is its own.
            project().state.setModified(false);
            lifecycle->themes().setThemeChanged(false);
            int signalled = -1;
            const auto connection =
                QObject::connect(pages.get(), &SettingsPages::valueChanged, [&](int row) { signalled = row; });
            c.edit();
            QObject::disconnect(connection);
            EXPECT_EQ(signalled, c.key.index) << c.what;
            EXPECT_EQ(project().state.isModified(), pictures ? c.withPictures : c.withoutPictures)
                << c.what << (pictures ? " with pictures" : " without pictures");
            EXPECT_EQ(lifecycle->themes().themeChanged(), c.themeChanged) << c.what;
        }
    }
}

TEST_F(SettingsPagesTest, SwitchingPagesKeepsTheMarks)
{
    for (const bool modified : {false, true}) {
        // Both marks take the same value, first off and then on, to show paging neither sets nor
        // clears them.
        project().state.setModified(modified);
        lifecycle->themes().setThemeChanged(modified);
        for (int page = 0; page < kSettingsPageCount; ++page) {
            pages->showPage(page);
            EXPECT_EQ(pages->currentPage(), page);
        }
        // The page number goes on to the next page, from the last to the first.
        auto *number = pages->page(15)->findChild<QLabel *>(QStringLiteral("PageNumber16"));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->toolTip(), QStringLiteral("Click for next page"));
        // A release alone, with no press before it, is enough for the page-number label to turn
        // the page.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(number, &release);
        // From the label on page 15 the pages go round to page 0.
        EXPECT_EQ(pages->currentPage(), 0);
        EXPECT_EQ(project().state.isModified(), modified);
        EXPECT_EQ(lifecycle->themes().themeChanged(), modified);
    }
}

TEST_F(SettingsPagesTest, ChosenThemeFillsThePagesWithoutCountingAsEdits)
{
    openAlbum();
    // The theme holds four values from different control kinds: two colours, a font size and a
    // border style.
    StyleSettings themed;
    themed.setText(keys::indexBackgroundColour, QStringLiteral("#ABCDEF"));
    themed.setInteger(keys::indexTitleFontSize, 33);
    setChoice(themed, keys::longDescriptionBorderStyle, LineStyle::Double);
    themed.setText(keys::photoScrollbarTrack, QStringLiteral("#102030"));
    ASSERT_TRUE(WriteThemeFile(themed, ThemeFilePath(session->folders().dataFolder, QStringLiteral("dusk"))).ok());
    // Reloading the theme list puts dusk into the chooser.
    pages->findChild<QAction *>(QStringLiteral("ActionGetAllThemes"))->trigger();
    QComboBox *chooser = pages->themeChooser();
    const int index = chooser->findText(QStringLiteral("dusk"));
    ASSERT_GE(index, 0);
    // Set before the choice so the test can see choosing clear it.
    lifecycle->themes().setThemeChanged(true);
    // activated is the user-choice signal, so it is emitted by hand.
    emit chooser->activated(index);

    EXPECT_EQ(controlOf<ColourButton>(*pages, keys::indexBackgroundColour)->colour(), QStringLiteral("#ABCDEF"));
    EXPECT_EQ(controlOf<QSpinBox>(*pages, keys::indexTitleFontSize)->value(), 33);
    // LineStyle::Double shows in the combo as "double".
    EXPECT_EQ(controlOf<QComboBox>(*pages, keys::longDescriptionBorderStyle)->currentText(), QStringLiteral("double"));
    EXPECT_EQ(controlOf<ColourButton>(*pages, keys::photoScrollbarTrack)->colour(), QStringLiteral("#102030"));
    EXPECT_EQ(chooser->currentText(), QStringLiteral("dusk"));
    EXPECT_FALSE(lifecycle->themes().themeChanged()) << "choosing a theme clears the flag and filling sets nothing";
}

TEST_F(SettingsPagesTest, ColourMenuCopiesAndPastesColourText)
{
    openAlbum();
    auto *button = controlOf<ColourButton>(*pages, keys::exifBackgroundColour);
    button->chooseColour(QStringLiteral("#C0FFEE"));
    QApplication::clipboard()->clear();
    const QStringList captions = triggerColourMenu(button, QStringLiteral("Copy Color to Clipboard"));
    EXPECT_EQ(captions, (QStringList{"Copy Color to Clipboard", "Paste Color from Clipboard", "Custom Color"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#C0FFEE"));

    project().state.setModified(false);
    // Lower-case hex is taken and stored upper-case in both the button and the style text: #00ff80
    // becomes #00FF80.
    QApplication::clipboard()->setText(QStringLiteral("#00ff80"));
    triggerColourMenu(button, QStringLiteral("Paste Color from Clipboard"));
    EXPECT_EQ(button->colour(), QStringLiteral("#00FF80"));
    EXPECT_EQ(style().text(keys::exifBackgroundColour), QStringLiteral("#00FF80"));
    EXPECT_TRUE(project().state.isModified());

    // An empty clipboard and a colour name are both refused; each gives the one message, with the
    // list cleared beforehand, and the colour stays.
    for (const QString &notAColour : {QString(), QStringLiteral("navy")}) {
        prompts.shown.clear();
        QApplication::clipboard()->setText(notAColour);
        triggerColourMenu(button, QStringLiteral("Paste Color from Clipboard"));
        EXPECT_EQ(prompts.texts(), QStringList{"There is no color text on the Clipboard"}) << notAColour.toStdString();
        EXPECT_EQ(button->colour(), QStringLiteral("#00FF80"));
    }
}

TEST_F(SettingsPagesTest, BackgroundImageMustBeAPictureAndDependentControlsFollow)
{
    openAlbum();
    const StyleKey image = keys::indexBackgroundImage;
    QWidget *use = pages->control(keys::indexUseBackgroundImage);
    // The use-image switch stays disabled until an image is chosen.
    EXPECT_FALSE(use->isEnabled()) << "no image chosen";

    const QString fake = path("photos/notes.jpg");
    // A file named .jpg that holds text: browsing to it shows one message naming the file and
    // leaves the image at "[none]".
    writeBytes(fake, "these are words, not a picture");
    prompts.fileChoices.enqueue({{fake}, 0});
    pages->control(image)->findChild<QToolButton *>(QStringLiteral("Browse"))->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown.front().text.contains(fake));
    EXPECT_EQ(style().text(image), QStringLiteral("[none]"));
    EXPECT_FALSE(use->isEnabled());

    prompts.fileChoices.enqueue({{path("photos/b.jpg")}, 0});
    pages->control(image)->findChild<QToolButton *>(QStringLiteral("Browse"))->click();
    EXPECT_EQ(style().text(image), path("photos/b.jpg"));
    EXPECT_TRUE(use->isEnabled());

    auto *effect = controlOf<QComboBox>(*pages, keys::thumbnailEffect);
    QWidget *amount = pages->control(keys::thumbnailEffectAmount);
    effect->setCurrentIndex(1); // "Grey" takes no amount
    EXPECT_FALSE(amount->isEnabled());
    effect->setCurrentIndex(5); // "Mosaic *"
    EXPECT_TRUE(amount->isEnabled());

    // Turning long descriptions off disables the EXIF-instead switch; turning them on enables it
    // again.
    auto *longDescription = controlOf<QCheckBox>(*pages, keys::addLongDescriptions);
    QWidget *instead = pages->control(keys::exifInsteadOfLongDescription);
    longDescription->setChecked(false);
    EXPECT_FALSE(instead->isEnabled());
    longDescription->setChecked(true);
    EXPECT_TRUE(instead->isEnabled());
}

TEST_F(SettingsPagesTest, ScrollbarEditorWorksOnTheVisibleSet)
{
    openAlbum();
    auto *sets = pages->findChild<QTabWidget *>(QStringLiteral("ScrollbarSets"));
    ASSERT_TRUE(sets);
    project().state.setModified(false);
    sets->setCurrentIndex(1);
    // The editor's tabs are its colour sets, and index 1 is Scrollbar2.
    EXPECT_EQ(pages->scrollbarEditor().activeSet(), Section::Scrollbar2);
    EXPECT_FALSE(project().state.isModified()) << "switching the editor's page is no edit";

    const QString before = style().text(keys::indexScrollbarFace);
    // The button is found by caption on page 12 and fills only the set now shown.
    for (QPushButton *button : pages->page(12)->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Create New SC Colors"))
            button->click();
    EXPECT_EQ(controlOf<ColourButton>(*pages, keys::photoScrollbarArrow)->colour(), QStringLiteral("#8AEAFF"));
    // The index pages' face belongs to the other set, so it keeps its value.
    EXPECT_EQ(style().text(keys::indexScrollbarFace), before);
    EXPECT_TRUE(project().state.isModified());
    // Creating colours is an edit of theme values, so both marks are set.
    EXPECT_TRUE(lifecycle->themes().themeChanged());
}

// "Create Theme" with the scrollbar colours included turns the editor to the pages' set and derives
// it from the new background: the editor's tab, hints and base colour show that.
TEST_F(SettingsPagesTest, CreateThemeTurnsTheScrollbarEditorToThePagesSet)
{
    openAlbum();
    auto *sets = pages->findChild<QTabWidget *>(QStringLiteral("ScrollbarSets"));
    auto *base = pages->findChild<ColourButton *>(QStringLiteral("ScrollbarBaseColor"));
    auto *open = pages->findChild<QPushButton *>(QStringLiteral("OpenScheme"));
    ASSERT_TRUE(sets && base && open);
    // Each case names a generator button, the set shown before its click, the set it should turn
    // to, and that set's background and face rows.
    struct Case {
        const char *generator;
        int otherSet;
        int set;
        StyleKey background;
        StyleKey face;
    };
    const Case cases[] = {
        {"CreateThemeTP", 1, 0, keys::indexBackgroundColour, keys::indexScrollbarFace},
        {"CreateThemePP", 0, 1, keys::photoBackgroundColour, keys::photoScrollbarFace},
    };
    for (const Case &c : cases) {
        sets->setCurrentIndex(c.otherSet);
        const QString otherHint = open->toolTip();
        // The click derives the set from the background: the base colour equals it, differs from
        // the editor's start colour, and the face takes the same value.
        pages->findChild<QPushButton *>(QLatin1String(c.generator))->click();
        EXPECT_EQ(sets->currentIndex(), c.set) << c.generator;
        EXPECT_EQ(base->colour(), style().text(c.background)) << c.generator;
        EXPECT_NE(base->colour(), QLatin1String(ScrollbarEditor::kStartBaseColour)) << c.generator;
        EXPECT_EQ(controlOf<ColourButton>(*pages, c.face)->colour(), base->colour()) << c.generator;
        // The Open button's hint follows the set shown, so it must differ from the hint read while
        // the other set was up.
        EXPECT_EQ(open->toolTip(), pages->scrollbarEditor().openHint()) << c.generator;
        EXPECT_NE(open->toolTip(), otherHint) << c.generator;
    }
}

// Every page laid out at the size of the main window's bottom panel: no two controls of a group
// share pixels. With KELMO_SCREENSHOTS set, each page is also saved there as a picture, showing
// the project KELMO_SCREENSHOT_PROJECT when it is set.
TEST_F(SettingsPagesTest, PagesLayOutWithoutOverlaps)
{
    const QString shown = qEnvironmentVariable("KELMO_SCREENSHOT_PROJECT");
    if (shown.isEmpty()) {
        openAlbum();
    } else {
        // A project named in KELMO_SCREENSHOT_PROJECT is loaded instead of the small album; a
        // failed load ends the test.
        ASSERT_TRUE(lifecycle->load(shown));
        pages->refreshFromProject();
    }
    // The pages are shown at 1180 by 420 so the layout gives real geometries.
    pages->resize(1180, 420);
    pages->show();
    const QString shots = qEnvironmentVariable("KELMO_SCREENSHOTS");
    for (int index = 0; index < kSettingsPageCount; ++index) {
        pages->showPage(index);
        // Events are processed after each page change so its layout is done before geometries are
        // compared.
        QApplication::processEvents();
        for (const QGroupBox *group : pages->page(index)->findChildren<QGroupBox *>()) {
            QList<QRect> taken;
            // Only visible direct children of each group are compared, each against all before it,
            // so every overlapping pair is reported with page, group title and object name.
            for (const QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisible() || child->inherits("QButtonGroup"))
                    continue;
                for (const QRect &other : taken)
                    EXPECT_FALSE(other.intersects(child->geometry()))
                        << "page " << index << ", " << group->title().toStdString() << ": " << child->objectName().toStdString();
                taken << child->geometry();
            }
        }
        // Pictures are saved as page0.png, page1.png and so on, one per page index.
        if (!shots.isEmpty())
            pages->grab().save(shots + QStringLiteral("/page") + QString::number(index) + QStringLiteral(".png"));
    }
}

TEST_F(SettingsPagesTest, FramedSwitchWritesTheAlbumAndSavesTheProject)
{
    const QString file = openAlbum();
    const QString frameset = path("albums/trip/index.html");
    auto *framed = controlOf<QCheckBox>(*pages, keys::framedAlbum);
    // The framed switch acts at once: index.html is written as a frameset and the project is
    // saved, so the modified mark stays off.
    framed->click();
    EXPECT_FALSE(project().state.isModified());
    EXPECT_TRUE(readBytes(frameset).contains("<frameset"));
    // Reloading from disk shows the flag reached the file.
    ASSERT_TRUE(lifecycle->load(file));
    EXPECT_TRUE(style().flag(keys::framedAlbum)) << "the switch was saved";

    // Switching back rewrites index.html without a frameset.
    framed->click();
    EXPECT_FALSE(readBytes(frameset).contains("<frameset"));
}

TEST_F(SettingsPagesTest, ThemeCommandsWorkOnTheChoosersText)
{
    openAlbum();
    QComboBox *chooser = pages->themeChooser();
    const auto trigger = [this](const char *name) { pages->findChild<QAction *>(QLatin1String(name))->trigger(); };
    lifecycle->themes().setThemeChanged(true);
    // Saving drops the dots from the chooser's text, so my.theme.blue becomes mythemeblue, which
    // is then listed and selected and clears the theme mark.
    chooser->setEditText(QStringLiteral("my.theme.blue"));
    trigger("ActionSaveThemeFile");
    EXPECT_TRUE(QFileInfo::exists(ThemeFilePath(session->folders().dataFolder, QStringLiteral("mythemeblue"))));
    EXPECT_GE(chooser->findText(QStringLiteral("mythemeblue")), 0);
    EXPECT_EQ(chooser->currentText(), QStringLiteral("mythemeblue"));
    EXPECT_FALSE(lifecycle->themes().themeChanged());

    // Rename needs a listed theme; unlisted text gets one message asking for a theme file.
    chooser->setEditText(QStringLiteral("not listed"));
    prompts.shown.clear();
    trigger("ActionRenameThemeFile");
    EXPECT_EQ(prompts.texts(), QStringList{"Please select a Kelmo theme file"});

    chooser->setCurrentIndex(chooser->findText(QStringLiteral("mythemeblue")));
    // The queued Yes answers the delete confirmation, so the file and its chooser entry go.
    prompts.answers.enqueue(Answer::Yes);
    trigger("ActionDeleteThemeFile");
    EXPECT_FALSE(QFileInfo::exists(ThemeFilePath(session->folders().dataFolder, QStringLiteral("mythemeblue"))));
    EXPECT_LT(chooser->findText(QStringLiteral("mythemeblue")), 0);
}

// "With EXIF Background" stands beside the photo pages' background image: under that image the
// EXIF box keeps its background and border only while the switch is on.
TEST_F(SettingsPagesTest, WithExifBackgroundKeepsTheExifBoxUnderABackgroundImage)
{
    openAlbum();
    // Set in the style directly; it is the colour the EXIF rule must show once the switch is on.
    style().setText(keys::exifBackgroundColour, QStringLiteral("#ABC123"));
    auto *exifBackground = pages->page(11)->findChild<QCheckBox *>(QStringLiteral("WithEXIFBackground"));
    ASSERT_TRUE(exifBackground);
    EXPECT_EQ(exifBackground->text(), QStringLiteral("With EXIF Background"));
    EXPECT_FALSE(exifBackground->isChecked());
    // The switch starts off and is disabled while the photo pages use no background image.
    EXPECT_FALSE(exifBackground->isEnabled()) << "no background image in use";

    prompts.fileChoices.enqueue({{path("photos/b.jpg")}, 0});
    pages->control(keys::photoBackgroundImage)->findChild<QToolButton *>(QStringLiteral("Browse"))->click();
    controlOf<QCheckBox>(*pages, keys::photoUseBackgroundImage)->click();
    ASSERT_TRUE(style().flag(keys::photoUseBackgroundImage));
    EXPECT_TRUE(exifBackground->isEnabled());
    // Writes the stylesheet through the site command and returns the .EXIFPP rule from its
    // selector up to its closing brace.
    const auto exifRule = [&] {
        EXPECT_TRUE(RunSiteCommand(*lifecycle, *session, SiteCommand::Stylesheet));
        const QString css = QString::fromUtf8(readBytes(path("albums/trip/maincss.css")));
        const qsizetype start = css.indexOf(QStringLiteral(".EXIFPP{"));
        return css.mid(start, css.indexOf(u'}', start) - start);
    };
    // With a background image in use and the switch off, the EXIF box gets no background colour.
    EXPECT_FALSE(exifRule().contains(QStringLiteral("#ABC123"))) << exifRule().toStdString();

    project().state.setModified(false);
    // Turning the switch on marks the project and puts both the background colour and a border
    // into the rule.
    exifBackground->click();
    EXPECT_TRUE(project().state.isModified()) << "an edit of the photo pages with pictures";
    const QString withBackground = exifRule();
    EXPECT_TRUE(withBackground.contains(QStringLiteral("background-color:#ABC123"))) << withBackground.toStdString();
    EXPECT_TRUE(withBackground.contains(QStringLiteral("border"))) << withBackground.toStdString();
    // With KELMO_SCREENSHOTS set, page 11 is also saved as exif-background.png.
    if (const QString shots = qEnvironmentVariable("KELMO_SCREENSHOTS"); !shots.isEmpty()) {
        pages->resize(1180, 420);
        pages->show();
        pages->showPage(11);
        pages->grab().save(shots + QStringLiteral("/exif-background.png"));
    }

    // Held for the program's run: another project shown on the pages keeps it.
    project().state.setModified(false);
    openAlbum();
    EXPECT_TRUE(exifBackground->isChecked());
}

TEST_F(SettingsPagesTest, DataToInsertSeparatesItsListWithTwentyFiveHyphens)
{
    auto *choice = controlOf<QComboBox>(*pages, keys::exifChoice);
    // The item at ExifChoice::Separator must be a run of 25 hyphens.
    EXPECT_EQ(choice->itemText(int(ExifChoice::Separator)), QString(25, u'-'));
}
