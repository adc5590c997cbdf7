/*
 * Tests the colour helpers used for themes and scrollbars: per-channel shifting, text conversion
 * of BGR integers, derived theme colours for thumbnail and photo pages, and the ScrollbarEditor
 * commands. The editor always acts on the set of the page it shows, Scrollbar1 on page 0 and
 * Scrollbar2 after showPage(1), and reports each style change through styleChanged, which the
 * fixture counts. Schemes travel through .scc files, and open and save take their paths from
 * queued ScriptedPrompts choices, recording folder and filter in the settings file. CreateTheme
 * joins these: it colours a page kind and then points the editor at that kind's scrollbar set.
 */
#include "core/ProgramSettings.h"
#include "site/ScrollbarColors.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>

using namespace kelmo;

namespace {

// Returns a set's colours in kScrollbarParts order: arrow, face, track, shadow, dshadow, highlight
// and 3dcolor, as the written scheme shows.
QStringList setColours(const StyleSettings &style, Section set)
{
    QStringList colours;
    for (const ScrollbarPart &part : kScrollbarParts)
        colours.append(style.text(ScrollbarKey(set, part)));
    return colours;
}

// colours needs at least one entry per part, since it is indexed without a check.
void setSet(StyleSettings &style, Section set, const QStringList &colours)
{
    for (std::size_t i = 0; i < kScrollbarParts.size(); ++i)
        style.setText(ScrollbarKey(set, kScrollbarParts[i]), colours[qsizetype(i)]);
}

// The set defaultGrey writes, and also the value ReadScrollbarScheme gives a key missing from the
// file.
const QStringList kDefaultGrey = {"#000000", "#C0C0C0", "#D4D0C8", "#808080", "#000000", "#FFFFFF", "#C0C0C0"};
// Each part has its own value, so any part copied onto another shows up in the results.
const QStringList kMixed = {"#010101", "#020202", "#030303", "#040404", "#050505", "#060606", "#070707"};

class ScrollbarTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        folders.dataFolder = path("data") + u'/';
        folders.settingsFile = folders.dataFolder + QStringLiteral("Kelmo.ini");
        QDir().mkpath(folders.dataFolder);
        // Every notified style change is counted, so tests can check that hints and saving mark
        // nothing.
        editor.styleChanged = [this] { ++changes; };
    }

    ProgramFolders folders;
    ScriptedPrompts prompts;
    // The editor is declared after folders and prompts, so both are built before the editor that
    // refers to them.
    ScrollbarEditor editor{folders, prompts};
    StyleSettings style;
    int changes = 0;
};

}

// ShiftColour adds the offset to each channel and clamps to 0..255: #3090CF+90 gives 0x8A, 0xEA
// and 297→0xFF, while −50 gives 0x30−50→0x00. BGR integers keep red in the low byte, so 128 is
// #800000.
TEST(ColourArithmetic, ShiftClampsEachChannelAndBaseColoursAreBgrIntegers)
{
    EXPECT_EQ(ShiftColour(QStringLiteral("#3090CF"), 90), QStringLiteral("#8AEAFF"));
    EXPECT_EQ(ShiftColour(QStringLiteral("#3090CF"), -50), QStringLiteral("#005E9D"));
    EXPECT_EQ(ColourTextOfBgr(128), QStringLiteral("#800000"));
    EXPECT_EQ(ColourTextOfBgr(0x00CF9030), QStringLiteral("#3090CF"));
    EXPECT_EQ(BgrOfColourText(QStringLiteral("#3090cf")), 0x00CF9030u);
}

// The expected colours are fixed examples: white gives text #A5A5A5 and cell border #EBEBEB, while
// black shifted by 50 gives background #323232 and cell border #464646.
TEST(CreateThemeColours, ThumbnailPagesFollowTheWorkedExamples)
{
    struct Case {
        const char *base;
        int offset;
        std::vector<std::pair<StyleKey, const char *>> expected;
    };
    const Case cases[] = {
        {"#FFFFFF",
         0,
         {{keys::indexBackgroundColour, "#FFFFFF"},
          {keys::indexTextColour, "#A5A5A5"},
          {keys::indexTitleBorderColour, "#F5F5F5"},
          {keys::thumbnailCellColour, "#F0F0F0"},
          {keys::cellBorderColour, "#EBEBEB"}}},
        {"#000000",
         50,
         {{keys::indexBackgroundColour, "#323232"},
          {keys::indexTextColour, "#5A5A5A"},
          {keys::cellBorderColour, "#464646"},
          {keys::menuTitleBackgroundColour, "#3C3C3C"}}},
        {"#FFFF00", 0, {{keys::indexTextColour, "#FFFF5A"}}},
    };
    for (const Case &c : cases) {
        StyleSettings style;
        CreateThemeColours(style, ColourPages::ThumbnailPages, QLatin1String(c.base), c.offset);
        for (const auto &[key, colour] : c.expected)
            EXPECT_EQ(style.text(key), QLatin1String(colour)) << c.base << " " << key.info().key;
        // Only thumbnail-page keys are derived; photo colours keep their defaults.
        EXPECT_EQ(style.text(keys::photoBackgroundColour), StyleSettings().text(keys::photoBackgroundColour));
    }
}

TEST(CreateThemeColours, PhotoPagesShiftTheirOwnColours)
{
    StyleSettings style;
    // The base #808080 shifted by −20 gives the background 0x80−20 = 0x6C, and the other photo
    // colours follow from it.
    CreateThemeColours(style, ColourPages::PhotoPages, QStringLiteral("#808080"), -20);
    EXPECT_EQ(style.text(keys::photoBackgroundColour), QStringLiteral("#6C6C6C"));
    EXPECT_EQ(style.text(keys::photoTextColour), QStringLiteral("#262626"));
    EXPECT_EQ(style.text(keys::photoTitleBorderColour), QStringLiteral("#444444"));
    EXPECT_EQ(style.text(keys::longDescriptionTextColour), QStringLiteral("#121212"));
    EXPECT_EQ(style.text(keys::exifBackgroundColour), QStringLiteral("#676767"));
    EXPECT_EQ(style.text(keys::indexBackgroundColour), StyleSettings().text(keys::indexBackgroundColour));
}

// With the editor's starting base, the face is #3090CF and the other parts are shifts of it: arrow
// and 3dcolor +90, highlight +60, track +30, shadow −30, dshadow −50. Only Scrollbar2 changes,
// with one notification.
TEST_F(ScrollbarTest, CreateNewColoursDerivesTheActiveSetFromTheBase)
{
    editor.showPage(1);
    editor.createNewColours(style);
    EXPECT_EQ(setColours(style, Section::Scrollbar2),
              QStringList({"#8AEAFF", "#3090CF", "#4EAEED", "#1272B1", "#005E9D", "#6CCCFF", "#8AEAFF"}));
    EXPECT_EQ(setColours(style, Section::Scrollbar1), setColours(StyleSettings(), Section::Scrollbar1));
    EXPECT_EQ(changes, 1);
}

// Flat gives shadow and highlight the face colour; extremeFlat also gives it to dshadow and
// 3dcolor, keeping arrow and track. Each of the five commands sends one notification.
TEST_F(ScrollbarTest, FlatGreyAndCopyCommandsWorkOnTheActiveSet)
{
    setSet(style, Section::Scrollbar1, kMixed);
    editor.flat(style);
    EXPECT_EQ(setColours(style, Section::Scrollbar1),
              QStringList({"#010101", "#020202", "#030303", "#020202", "#050505", "#020202", "#070707"}));
    editor.extremeFlat(style);
    EXPECT_EQ(setColours(style, Section::Scrollbar1),
              QStringList({"#010101", "#020202", "#030303", "#020202", "#020202", "#020202", "#020202"}));
    editor.copy1To2(style);
    EXPECT_EQ(setColours(style, Section::Scrollbar2), setColours(style, Section::Scrollbar1));
    editor.showPage(1);
    editor.defaultGrey(style);
    EXPECT_EQ(setColours(style, Section::Scrollbar2), kDefaultGrey);
    editor.copy2To1(style);
    EXPECT_EQ(setColours(style, Section::Scrollbar1), kDefaultGrey);
    EXPECT_EQ(changes, 5);
}

// Before any showPage the editor is on the T Pages set, and switching pages changes only the
// hints.
TEST_F(ScrollbarTest, SwitchingPagesChangesHintsButMarksNothing)
{
    EXPECT_EQ(editor.openHint(), QStringLiteral("Open scrollbar colorscheme for T Pages"));
    editor.showPage(1);
    EXPECT_EQ(editor.activeSet(), Section::Scrollbar2);
    EXPECT_EQ(editor.saveHint(), QStringLiteral("Save scrollbar P Pages colorscheme"));
    editor.showPage(0);
    EXPECT_EQ(changes, 0);
}

TEST_F(ScrollbarTest, SchemesRoundTripWithReadDefaultsForMissingKeys)
{
    setSet(style, Section::Scrollbar1, kMixed);
    const QString file = path("blue.scc");
    ASSERT_TRUE(WriteScrollbarScheme(style, Section::Scrollbar1, file).ok());
    // The scheme is written under a [Scrollbar] section with lower-case keys and CRLF line ends.
    EXPECT_EQ(readBytes(file),
              "[Scrollbar]\r\narrow=#010101\r\nface=#020202\r\ntrack=#030303\r\nshadow=#040404\r\n"
              "dshadow=#050505\r\nhighlight=#060606\r\n3dcolor=#070707\r\n");
    ReadScrollbarScheme(style, Section::Scrollbar2, file);
    EXPECT_EQ(setColours(style, Section::Scrollbar2), kMixed);

    // The section name matches in any case and #00ff00 is read as #00FF00. Missing keys take the
    // default grey, while the unreadable track=green keeps the current #030303.
    writeBytes(file, "[scrollbar]\r\nface=#00ff00\r\ntrack=green\r\n");
    ReadScrollbarScheme(style, Section::Scrollbar2, file);
    EXPECT_EQ(setColours(style, Section::Scrollbar2),
              QStringList({"#000000", "#00FF00", "#030303", "#808080", "#000000", "#FFFFFF", "#C0C0C0"}));
}

TEST_F(ScrollbarTest, OpenAndSaveGoThroughTheDialogsAndRememberThem)
{
    setSet(style, Section::Scrollbar2, kMixed);
    editor.showPage(1);
    editor.schemeName = QStringLiteral("ocean.scc");
    // The queued choice is a path without extension plus filter 1. The name is stored as chosen,
    // yet the file the open step reads is sea.scc.
    prompts.fileChoices.enqueue({{folders.dataFolder + QStringLiteral("sea")}, 1});
    ASSERT_TRUE(editor.saveScheme(style));
    EXPECT_EQ(editor.schemeName, QStringLiteral("sea"));
    EXPECT_EQ(changes, 0);

    editor.showPage(0);
    prompts.fileChoices.enqueue({{folders.dataFolder + QStringLiteral("sea.scc")}, 0});
    // Opening from page 0 fills Scrollbar1 and notifies once, whereas saving notified nothing.
    ASSERT_TRUE(editor.openScheme(style));
    EXPECT_EQ(setColours(style, Section::Scrollbar1), kMixed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(RecallFilterIndex(folders.settingsFile, QStringLiteral("fopsscc")), 1);
    EXPECT_EQ(RecallDialogFolder(folders.settingsFile, QStringLiteral("lopscc")), folders.dataFolder);
}

TEST_F(ScrollbarTest, CreateThemeIncludesTheScrollbarOfItsPagesWhenAsked)
{
    ProgramSettings settings;
    // The colour is given as a BGR integer, so 0x80 is red 128 and with a shift of 10 becomes
    // #8A0A0A.
    settings.photoBaseColour = UiColor{0x00000080}; // red 128
    settings.photoColourShift = 10;
    CreateTheme(style, ColourPages::PhotoPages, settings, editor);
    EXPECT_EQ(style.text(keys::photoBackgroundColour), QStringLiteral("#8A0A0A"));
    EXPECT_EQ(editor.page(), 1);
    EXPECT_EQ(editor.baseColour, QStringLiteral("#8A0A0A"));
    EXPECT_EQ(style.text(keys::photoScrollbarFace), QStringLiteral("#8A0A0A"));
    // Making the photo theme moves the editor to page 1 and takes its base from the photo
    // background, leaving Scrollbar1 untouched.
    EXPECT_EQ(setColours(style, Section::Scrollbar1), setColours(StyleSettings(), Section::Scrollbar1));

    settings.indexSchemeWithTitleBorder = false;
    const QStringList before = setColours(style, Section::Scrollbar1);
    // With these settings, the thumbnail theme changes neither the Scrollbar1 colours nor the
    // editor's page.
    CreateTheme(style, ColourPages::ThumbnailPages, settings, editor);
    EXPECT_EQ(style.text(keys::indexBackgroundColour), QStringLiteral("#800000"));
    EXPECT_EQ(setColours(style, Section::Scrollbar1), before);
    EXPECT_EQ(editor.page(), 1);
}
