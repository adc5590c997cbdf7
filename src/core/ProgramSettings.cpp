/*
 * Reads and writes the main settings file through one table, kRows, that ties each section and key
 * to a ProgramSettings member, its default and its flags. readRow, takeValue and writeRow dispatch
 * on the member's type through std::visit, so adding a setting means adding a row. The constructor
 * fills each table member; ReadMainSettings then overlays what the file holds. WriteMainSettings
 * writes the rows, the recent projects and the theme history into the loaded file and stores it
 * once. Dialog folders and filter indexes live in the same file and are stored as soon as they
 * change.
 */
#include "core/ProgramSettings.h"

#include "core/IniFile.h"
#include "core/TextUtils.h"

#include <QFileInfo>

#include <QtGlobal>

#include <variant>

namespace kelmo {

namespace {

struct NamedColor {
    const char *name;
    // Colour in the 0x00BBGGRR layout of ColourNumber; a colour is written by name only when its
    // value equals one of these.
    std::uint32_t bgr;
};

// The sixteen named colours of the colour pickers, plus the names the defaults use.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
};

using Field = std::variant<int ProgramSettings::*, bool ProgramSettings::*, QString ProgramSettings::*,
                           OptionalFile ProgramSettings::*, UiColor ProgramSettings::*, WindowShowState ProgramSettings::*,
                           SidePanelPlace ProgramSettings::*, DoubleClickAction ProgramSettings::*,
                           WorkspaceLook ProgramSettings::*, TransformScale ProgramSettings::*, ThumbnailRatio ProgramSettings::*,
                           ImageRatio ProgramSettings::*, Effect ProgramSettings::*, ResamplingFilter ProgramSettings::*>;

// Bits are combined with | and tested with & per row, e.g. AfterRecent | ColourNumber is 24.
enum Flag : unsigned {
    None = 0,
    Quoted = 1, // written enclosed in double quotes
    WriteOnly = 2, // not read at start
    NormalStateOnly = 4, // written only while the window is in its normal state and has had a size
    AfterRecent = 8, // written after the recent projects
    ColourNumber = 16, // a colour stored as the decimal number 0x00BBGGRR, not by name
};

// The stored key of a value, its member and its default as the file would hold it. A value whose
// fresh text is set starts from it while there is no settings file yet; a stored file without the
// key reads the default.
struct SettingRow {
    const char *section;
    const char *key;
    // Pointer to the ProgramSettings member; its type chooses how the text is read, parsed and
    // written.
    Field field;
    // Text parsed by takeValue as though read from the file, e.g. "clBlack" by name, "$..." as
    // hex, kNone as no file.
    const char *defaultText;
    unsigned flags = None;
    // Null for most rows; set where a fresh install starts from another value than a stored file
    // without the key, e.g. nwidth 240 against 120.
    const char *freshText = nullptr;
};

// The main window's keys in the order they are written.
const SettingRow kRows[] = {
    {"Window", "State", &ProgramSettings::windowState, "1"},
    {"Window", "Width", &ProgramSettings::windowWidth, "872", NormalStateOnly},
    {"Window", "Height", &ProgramSettings::windowHeight, "582", NormalStateOnly},
    {"Window", "Top", &ProgramSettings::windowTop, "3", NormalStateOnly},
    {"Window", "Left", &ProgramSettings::windowLeft, "3", NormalStateOnly},
    {"Window", "Splitter1", &ProgramSettings::sidePanelWidth, "167"},
    {"Window", "Splitter1Pos", &ProgramSettings::sidePanelPlace, "0"},
    {"Window", "Splitter2", &ProgramSettings::listPanelHeight, "245"},
    {"Options", "nwidth", &ProgramSettings::thumbnailMaxSize, "120", None, "240"},
    {"Options", "pre", &ProgramSettings::thumbnailPrefix, "th_"},
    {"Options", "ratio", &ProgramSettings::thumbnailRatio, "2"},
    {"Options", "compr", &ProgramSettings::thumbnailQuality, "65", None, "82"},
    {"Options", "effect", &ProgramSettings::thumbnailEffect, "0"},
    {"Options", "amount", &ProgramSettings::thumbnailEffectAmount, "1"},
    {"Options", "col_count", &ProgramSettings::workspaceColumns, "5"},
    {"Options", "clrbg", &ProgramSettings::workspaceBackgroundColour, "clBlack"},
    {"Options", "clrsel", &ProgramSettings::workspaceSelectionColour, "$00C08000"},
    {"Options", "clrscroll", &ProgramSettings::workspaceScrollColour, "clGray"},
    {"Options", "pan", &ProgramSettings::workspaceLook, "0"},
    {"Options", "space", &ProgramSettings::workspaceSpacing, "2"},
    {"Options", "label", &ProgramSettings::workspaceNameLabels, "1"},
    {"Options", "start", &ProgramSettings::openLastProject, "1"},
    {"Options", "prj", &ProgramSettings::lastProject, kNone},
    {"Options", "hthumb", &ProgramSettings::thumbnailInfoPopup, "1"},
    {"Options", "extexec", &ProgramSettings::externalEditor, kNone, Quoted},
    {"Options", "extbrow", &ProgramSettings::externalBrowser, kNone, Quoted},
    {"Options", "dcimage", &ProgramSettings::doubleClickAction, "0"},
    {"Options", "lpreveff", &ProgramSettings::previewEffects, "1"},
    {"Options", "lkeeot", &ProgramSettings::effectPreviewOnTop, "0"},
    {"Options", "l2000", &ProgramSettings::jpeg2000, "0"},
    {"Options", "toolbvis", &ProgramSettings::toolBarVisible, "1"},
    {"Options", "toolbtop", &ProgramSettings::toolBarOnTop, "0"},
    {"Options", "toolbcap", &ProgramSettings::toolBarCaptions, "0"},
    {"Options", "prevalbum", &ProgramSettings::previewAlbum, "0"},
    {"Options", "prevalbumdef", &ProgramSettings::previewWithDefaultBrowser, "1"},
    {"Options", "MagSize", &ProgramSettings::magnifierSize, "65"},
    {"Options", "MagZoom", &ProgramSettings::magnifierZoom, "5"},
    {"Options", "pview", &ProgramSettings::bottomPanelVisible, "1"},
    {"Options", "lcssform", &ProgramSettings::formattedCss, "0"},
    {"Options", "lODetailMode", &ProgramSettings::openDialogDetails, "0"},
    {"Options", "lSDetailMode", &ProgramSettings::saveDialogDetails, "0"},
    {"Options", "wpage", &ProgramSettings::mainTab, "0", AfterRecent},
    {"Options", "PCpage4", &ProgramSettings::sideTab, "0", AfterRecent},
    {"Options", "themefile", &ProgramSettings::themeFile, kNone, AfterRecent | WriteOnly},
    {"Options", "BaseColorTP", &ProgramSettings::indexBaseColour, "128", AfterRecent | ColourNumber},
    {"Options", "TrackBarTP", &ProgramSettings::indexColourShift, "0", AfterRecent},
    {"Options", "BaseColorPP", &ProgramSettings::photoBaseColour, "128", AfterRecent | ColourNumber},
    {"Options", "TrackBarPP", &ProgramSettings::photoColourShift, "0", AfterRecent},
    {"Options", "CrNewColInclTPTB", &ProgramSettings::indexSchemeWithTitleBorder, "1", AfterRecent},
    {"Options", "CrNewColInclPPTB", &ProgramSettings::photoSchemeWithTitleBorder, "1", AfterRecent},
    {"Options", "CodeVis", &ProgramSettings::codePageVisible, "0", AfterRecent},
    {"Options", "CaptionKleur", &ProgramSettings::captionColour, "13977088", AfterRecent | ColourNumber},
    {"Options", "BorderKleur", &ProgramSettings::borderColour, "12564671", AfterRecent | ColourNumber},
    {"Options", "LabelKleur", &ProgramSettings::labelColour, "5921370", AfterRecent | ColourNumber},
    {"Options", "FocusKleur", &ProgramSettings::focusColour, "15789807", AfterRecent | ColourNumber},
    {"Options", "HoofdKleur", &ProgramSettings::mainColour, "14933984", AfterRecent | ColourNumber},
    {"Options", "CheckKleur", &ProgramSettings::checkColour, "128", AfterRecent | ColourNumber},
    {"Options", "XPStyle", &ProgramSettings::xpBorderStyle, "1", AfterRecent},
    {"Options", "lURLEncode", &ProgramSettings::urlEncode, "1", AfterRecent},
    {"Options", "deCharSet", &ProgramSettings::charSet, "UTF-8", AfterRecent},
    {"Options", "lAddCSet", &ProgramSettings::addCharSet, "1", AfterRecent},
    {"Options", "cLVdf", &ProgramSettings::dateFormat, "yyyy-mm-dd", AfterRecent},
    {"Options", "lSaveOrgImage", &ProgramSettings::saveOriginalImage, "0", AfterRecent},
    {"Options", "cbScaleImage", &ProgramSettings::transformScale, "0", AfterRecent},
    {"Options", "lEscape", &ProgramSettings::escapeCloses, "0", AfterRecent},
    {"Options", "cbStretchFilter", &ProgramSettings::resamplingFilter, "5", AfterRecent},
    {"Options", "cbOnlyGreaterImg", &ProgramSettings::resizeOnlyLarger, "1", AfterRecent},
    {"Options", "rgRatioImages", &ProgramSettings::imageRatio, "2", AfterRecent},
    {"Options", "MaxMegapixels", &ProgramSettings::maxMegapixels, "250", AfterRecent},
};

// Keys a user may put into the file by hand to set the style values in force before any
// project is loaded; the program never writes them.
struct StartStyleRow {
    const char *section;
    const char *key;
    const char *defaultValue;
    const char *styleSection;
    const char *styleKey;
};

// Each row reads section and key from the settings file and puts the value into startStyleValues
// under styleSection and styleKey. The Options rows land under other names, e.g. Options TPTiAl
// becomes MainPage titlealign.
const StartStyleRow kStartStyleRows[] = {
    {"MainPage", "TitelFW", "0", "MainPage", "TitelFW"},
    {"MainPage", "TPTBStyle", "0", "MainPage", "TPTBStyle"},
    {"MainPage", "LSBorder", "0", "MainPage", "LSBorder"},
    {"MainPage", "FontWCap", "0", "MainPage", "FontWCap"},
    {"MainPage", "AlgignCap", "1", "MainPage", "AlgignCap"},
    {"MainPage", "TPPaddingShortDes", "0", "MainPage", "TPPaddingShortDes"},
    {"MainPage", "PPTitelFW", "0", "MainPage", "PPTitelFW"},
    {"MainPage", "TPBSShortDes", "0", "MainPage", "TPBSShortDes"},
    {"MainPage", "TPNavPagesHPos", "1", "MainPage", "TPNavPagesHPos"},
    {"MainPage", "TPNavPagesVPos", "1", "MainPage", "TPNavPagesVPos"},
    {"PhotoPage", "PPTBStyle", "0", "PhotoPage", "PPTBStyle"},
    {"PhotoPage", "PhotoPosition", "1", "PhotoPage", "PhotoPosition"},
    {"PhotoPage", "PPAlignLD", "1", "PhotoPage", "PPAlignLD"},
    {"PhotoPage", "PPLDBStyle", "0", "PhotoPage", "PPLDBStyle"},
    {"PhotoPage", "EXIFAlign", "0", "PhotoPage", "EXIFAlign"},
    {"PhotoPage", "EXIFBorderStyle", "0", "PhotoPage", "EXIFBorderStyle"},
    {"Framed", "fontWeight", "0", "Framed", "fontWeight"},
    {"Framed", "TAlign", "0", "Framed", "TAlign"},
    {"Options", "TPTiAl", "1", "MainPage", "titlealign"},
    {"Options", "PPTiAl", "1", "PhotoPage", "titlealign"},
    {"Options", "PPNaPo", "0", "PhotoPage", "navposv"},
    {"Options", "PPNaPoH", "1", "PhotoPage", "navposh"},
    {"Options", "cLengthUnit", "px", "MainPage", "cLengthUnit"},
};

// Section names shared by the readers and writers below: recent projects are F0, F1, … under MRU,
// theme names TF0, TF1, … under ThemeFiles.
const QString kRecent = QStringLiteral("MRU");
const QString kThemes = QStringLiteral("ThemeFiles");
const QString kFiles = QStringLiteral("Files");

QString unquoted(const QString &text)
{
    // Strips exactly one pair, and only when both ends are quotes: "\"a\"" gives a, while "\"a"
    // and a lone quote stay as they are.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

// Booleans of the settings file: any integer but 0 is true.
bool readFlag(const LineIniFile &ini, const QString &section, const QString &key, bool defaultValue)
{
    // The default goes in as 1 or 0, so a missing or non-number key returns it unchanged; unlike
    // readBool, "2" and "-1" read true here.
    const int sentinel = defaultValue ? 1 : 0;
    return ini.readInteger(section, key, sentinel) != 0;
}

// The text shown in the theme list goes on top of the history first.
void writeThemeHistory(LineIniFile &ini, const ProgramSettings &settings)
{
    // Works on a copy so the settings stay unchanged, e.g. history [a, b] with list text " b "
    // becomes [b, a].
    QStringList history = settings.themeHistory;
    if (!TrimText(settings.themeListText).isEmpty())
        AddThemeHistory(history, TrimText(settings.themeListText));
    // Erasing first drops TF keys left over from a longer history.
    ini.eraseSection(kThemes);
    ini.writeInteger(kThemes, QStringLiteral("Count"), int(history.size()));
    // value(0) gives an empty text when the history is empty, which is then written as DefaultText
    // next to Count 0.
    ini.writeString(kThemes, QStringLiteral("DefaultText"), history.value(0));
    for (int i = 0; i < history.size(); ++i)
        ini.writeString(kThemes, QStringLiteral("TF") + QString::number(i), history.at(i));
}

// Choices keep a number no entry names, so that it is written back as read.
template <typename T> constexpr bool isNumber = std::is_same_v<T, int> || std::is_enum_v<T>;

void readRow(const LineIniFile &ini, const SettingRow &row, ProgramSettings &settings)
{
    const QString section = QLatin1String(row.section);
    const QString key = QLatin1String(row.key);
    std::visit(
        [&](auto member) {
            auto &value = settings.*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (isNumber<T>) {
                // The member's current value is the default, so a missing or non-integer key keeps
                // what the constructor or an earlier step set.
                value = T(ini.readInteger(section, key, int(value)));
            } else if constexpr (std::is_same_v<T, bool>) {
                value = readFlag(ini, section, key, value);
            } else if constexpr (std::is_same_v<T, QString>) {
                // The 8-bit reader already drops one enclosing quote pair.
                value = ini.readString(section, key, value);
            } else if constexpr (std::is_same_v<T, OptionalFile>) {
                // Also a value that kept a stray quote pair inside.
                const QString text = ini.readString(section, key, StoredFile(value));
                // For a quoted row, a stored ""C:/x.exe"" loses one pair in the reader and the
                // other here, giving C:/x.exe; the stored kNone text becomes no file.
                value = FileFromStored((row.flags & Quoted) ? unquoted(text) : text);
            } else if (row.flags & ColourNumber) {
                // The decimal number is taken as the value itself, e.g. 128 is 0x000080.
                value.bgr = std::uint32_t(ini.readInteger(section, key, int(value.bgr)));
            } else {
                // An empty or unparsable text leaves the member as it was, since ParseUiColorText
                // writes only on success.
                UiColor color;
                if (ParseUiColorText(ini.readString(section, key, QString()), &color))
                    value = color;
            }
        },
        row.field);
}

// Sets one member from table text with no file involved, for fresh and default values; number text
// that does not parse becomes 0 through toInt.
void takeValue(const SettingRow &row, const char *stored, ProgramSettings &settings)
{
    const QString text = QLatin1String(stored);
    std::visit(
        [&](auto member) {
            auto &value = settings.*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (isNumber<T>)
                value = T(text.toInt());
            else if constexpr (std::is_same_v<T, bool>)
                value = text.toInt() != 0;
            else if constexpr (std::is_same_v<T, QString>)
                value = text;
            else if constexpr (std::is_same_v<T, OptionalFile>)
                value = FileFromStored(text);
            else if (row.flags & ColourNumber)
                value.bgr = text.toUInt();
            else
                ParseUiColorText(text, &value);
        },
        row.field);
}

void writeRow(LineIniFile &ini, const SettingRow &row, const ProgramSettings &settings)
{
    const QString section = QLatin1String(row.section);
    const QString key = QLatin1String(row.key);
    // Only Quoted rows get the pair, e.g. extexec with no file is written as "[none]" in quotes,
    // which reading turns back into no file.
    const auto quotedIfAsked = [&](const QString &text) { return (row.flags & Quoted) ? u'"' + text + u'"' : text; };
    std::visit(
        [&](auto member) {
            const auto &value = settings.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (isNumber<T>)
                ini.writeInteger(section, key, int(value));
            else if constexpr (std::is_same_v<T, bool>)
                ini.writeBool(section, key, value);
            else if constexpr (std::is_same_v<T, QString>)
                ini.writeString(section, key, quotedIfAsked(value));
            else if constexpr (std::is_same_v<T, OptionalFile>)
                ini.writeString(section, key, quotedIfAsked(StoredFile(value)));
            else if (row.flags & ColourNumber)
                ini.writeInteger(section, key, int(value.bgr));
            else
                ini.writeString(section, key, UiColorText(value));
        },
        row.field);
}

}

// Round-trips with ParseUiColorText: a value in kNamedColors gives its name, any other gives '$'
// and eight upper-case hex digits, e.g. 0x12AB34 gives "$0012AB34".
QString UiColorText(UiColor color)
{
    for (const NamedColor &named : kNamedColors) {
        if (named.bgr == color.bgr)
            return QLatin1String(named.name);
    }
    return u'$' + QStringLiteral("%1").arg(color.bgr, 8, 16, QLatin1Char('0')).toUpper();
}

bool ParseUiColorText(const QString &text, UiColor *color)
{
    const QString trimmed = TrimText(text);
    // Names match without regard to case after trimming, e.g. " CLRED " reads as clRed.
    for (const NamedColor &named : kNamedColors) {
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            color->bgr = named.bgr;
            return true;
        }
    }
    bool ok = false;
    std::uint32_t value = 0;
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toUInt(&ok, 16);
    else
        value = trimmed.toUInt(&ok, 10);
    // Anything wider than 24 bits is refused, e.g. "$01000000", as is text that is not a number;
    // on refusal *color is left untouched.
    if (!ok || value > 0xFFFFFF)
        return false;
    color->bgr = value;
    return true;
}

ProgramSettings::ProgramSettings()
{
    // Each table member starts from its fresh text where the row has one, else from its default,
    // so a run without a settings file behaves as a fresh install.
    for (const SettingRow &row : kRows)
        takeValue(row, row.freshText ? row.freshText : row.defaultText, *this);
    // Start style values start at the table defaults, in table order.
    for (const StartStyleRow &row : kStartStyleRows)
        startStyleValues.append({QLatin1String(row.styleSection), QLatin1String(row.styleKey), QLatin1String(row.defaultValue)});
}

void ReadMainSettings(ProgramSettings &settings, const QString &settingsFile)
{
    // A missing file gives no keys, so every read below returns its default and the members keep
    // the values they had.
    const AnsiIniFile ini(settingsFile);
    const bool stored = QFileInfo::exists(settingsFile);
    for (const SettingRow &row : kRows) {
        // With a file present, fresh values give way to defaults before reading: nwidth reads 240
        // with no file, 120 from a file without the key, and the stored number when it is there.
        if (stored && row.freshText)
            takeValue(row, row.defaultText, settings);
        // WriteOnly rows keep their in-memory value, e.g. themefile is written at the end but
        // never read back.
        if (!(row.flags & WriteOnly))
            readRow(ini, row, settings);
    }

    // Both keys must be present; WriteMainSettings writes them only for a window that has had a
    // normal size.
    settings.windowSizeStored = ini.hasKey(QStringLiteral("Window"), QStringLiteral("Width")) &&
        ini.hasKey(QStringLiteral("Window"), QStringLiteral("Height"));

    settings.startStyleValues.clear();
    for (const StartStyleRow &row : kStartStyleRows) {
        const QString section = QLatin1String(row.section), key = QLatin1String(row.key);
        const QString fallback = QLatin1String(row.defaultValue);
        QString value = ini.readString(section, key, fallback);
        // Numbers that do not read as numbers give the key's default, as every integer key does.
        bool numeric = false;
        // Only a numeric default marks a numeric key: "px" passes the text through as read, while
        // a key with default "1" turns " 07 " into "7" and "abc" into "1".
        fallback.toInt(&numeric);
        if (numeric) {
            bool ok = false;
            value = QString::number(TrimText(value).toInt(&ok));
            if (!ok)
                value = fallback;
        }
        settings.startStyleValues.append({QLatin1String(row.styleSection), QLatin1String(row.styleKey), value});
    }

    settings.recentProjects.clear();
    // Count is clamped to 0..kMaxRecentProjects; a missing F key within the count still adds an
    // empty entry.
    const int recentCount =
        std::clamp(ini.readInteger(kRecent, QStringLiteral("Count"), 0), 0, ProgramSettings::kMaxRecentProjects);
    for (int i = 0; i < recentCount; ++i)
        settings.recentProjects.append(ini.readString(kRecent, u'F' + QString::number(i), QString()));

    settings.themeHistory.clear();
    // Without Count the maximum is assumed, and the loop stops at the first missing or empty TF
    // key, so TF0 and TF1 alone give two names.
    const int themeCount = std::clamp(ini.readInteger(kThemes, QStringLiteral("Count"), ProgramSettings::kMaxThemeHistory), 0,
                                      ProgramSettings::kMaxThemeHistory);
    for (int i = 0; i < themeCount; ++i) {
        const QString name = ini.readString(kThemes, QStringLiteral("TF") + QString::number(i), QString());
        if (name.isEmpty())
            break;
        settings.themeHistory.append(name);
    }
    // The list text comes from DefaultText, which writeThemeHistory sets to the first history
    // entry.
    settings.themeListText = ini.readString(kThemes, QStringLiteral("DefaultText"), QString());
}

FileResult WriteMainSettings(const ProgramSettings &settings, const QString &settingsFile)
{
    // The existing file is loaded and changed in place; keys this function does not write, such as
    // the Files keys and the start style keys, stay as the file held them.
    AnsiIniFile ini(settingsFile);
    // Batch mode keeps each write in memory, so the one store() at the end writes the file once.
    ini.setBatchMode(true);
    // A size no window has had (kelmo-cli, a window never shown) is not stored, so that the
    // window's first start still fits the screen.
    const bool normalSize = settings.windowState == WindowShowState::Normal && settings.windowSizeStored;
    for (const SettingRow &row : kRows) {
        // First pass, rows without AfterRecent. Window size and position are written only for a
        // normal window with a known size; otherwise any stored values stay.
        if (!(row.flags & AfterRecent) && (normalSize || !(row.flags & NormalStateOnly)))
            writeRow(ini, row, settings);
    }
    // Erasing drops F keys left over from a longer list; Count goes after the entries, e.g. three
    // paths give F0, F1, F2 and then Count 3.
    ini.eraseSection(kRecent);
    const int recentCount = int(std::min<qsizetype>(settings.recentProjects.size(), ProgramSettings::kMaxRecentProjects));
    for (int i = 0; i < recentCount; ++i)
        ini.writeString(kRecent, u'F' + QString::number(i), settings.recentProjects.at(i));
    ini.writeInteger(kRecent, QStringLiteral("Count"), recentCount);
    for (const SettingRow &row : kRows) {
        if (row.flags & AfterRecent)
            writeRow(ini, row, settings);
    }

    writeThemeHistory(ini, settings);
    return ini.store();
}

// Rewrites only the theme section, keeps every other key of the file, and stores once.
FileResult WriteThemeHistory(const ProgramSettings &settings, const QString &settingsFile)
{
    AnsiIniFile ini(settingsFile);
    ini.setBatchMode(true);
    writeThemeHistory(ini, settings);
    return ini.store();
}

void AddRecentProject(QStringList &recent, const QString &path)
{
    // Duplicates go regardless of letter case and the new spelling takes the top, e.g. adding
    // "c:/a.dps" to ["C:/A.dps", "x"] gives ["c:/a.dps", "x"]. The list is then cut to
    // kMaxRecentProjects.
    recent.removeIf([&](const QString &entry) { return entry.compare(path, Qt::CaseInsensitive) == 0; });
    recent.prepend(path);
    while (recent.size() > ProgramSettings::kMaxRecentProjects)
        recent.removeLast();
}

void AddThemeHistory(QStringList &history, const QString &name)
{
    // Unlike recent projects, only an exact match counts as a duplicate, so "Blue" and "blue" both
    // stay.
    history.removeAll(name);
    history.prepend(name);
    while (history.size() > ProgramSettings::kMaxThemeHistory)
        history.removeLast();
}

void RememberDialogFolder(const QString &settingsFile, const QString &key, const QString &chosenFile)
{
    // Keeps the folder of the chosen file, not the file. Without batch mode, each call loads the
    // file, changes one key and stores it at once; the result is not passed on.
    AnsiIniFile(settingsFile).writeString(kFiles, key, FolderOf(chosenFile));
}

QString RecallDialogFolder(const QString &settingsFile, const QString &key)
{
    return AnsiIniFile(settingsFile).readString(kFiles, key, QString());
}

void RememberFilterIndex(const QString &settingsFile, const QString &key, int index)
{
    AnsiIniFile(settingsFile).writeInteger(kFiles, key, index);
}

int RecallFilterIndex(const QString &settingsFile, const QString &key)
{
    // A missing key or unreadable file gives filter index 0.
    return AnsiIniFile(settingsFile).readInteger(kFiles, key, 0);
}

FileChoice ChooseFiles(Prompts &prompts, const QString &settingsFile, FileRequest request, DialogMemory memory, bool save)
{
    // A null key leaves the request's own filter index in place, and no index is remembered below.
    if (memory.filterKey)
        request.filterIndex = RecallFilterIndex(settingsFile, QLatin1String(memory.filterKey));
    FileChoice choice = save ? prompts.chooseSaveFile(request) : prompts.chooseOpenFiles(request);
    // With no chosen file, nothing is remembered and no name is changed.
    if (choice.files.isEmpty())
        return choice;
    if (!request.defaultSuffix.isEmpty()) {
        for (QString &file : choice.files) {
            // Only names without a suffix get the default one: with suffix jpg, "photo" becomes
            // "photo.jpg", while "photo.png" stays.
            if (QFileInfo(file).suffix().isEmpty())
                file += u'.' + request.defaultSuffix;
        }
    }
    // With several files chosen, the folder comes from the first one.
    if (memory.folderKey)
        RememberDialogFolder(settingsFile, QLatin1String(memory.folderKey), choice.files.front());
    if (memory.filterKey)
        RememberFilterIndex(settingsFile, QLatin1String(memory.filterKey), choice.filterIndex);
    return choice;
}

}
