/*
 * Checks how the main settings file is read and written: defaults for a missing file, the exact
 * CRLF text of a fresh file, fallback on unreadable values, limits on the recent-project and theme
 * lists, dialog folders and filter indexes kept in a [Files] section, and the dialog places. Every
 * test works on one file, Kelmo.ini, in the fixture's temporary folder. A typical test writes raw
 * bytes, reads them into a ProgramSettings, writes again and compares the resulting text.
 * ReadMainSettings is called without checking any result, while the write functions return a
 * FileResult whose ok() and error are inspected.
 */
#include "core/DialogPlaces.h"
#include "core/IniFile.h"
#include "core/ProgramSettings.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <array>

using namespace kelmo;

class SettingsTest : public TempDirTest {
protected:
    // Kelmo.ini inside the fixture's folder; the first test relies on it not existing yet.
    QString file() const { return path("Kelmo.ini"); }
};

// Setting a few fields, writing, and reading into a fresh object gives the same values, including
// a path with a space and a colour.
TEST_F(SettingsTest, MissingFileGivesDefaultsAndTheyRoundTrip)
{
    ProgramSettings settings;
    // No file exists yet, so only the built-in defaults of ProgramSettings are visible after the
    // read.
    ReadMainSettings(settings, file());
    EXPECT_EQ(settings.windowWidth, 872);
    EXPECT_EQ(settings.thumbnailPrefix, QStringLiteral("th_"));
    EXPECT_EQ(settings.workspaceSelectionColour, UiColor{0xC08000});
    // No external editor is an empty optional, not an empty string.
    EXPECT_EQ(settings.externalEditor, std::nullopt);
    EXPECT_TRUE(settings.recentProjects.isEmpty());

    settings.thumbnailMaxSize = 333;
    // The space inside the path must survive the round trip intact.
    settings.externalBrowser = QStringLiteral("/usr/bin/fire fox");
    settings.workspaceBackgroundColour = UiColor{0x123456};
    settings.recentProjects = {QStringLiteral("/p/a.dps"), QStringLiteral("/p/b.dps")};
    settings.formattedCss = true;
    // ASSERT stops the test on a failed write, since the reads below would then see only defaults.
    ASSERT_TRUE(WriteMainSettings(settings, file()).ok());
    // A new object, so every value checked comes from the file and not from settings.
    ProgramSettings again;
    ReadMainSettings(again, file());
    EXPECT_EQ(again.thumbnailMaxSize, 333);
    EXPECT_EQ(again.externalBrowser, QStringLiteral("/usr/bin/fire fox"));
    EXPECT_EQ(again.workspaceBackgroundColour, UiColor{0x123456});
    EXPECT_EQ(again.recentProjects, settings.recentProjects);
    EXPECT_TRUE(again.formattedCss);
}

// Pins the text written from defaults: CRLF line ends, the section order Window, Options, MRU,
// ThemeFiles, and a fixed key order inside each section.
TEST_F(SettingsTest, WrittenLayoutOfAFreshFile)
{
    ProgramSettings settings;
    settings.windowState = WindowShowState::Maximized;
    settings.recentProjects = {QStringLiteral("/p/a.dps")};
    ASSERT_TRUE(WriteMainSettings(settings, file()).ok());
    const QString text = QString::fromUtf8(readBytes(file()));
    // Options must follow Splitter2 directly with nwidth as its first key.
    EXPECT_TRUE(text.startsWith(
        "[Window]\r\nState=3\r\nSplitter1=167\r\nSplitter1Pos=0\r\nSplitter2=245\r\n[Options]\r\nnwidth=240\r\n"));
    // Colours with a name are written as that name (clBlack, clGray), and others in the $00 hex
    // form, as for the default selection colour 0xC08000.
    EXPECT_TRUE(text.contains("clrbg=clBlack\r\nclrsel=$00C08000\r\nclrscroll=clGray\r\n"));
    // An unset external program is written as the quoted placeholder [none].
    EXPECT_TRUE(text.contains("extexec=\"[none]\"\r\nextbrow=\"[none]\"\r\n"));
    // The theme file placeholder is written without quotes, unlike the external programs.
    EXPECT_TRUE(text.contains("lSDetailMode=0\r\nwpage=0\r\nPCpage4=0\r\nthemefile=[none]\r\n"));
    // MRU lists F0 onward before Count, and an empty ThemeFiles section still gets its header.
    EXPECT_TRUE(text.contains("rgRatioImages=2\r\nMaxMegapixels=250\r\n[MRU]\r\nF0=/p/a.dps\r\nCount=1\r\n[ThemeFiles]\r\n"));
    // windowSizeStored is false by default, so no Width key appears.
    EXPECT_FALSE(text.contains("Width="));
}

// Only a size a window has had is stored: kelmo-cli, run first, must not take the window's first
// start, which fits the screen, away from it.
TEST_F(SettingsTest, TheWindowSizeIsStoredOnlyOnceAWindowHadOne)
{
    // Each case gives the window state, whether a size was stored, and whether Width=1234 should
    // appear in the file.
    const struct {
        const char *name;
        WindowShowState state;
        bool sizeStored;
        bool written;
    } cases[] = {
        {"never shown", WindowShowState::Normal, false, false},
        {"shown", WindowShowState::Normal, true, true},
        {"maximized", WindowShowState::Maximized, true, false},
    };
    for (const auto &c : cases) {
        // Removing the file keeps each case from reading the previous case's output.
        QFile::remove(file());
        ProgramSettings settings;
        settings.windowState = c.state;
        settings.windowSizeStored = c.sizeStored;
        settings.windowWidth = 1234;
        // The width is written only for a normal window whose size was stored; a maximized one
        // writes none even with windowSizeStored set.
        ASSERT_TRUE(WriteMainSettings(settings, file()).ok());
        EXPECT_EQ(QString::fromUtf8(readBytes(file())).contains("Width=1234\r\n"), c.written) << c.name;
        ProgramSettings again;
        ReadMainSettings(again, file());
        // Reading sets windowSizeStored exactly when the file held a Width key, so the maximized
        // case reads back as not stored.
        EXPECT_EQ(again.windowSizeStored, c.written) << c.name;
        // Read back and written again, a stored size stays and a missing one stays missing.
        ASSERT_TRUE(WriteMainSettings(again, file()).ok());
        EXPECT_EQ(QString::fromUtf8(readBytes(file())).contains("Width=1234\r\n"), c.written) << c.name;
    }
}

// A new user's projects start from today's thumbnail size and quality; a stored file keeps its values,
// and a key it lacks reads as it always did.
TEST_F(SettingsTest, NewProjectValuesStartFreshOnlyWithoutAStoredFile)
{
    // With no file at all, the expected values are 240 and 82; with a file whose keys are missing
    // or unparsable, they are 120 and 65.
    const struct {
        const char *name;
        QByteArray stored; // empty: no file
        int maxSize;
        int quality;
    } cases[] = {
        {"no file", {}, 240, 82},
        {"keys missing", "[Options]\r\nlabel=0\r\n", 120, 65},
        {"keys stored", "[Options]\r\nnwidth=150\r\ncompr=70\r\n", 150, 70},
        {"unreadable", "[Options]\r\nnwidth=big\r\ncompr=\r\n", 120, 65},
    };
    for (const auto &c : cases) {
        QFile::remove(file());
        // An empty byte array means this case has no file at all.
        if (!c.stored.isEmpty())
            writeBytes(file(), c.stored);
        ProgramSettings settings;
        ReadMainSettings(settings, file());
        EXPECT_EQ(settings.thumbnailMaxSize, c.maxSize) << c.name;
        EXPECT_EQ(settings.thumbnailQuality, c.quality) << c.name;
        // Whatever was read is written back as integers under nwidth and compr, so a fallback
        // value becomes a stored one.
        ASSERT_TRUE(WriteMainSettings(settings, file()).ok());
        const QString written = QString::fromUtf8(readBytes(file()));
        // The leading CRLF keeps a longer key that ends in nwidth from matching.
        EXPECT_TRUE(written.contains(QStringLiteral("\r\nnwidth=%1\r\n").arg(c.maxSize))) << c.name;
        EXPECT_TRUE(written.contains(QStringLiteral("\r\ncompr=%1\r\n").arg(c.quality))) << c.name;
    }
}

// Section and key names match regardless of case ([window], OPTIONS); a value that fails to parse
// keeps that field's default, while parsable values are taken.
TEST_F(SettingsTest, UnreadableValuesGiveTheirDefaults)
{
    writeBytes(file(),
               "[window]\r\nstate=abc\r\nwidth=1000\r\n[OPTIONS]\r\nlabel=5\r\nstart=zz\r\npview=0\r\n"
               "clrbg=clNoSuchColour\r\nclrsel=$00FFFFFF\r\nclrscroll=255\r\nextexec=\"/opt/ed it\"\r\n");
    ProgramSettings settings;
    ReadMainSettings(settings, file());
    // state=abc does not parse, so the default Normal is kept.
    EXPECT_EQ(settings.windowState, WindowShowState::Normal);
    EXPECT_EQ(settings.windowWidth, 1000);
    EXPECT_TRUE(settings.workspaceNameLabels) << "any integer but 0 is true";
    // start=zz is not an integer, so openLastProject keeps its default, which is true.
    EXPECT_TRUE(settings.openLastProject);
    EXPECT_FALSE(settings.bottomPanelVisible);
    // clNoSuchColour is not a known name, so the background keeps its default black, written as
    // clBlack in a fresh file.
    EXPECT_EQ(settings.workspaceBackgroundColour, UiColor{0x000000});
    // $00FFFFFF is read as hex, giving 0xFFFFFF.
    EXPECT_EQ(settings.workspaceSelectionColour, UiColor{0xFFFFFF});
    // A bare decimal is accepted too: 255 equals 0x0000FF.
    EXPECT_EQ(settings.workspaceScrollColour, UiColor{0x0000FF});
    // A colour that has a name is turned back into the name, not the hex form.
    EXPECT_EQ(UiColorText(settings.workspaceSelectionColour), QStringLiteral("clWhite"));
    // A colour with no name becomes $00 followed by six hex digits.
    EXPECT_EQ(UiColorText(UiColor{0x996633}), QStringLiteral("$00996633"));
    // The quotes are stripped on read and the inner space is kept.
    EXPECT_EQ(settings.externalEditor, QStringLiteral("/opt/ed it"));
}

// MRU Count sets the list length, with missing entries read as empty strings, whereas the theme
// list stops at its first empty entry.
TEST_F(SettingsTest, RecentProjectsAndThemeHistory)
{
    writeBytes(file(),
               "[MRU]\r\nCount=3\r\nF0=/p/a.dps\r\n[ThemeFiles]\r\nCount=4\r\nTF0=Blue\r\nTF1=Dusk\r\nTF2=\r\nTF3=Late\r\n");
    ProgramSettings settings;
    ReadMainSettings(settings, file());
    // Count=3 with only F0 present gives three entries, the last two empty.
    EXPECT_EQ(settings.recentProjects, (QStringList{"/p/a.dps", "", ""}));
    // TF2 is empty, so TF3=Late is not read although Count is 4.
    EXPECT_EQ(settings.themeHistory, (QStringList{"Blue", "Dusk"}));

    // A huge Count is cut to kMaxRecentProjects instead of producing that many entries; the same
    // settings object is read into again.
    writeBytes(file(), "[MRU]\r\nCount=2000000000\r\n");
    ReadMainSettings(settings, file());
    EXPECT_EQ(settings.recentProjects.size(), ProgramSettings::kMaxRecentProjects);

    QStringList recent;
    // Twenty paths with a cap of 15 leave /p/19.dps down to /p/5.dps, newest first.
    for (int i = 0; i < 20; ++i)
        AddRecentProject(recent, QStringLiteral("/p/%1.dps").arg(i));
    // This differs from /p/10.dps only in case, so it replaces that entry and goes first; the size
    // stays at 15.
    AddRecentProject(recent, QStringLiteral("/P/10.DPS"));
    EXPECT_EQ(recent.size(), 15);
    EXPECT_EQ(recent.first(), QStringLiteral("/P/10.DPS"));
    // The case-insensitive filter would match both spellings, so a count of 1 shows that the old
    // entry is gone.
    EXPECT_EQ(recent.filter(QStringLiteral("10.dps"), Qt::CaseInsensitive).size(), 1);

    QStringList history;
    // 600 names with a cap of 500 leave 599 down to 100.
    for (int i = 0; i < 600; ++i)
        AddThemeHistory(history, QString::number(i));
    // "300" is still in the list, so it is moved to the front rather than added, and the size
    // stays 500.
    AddThemeHistory(history, QStringLiteral("300"));
    EXPECT_EQ(history.size(), 500);
    EXPECT_EQ(history.first(), QStringLiteral("300"));
    EXPECT_EQ(history.count(QStringLiteral("300")), 1);
}

// On write, themeListText is trimmed and put at the head of the history, removing its earlier
// copy; reading gives the trimmed text back.
TEST_F(SettingsTest, ThemeListTextGoesOnTopWhenWritten)
{
    ProgramSettings settings;
    settings.themeHistory = {QStringLiteral("Blue"), QStringLiteral("Dusk")};
    settings.themeListText = QStringLiteral(" Dusk ");
    ASSERT_TRUE(WriteMainSettings(settings, file()).ok());
    ProgramSettings again;
    ReadMainSettings(again, file());
    EXPECT_EQ(again.themeHistory, (QStringList{"Dusk", "Blue"}));
    EXPECT_EQ(again.themeListText, QStringLiteral("Dusk"));
}

// Dialog folders and filter indexes share the settings file in a [Files] section, and a full write
// of the main settings leaves that section in place.
TEST_F(SettingsTest, DialogMemoryIsKeptBesideTheMainSections)
{
    writeBytes(file(), "[Files]\r\nlopimTP=/old/\r\n");
    // Key lookup ignores case: the stored lopimTP is found as lopImTP.
    EXPECT_EQ(RecallDialogFolder(file(), "lopImTP"), QStringLiteral("/old/"));
    // Given a file path, only its folder with a trailing slash is kept.
    RememberDialogFolder(file(), "lopImTP", "/pictures/bg/sky.jpg");
    RememberFilterIndex(file(), "fsel", 3);
    EXPECT_EQ(RecallDialogFolder(file(), "lopImTP"), QStringLiteral("/pictures/bg/"));
    EXPECT_EQ(RecallFilterIndex(file(), "fsel"), 3);
    // An index that was never stored reads as 0.
    EXPECT_EQ(RecallFilterIndex(file(), "fadd"), 0);
    // A key that is only a prefix of a stored one does not match and gives an empty string.
    EXPECT_EQ(RecallDialogFolder(file(), "lop"), QString());
    // The rewrite keeps the stored key's spelling and its place at the top of the file.
    EXPECT_TRUE(QString::fromUtf8(readBytes(file())).startsWith("[Files]\r\nlopimTP=/pictures/bg/\r\n"));

    // A default ProgramSettings written over the file must not touch [Files].
    ASSERT_TRUE(WriteMainSettings(ProgramSettings(), file()).ok());
    EXPECT_EQ(RecallDialogFolder(file(), "lopImTP"), QStringLiteral("/pictures/bg/"));
}

// startStyleValues is a fixed set of 23 section, key and value entries: a parsable key in the file
// overrides the default, an unparsable one keeps it, and keys in [Options] can fill entries under
// other sections and names.
TEST_F(SettingsTest, StartStyleValuesComeFromHandWrittenKeys)
{
    writeBytes(file(), "[MainPage]\r\nTPTBStyle=4\r\nLSBorder=x\r\n[Options]\r\nPPTiAl=2\r\ncLengthUnit=em\r\n");
    ProgramSettings settings;
    ReadMainSettings(settings, file());
    // Finds one entry by section and key; <absent> makes a missing entry fail the comparison
    // visibly.
    auto valueOf = [&](const char *section, const char *key) {
        for (const StartStyleValue &v : settings.startStyleValues) {
            if (v.section == QLatin1String(section) && v.key == QLatin1String(key))
                return v.value;
        }
        return QStringLiteral("<absent>");
    };
    EXPECT_EQ(valueOf("MainPage", "TPTBStyle"), QStringLiteral("4"));
    // LSBorder=x is not a number, so the entry keeps its default 0.
    EXPECT_EQ(valueOf("MainPage", "LSBorder"), QStringLiteral("0"));
    // PPTiAl in [Options] fills PhotoPage's titlealign, while MainPage's titlealign keeps its
    // default 1.
    EXPECT_EQ(valueOf("PhotoPage", "titlealign"), QStringLiteral("2"));
    EXPECT_EQ(valueOf("MainPage", "titlealign"), QStringLiteral("1"));
    // A text value is taken as written.
    EXPECT_EQ(valueOf("MainPage", "cLengthUnit"), QStringLiteral("em"));
    EXPECT_EQ(valueOf("Framed", "TAlign"), QStringLiteral("0"));
    EXPECT_EQ(settings.startStyleValues.size(), 23);
}

TEST_F(SettingsTest, AFailedWriteIsReported)
{
    // mkpath turns the settings path into a folder, so the write cannot open it as a file.
    QDir().mkpath(file());
    const FileResult written = WriteMainSettings(ProgramSettings(), file());
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.error.isEmpty());
}

// WriteThemeHistory rewrites only the ThemeFiles section, which moves after the other sections;
// other fields such as windowWidth are ignored, and the first history entry is also written as
// DefaultText.
TEST_F(SettingsTest, TheThemeHistoryIsWrittenAlone)
{
    writeBytes(file(), "[Window]\r\nWidth=1000\r\n[ThemeFiles]\r\nCount=1\r\nTF0=Old\r\n[Files]\r\nlop=/p/\r\n");
    ProgramSettings settings;
    settings.windowWidth = 640;
    settings.themeHistory = {QStringLiteral("Renamed")};
    ASSERT_TRUE(WriteThemeHistory(settings, file()).ok());
    // Width stays 1000, not 640, and [Files] now comes before ThemeFiles.
    EXPECT_EQ(
        QString::fromUtf8(readBytes(file())),
        QStringLiteral(
            "[Window]\r\nWidth=1000\r\n[Files]\r\nlop=/p/\r\n[ThemeFiles]\r\nCount=1\r\nDefaultText=Renamed\r\nTF0=Renamed\r\n"));
}

// The dialog starts with the stored filter index, a confirmed choice stores its folder and filter,
// and a name without an extension gets defaultSuffix.
TEST_F(SettingsTest, FileDialogsStartWithTheirTypeAndRememberTheChoice)
{
    ScriptedPrompts prompts;
    writeBytes(file(), "[Files]\r\nfisa=2\r\n");
    FileRequest request;
    request.defaultSuffix = QStringLiteral("dps");
    // No answer is queued, so the prompt cancels: no files are returned and no folder is stored.
    EXPECT_TRUE(ChooseFiles(prompts, file(), request, {"lopsa", "fisa"}, true).files.isEmpty()) << "cancelled";
    // The request the prompt saw carries the stored index 2 from fisa.
    EXPECT_EQ(prompts.lastFileRequest.filterIndex, 2);
    EXPECT_EQ(RecallDialogFolder(file(), "lopsa"), QString());

    // The queued answer is a name without an extension, chosen with filter 1.
    prompts.fileChoices.enqueue({{QStringLiteral("/albums/trip")}, 1});
    const FileChoice named = ChooseFiles(prompts, file(), request, {"lopsa", "fisa"}, true);
    // dps from defaultSuffix is appended to the bare name.
    EXPECT_EQ(named.files, QStringList{"/albums/trip.dps"});
    EXPECT_EQ(RecallDialogFolder(file(), "lopsa"), QStringLiteral("/albums/"));
    EXPECT_EQ(RecallFilterIndex(file(), "fisa"), 1);

    prompts.fileChoices.enqueue({{QStringLiteral("/albums/old.bak")}, 0});
    // A null folder key stores no folder, so lopsa keeps /albums/, while the filter index is still
    // stored under fiop.
    EXPECT_EQ(ChooseFiles(prompts, file(), request, {nullptr, "fiop"}).files, QStringList{"/albums/old.bak"});
    EXPECT_EQ(RecallFilterIndex(file(), "fiop"), 0);
    EXPECT_EQ(RecallDialogFolder(file(), "lopsa"), QStringLiteral("/albums/"));
}

// The dialogs' places keep the keys files hold, "Right" for the information window's top among
// them; what is missing or unreadable takes its default.
TEST_F(SettingsTest, DialogPlacesKeepTheirStoredKeys)
{
    // The project-information place reads its top from the key Right, and Width=wide gives the
    // default 500; the preferences place has no stored position and gets 5 and 5, but takes its
    // page from puTAB.
    writeBytes(file(), "[WindowIU]\r\nLeft=140\r\nRight=70\r\nWidth=wide\r\n[WindowPU]\r\npuTAB=3\r\n");
    const ProjectInfoPlace info = ReadProjectInfoPlace(file());
    EXPECT_EQ((std::array{info.left, info.top, info.width}), (std::array{140, 70, 500}));
    const PreferencesPlace preferences = ReadPreferencesPlace(file());
    EXPECT_EQ((std::array{preferences.left, preferences.top, preferences.page}), (std::array{5, 5, 3}));

    // Writing keeps the same keys, appends puLeft and puTop after puTAB, and stores a negative
    // left as it is.
    WriteProjectInfoPlace(file(), {1, 2, 600});
    WritePreferencesPlace(file(), {-4, 8, 0});
    EXPECT_EQ(
        QString::fromUtf8(readBytes(file())),
        QStringLiteral("[WindowIU]\r\nLeft=1\r\nRight=2\r\nWidth=600\r\n[WindowPU]\r\npuTAB=0\r\npuLeft=-4\r\npuTop=8\r\n"));
}
