/*
 * Checks reading and writing of theme files. It covers which style values a written theme holds
 * and where they go, how a read fills, corrects or leaves values, the naming of theme files, the
 * shipped themes, and the Dark section. markedColours sets every theme colour to one marker, so a
 * read that leaves a colour alone shows. rulesWithFonts builds value rules that treat only the
 * listed families as installed, compared without case. Files are written in TempDirTest's
 * temporary folder through WriteThemeFile and read back through ReadThemeFile or AnsiIniFile
 * directly.
 */
#include "core/IniFile.h"
#include "core/ShippedData.h"
#include "core/StyleSettings.h"
#include "site/ThemeFile.h"

#include "TestSupport.h"

using namespace kelmo;

namespace {

const QString kMarker = QStringLiteral("#123456");

// Every theme colour set to a marker, so that a read that leaves a colour alone shows.
StyleSettings markedColours()
{
    StyleSettings style;
    // Only keys with a themeKey and the colour type are marked; all other values keep their
    // defaults.
    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (kStyleKeys[i].themeKey && kStyleKeys[i].type == ValueType::Colour)
            style.setText(StyleKey{i}, kMarker);
    }
    return style;
}

ValueRules rulesWithFonts(QStringList fonts)
{
    ValueRules rules;
    // The list is captured by value, so the rules stay usable after the argument is gone.
    rules.isFontInstalled = [fonts](const QString &family) { return fonts.contains(family, Qt::CaseInsensitive); };
    return rules;
}

class ThemeFileTest : public TempDirTest { };

}

// The source mixes theme values with indexTitle, which is not one. After the read, every theme
// value, including each marked colour, must equal the source's stored text.
TEST_F(ThemeFileTest, WrittenThemeReadsBackEveryThemeValueAndNothingElse)
{
    StyleSettings source;
    source.setInteger(keys::cellBorderSides, 5);
    source.setInteger(keys::indexFontSize, 17);
    source.setText(keys::indexFont, QStringLiteral("Verdana"));
    source.setText(keys::shortDescriptionColour, QStringLiteral("#102030"));
    source.setText(keys::linkVisitedColour, QStringLiteral("#405060"));
    setChoice(source, keys::menuSide, MenuSide::Right);
    source.setInteger(keys::colouredScrollbars, 1);
    source.setText(keys::photoScrollbarLight, QStringLiteral("#ABCDEF"));
    source.setText(keys::indexTitle, QStringLiteral("not a theme value"));
    const QString file = path("t.dtf");
    ASSERT_TRUE(WriteThemeFile(source, file).ok());

    StyleSettings target = markedColours();
    ReadThemeFile(target, file, rulesWithFonts({QStringLiteral("Arial"), QStringLiteral("Verdana")}));
    for (int i = 0; i < kStyleKeyCount; ++i) {
        const StyleKey key{i};
        if (kStyleKeys[i].themeKey) {
            EXPECT_EQ(target.storedText(key), source.storedText(key)) << kStyleKeys[i].key;
        }
    }
    // indexTitle has no themeKey, so it is neither written nor read and stays at its default.
    EXPECT_EQ(target.text(keys::indexTitle), StyleSettings().text(keys::indexTitle));
}

TEST_F(ThemeFileTest, NewFileHasItsSectionsInOrderAndColoursAfterTheOtherKeys)
{
    const QString file = path("t.dtf");
    ASSERT_TRUE(WriteThemeFile(StyleSettings(), file).ok());
    // Empty parts are skipped, so lines.value(1) is the first key after "[MainPage]".
    const QStringList lines = QString::fromUtf8(readBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);

    QStringList headers;
    for (const QString &line : lines) {
        if (line.startsWith(u'['))
            headers.append(line);
    }
    EXPECT_EQ(headers, QStringList({"[MainPage]", "[Framed]", "[PhotoPage]", "[Scrollbar1]", "[Scrollbar2]"}));
    EXPECT_EQ(lines.value(1), QStringLiteral("TPTitleBorderLines=15"));
    // "fsize" and "aPPimTP" are written under "Mainpage" and land in the one section.
    EXPECT_LT(lines.indexOf(QStringLiteral("fsize=12")), lines.indexOf(QStringLiteral("[Framed]")));
    // The first colour, bgcolor, comes right after the last non-colour key, and the file ends with
    // the last scrollbar colour.
    EXPECT_EQ(lines.indexOf(QStringLiteral("TPSDBorderWidth=1")) + 1, lines.indexOf(QStringLiteral("bgcolor=#C0C0C0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("colorcap=#000000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("titlebordercolor=#808080")));
    EXPECT_EQ(lines.last(), QStringLiteral("3dcolor=#C0C0C0"));
}

// An existing file keeps unknown keys and sections. fsize is overwritten where it stood, not added
// a second time.
TEST_F(ThemeFileTest, WritingOverAFileKeepsItsOtherKeys)
{
    const QString file = path("t.dtf");
    writeBytes(file, "[MainPage]\r\nmine=kept\r\nfsize=30\r\n[Notes]\r\nwho=me\r\n");
    ASSERT_TRUE(WriteThemeFile(StyleSettings(), file).ok());
    const QString text = QString::fromUtf8(readBytes(file));
    EXPECT_TRUE(text.contains(QStringLiteral("mine=kept\r\nfsize=12\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Notes]\r\nwho=me\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("fsize=")), 1);
}

// Only the EXIF background is in the file, and its lower-case hex is stored in upper case. Absent
// values take read defaults, overwriting 3, 99 and Verdana even though Verdana counts as
// installed. The other EXIF colours and both scrollbar sets are defaulted as well.
TEST_F(ThemeFileTest, AThemeOfOneColourGivesReadDefaultsAndLeavesTheOtherColours)
{
    const QString file = path("one.dtf");
    writeBytes(file, "[PhotoPage]\r\nEXIFBGColor=#ffff00\r\n");
    StyleSettings style = markedColours();
    style.setInteger(keys::cellBorderSides, 3);
    style.setInteger(keys::photoPadding, 99);
    style.setText(keys::menuTitleFont, QStringLiteral("Verdana"));
    ReadThemeFile(style, file, rulesWithFonts({QStringLiteral("Arial"), QStringLiteral("Verdana")}));

    EXPECT_EQ(style.integer(keys::cellBorderSides), 15);
    EXPECT_EQ(style.integer(keys::photoPadding), 10);
    EXPECT_EQ(style.integer(keys::indexTitleFontSize), 10);
    EXPECT_EQ(style.text(keys::menuTitleFont), QStringLiteral("Arial"));
    EXPECT_EQ(style.text(keys::exifBackgroundColour), QStringLiteral("#FFFF00"));
    EXPECT_EQ(style.text(keys::exifTextColour), QStringLiteral("#000000"));
    EXPECT_EQ(style.text(keys::exifBorderColour), QStringLiteral("#008000"));
    // Expected scrollbar colours, in the order of parts, for both sets.
    const QStringList greys = {"#000000", "#C0C0C0", "#D4D0C8", "#808080", "#000000", "#FFFFFF", "#C0C0C0"};
    const QStringList parts = {"arrow", "face", "track", "shadow", "dshadow", "highlight", "3dcolor"};
    for (const char *set : {"Scrollbar1", "Scrollbar2"}) {
        for (int i = 0; i < parts.size(); ++i)
            EXPECT_EQ(style.text(*FindStyleKey(QLatin1String(set), parts[i])), greys[i]) << set << parts[i].toStdString();
    }
    // Colours flagged themeUnchanged keep the marker when the file lacks them, and the test
    // expects 24 such keys.
    int untouched = 0;
    for (int i = 0; i < kStyleKeyCount; ++i) {
        const StyleKeyInfo &info = kStyleKeys[i];
        if (info.themeKey && info.type == ValueType::Colour && info.themeUnchanged) {
            EXPECT_EQ(style.text(StyleKey{i}), kMarker) << info.key;
            ++untouched;
        }
    }
    EXPECT_EQ(untouched, 24);
}

// With no file, the same colours are still defaulted, while other values, such as cellBorderSides
// and the index background, stay as they were.
TEST_F(ThemeFileTest, AMissingFileChangesOnlyTheDefaultedColours)
{
    StyleSettings style = markedColours();
    style.setInteger(keys::cellBorderSides, 3);
    ReadThemeFile(style, path("missing.dtf"), ValueRules());
    EXPECT_EQ(style.integer(keys::cellBorderSides), 3);
    EXPECT_EQ(style.text(keys::exifBorderColour), QStringLiteral("#008000"));
    EXPECT_EQ(style.text(keys::indexScrollbarFace), QStringLiteral("#C0C0C0"));
    EXPECT_EQ(style.text(keys::indexBackgroundColour), kMarker);
}

// Each case writes one key under a lower-case "[mainpage]" header, so section names match without
// case. A malformed colour such as "red" or "#12" keeps the marker, but an empty one becomes
// #000000. An uninstalled font becomes Arial, while an installed one is kept as written. A
// non-number gives 25, 500 is capped at 100, and out-of-range choices 7 and 9 give -1 and 1.
TEST_F(ThemeFileTest, ValuesAreReadByTheirRules)
{
    struct Case {
        const char *line;
        StyleKey key;
        const char *expected;
    };
    const Case cases[] = {
        {"bgcolor=#abcdef", keys::indexBackgroundColour, "#ABCDEF"},
        {"bgcolor=red", keys::indexBackgroundColour, "#123456"},
        {"bgcolor=", keys::indexBackgroundColour, "#000000"},
        {"bgcolor=#12", keys::indexBackgroundColour, "#123456"},
        {"fontTP=Comic Nope", keys::indexFont, "Arial"},
        {"fontTP=verdana", keys::indexFont, "verdana"},
        {"spaceThumb=many", keys::thumbnailSpaceAround, "25"},
        {"spaceThumb=500", keys::thumbnailSpaceAround, "100"},
        {"titlealign=7", keys::indexTitleAlignment, "-1"},
        {"TPPositionShortDes=9", keys::shortDescriptionPlace, "1"},
    };
    for (const Case &c : cases) {
        const QString file = path("case.dtf");
        writeBytes(file, QByteArray("[mainpage]\r\n") + c.line + "\r\n");
        StyleSettings style = markedColours();
        ReadThemeFile(style, file, rulesWithFonts({QStringLiteral("Arial"), QStringLiteral("Verdana")}));
        EXPECT_EQ(style.storedText(c.key), QLatin1String(c.expected)) << c.line;
    }
}

// Dots are stripped from names. Empty, blank, parent-folder, separator-holding and absolute names
// are refused, while spaces, non-ASCII letters and a dot pass.
TEST(ThemeNames, DotsAreRemovedAndNamesThatLeaveTheFolderAreRefused)
{
    EXPECT_EQ(ThemeNameWithoutDots(QStringLiteral("my.theme.blue")), QStringLiteral("mythemeblue"));
    EXPECT_EQ(ThemeNameOf(QStringLiteral("/data/Sea Breeze.dtf")), QStringLiteral("Sea Breeze"));
    EXPECT_EQ(ThemeFilePath(QStringLiteral("/data/"), QStringLiteral("x")), QStringLiteral("/data/x.dtf"));
    for (const char *bad : {"", "   ", "..", "../x", "a/b", "a\\b", "/etc/passwd"})
        EXPECT_TRUE(ThemeNameProblem(QString::fromLatin1(bad))) << bad;
    for (const char *good : {"Sea Breeze", "x", "Ünïcode", "a.b"})
        EXPECT_FALSE(ThemeNameProblem(QString::fromUtf8(good))) << good;
}

// Shipped data is installed into the temporary folder, and at least five themes are expected. Each
// must hold every themeKey in its section, and reading it must replace the marked index
// background.
TEST_F(ThemeFileTest, ShippedThemesAreInstalledAndHoldEveryThemeKey)
{
    const QString dataFolder = path("data") + u'/';
    InstallShippedData(dataFolder);
    const QStringList names = ThemeNamesIn(dataFolder);
    EXPECT_GE(names.size(), 5);
    for (const QString &name : names) {
        const AnsiIniFile theme(ThemeFilePath(dataFolder, name));
        for (int i = 0; i < kStyleKeyCount; ++i) {
            const StyleKeyInfo &info = kStyleKeys[i];
            if (!info.themeKey)
                continue;
            EXPECT_TRUE(theme.hasKey(QLatin1String(SectionName(info.section).data()), QLatin1String(info.themeKey)))
                << name.toStdString() << " " << info.themeKey;
        }
        StyleSettings style = markedColours();
        ReadThemeFile(style, ThemeFilePath(dataFolder, name), ValueRules());
        EXPECT_NE(style.text(keys::indexBackgroundColour), kMarker) << name.toStdString();
    }
}

// A theme's dark variant: readable colours of the theme's colour rows only, kept by a theme Kelmo
// writes, and none from a theme without the section. The light colours are read as before.
TEST_F(ThemeFileTest, DarkSectionIsReadCheckedAndWrittenBack)
{
    const QString file = path("dark.dtf");
    {
        // The block ends the AnsiIniFile before ReadThemeFile opens the file. Batch mode is closed
        // by store(), whose result must succeed.
        AnsiIniFile ini(file);
        ini.setBatchMode(true);
        ini.writeString(QStringLiteral("MainPage"), QStringLiteral("bgcolor"), QStringLiteral("#F0F0F0"));
        // Dark keys are Section.key names. Only those naming a theme colour row of a known section
        // with a readable colour survive. The injected link colour, the empty value, fsize and
        // Nowhere are dropped, and "#a0b0c0;}" is kept as #A0B0C0.
        const std::pair<const char *, const char *> dark[] = {
            {"PhotoPage.bgcolor", "#202020"},   {"MainPage.linkcolor", "red;}body{display:none}"},
            {"Framed.fontcolor", ""},           {"MainPage.fsize", "#303030"},
            {"Nowhere.bgcolor", "#404040"},     {"MainPage.bgcolor", "#101010"},
            {"MainPage.colorcap", "#a0b0c0;}"},
        };
        for (const auto &[key, value] : dark)
            ini.writeString(QStringLiteral("Dark"), QLatin1String(key), QLatin1String(value));
        ASSERT_TRUE(ini.store().ok());
    }
    // The kept pairs come back space-separated in upper-case hex, ordered by name rather than as
    // written. They replace what darkColours held before the read.
    const QString expected = QStringLiteral("MainPage.bgcolor=#101010 MainPage.colorcap=#A0B0C0 PhotoPage.bgcolor=#202020");
    StyleSettings style;
    style.setText(keys::darkColours, QStringLiteral("MainPage.bgcolor=#999999"));
    ReadThemeFile(style, file, ValueRules());
    EXPECT_EQ(style.text(keys::darkColours), expected);
    EXPECT_EQ(style.text(keys::indexBackgroundColour), QStringLiteral("#F0F0F0"));

    const QString copy = path("copy.dtf");
    // Writing the style out puts the Dark section into the copy, and reading the copy gives the
    // same list.
    ASSERT_TRUE(WriteThemeFile(style, copy).ok());
    EXPECT_EQ(AnsiIniFile(copy).readString(QStringLiteral("Dark"), QStringLiteral("PhotoPage.bgcolor"), {}),
              QStringLiteral("#202020"));
    StyleSettings again;
    ReadThemeFile(again, copy, ValueRules());
    EXPECT_EQ(again.text(keys::darkColours), expected);

    // Written over a theme with other dark colours, those stay.
    ASSERT_TRUE(WriteThemeFile(StyleSettings(), file).ok());
    EXPECT_EQ(AnsiIniFile(file).readString(QStringLiteral("Dark"), QStringLiteral("Nowhere.bgcolor"), {}),
              QStringLiteral("#404040"));

    // A theme without a Dark section clears darkColours on read, and a style with none writes no
    // Dark section.
    ASSERT_TRUE(WriteThemeFile(StyleSettings(), path("plain.dtf")).ok());
    ReadThemeFile(style, path("plain.dtf"), ValueRules());
    EXPECT_EQ(style.text(keys::darkColours), QString());
    EXPECT_FALSE(AnsiIniFile(path("plain.dtf")).hasSection(QStringLiteral("Dark")));
}
