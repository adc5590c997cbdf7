#pragma once

#include "core/FileResult.h"
#include "core/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The program-wide settings file: the main window's layout, the preferences, a new project's
// defaults, the recent projects, the theme history and the remembered dialog folders.
namespace kelmo {

// A colour of the program's own windows, 0x00BBGGRR; stored as a colour name ("clBlack") when it
// has one, else as "$00BBGGRR".
struct UiColor {
    std::uint32_t bgr = 0;
    friend bool operator==(UiColor, UiColor) = default;
};
QString UiColorText(UiColor color);
// False when the text is neither a known name nor "$" with hexadecimal digits.
bool ParseUiColorText(const QString &text, UiColor *color);

// A style value given by the settings file for the time before any project is loaded.
struct StartStyleValue {
    QString section; // project-file section of the style value
    QString key;
    QString value;
};

struct ProgramSettings {
    static constexpr int kMaxRecentProjects = 15;
    static constexpr int kMaxThemeHistory = 500;

    // "Window"
    int State = 1;
    int Width = 872;
    int Height = 582;
    int Top = 3;
    int Left = 3;
    int Splitter1 = 167;
    int Splitter1Pos = 0;
    int Splitter2 = 245;

    // "Options"
    int nwidth = 120;
    QString pre = QStringLiteral("th_");
    int ratio = 2;
    int compr = 65;
    int effect = 0;
    int amount = 1;
    int col_count = 5;
    UiColor clrbg{0x000000};
    UiColor clrsel{0xC08000};
    UiColor clrscroll{0x808080};
    int pan = 0;
    int space = 2;
    bool label = true;
    bool start = true;
    QString prj = QStringLiteral("[none]");
    bool hthumb = true;
    QString extexec = QStringLiteral("[none]");
    QString extbrow = QStringLiteral("[none]");
    int dcimage = 0;
    bool lpreveff = true;
    bool lkeeot = false;
    bool l2000 = false;
    bool toolbvis = true;
    bool toolbtop = false;
    bool toolbcap = false;
    bool prevalbum = false;
    bool prevalbumdef = true;
    int MagSize = 65;
    int MagZoom = 5;
    bool pview = true;
    bool lcssform = false;
    bool lODetailMode = false;
    bool lSDetailMode = false;
    int wpage = 0;
    int PCpage4 = 0;
    QString themefile = QStringLiteral("[none]");
    int BaseColorTP = 128;
    int TrackBarTP = 0;
    int BaseColorPP = 128;
    int TrackBarPP = 0;
    bool CrNewColInclTPTB = true;
    bool CrNewColInclPPTB = true;
    bool CodeVis = false;
    int CaptionKleur = 13977088;
    int BorderKleur = 12564671;
    int LabelKleur = 5921370;
    int FocusKleur = 15789807;
    int HoofdKleur = 14933984;
    int CheckKleur = 128;
    bool XPStyle = true;
    bool lURLEncode = true;
    QString deCharSet = QStringLiteral("UTF-8");
    bool lAddCSet = true;
    QString cLVdf = QStringLiteral("yyyy-mm-dd");
    bool lSaveOrgImage = false;
    int cbScaleImage = 0;
    bool lEscape = false;
    int cbStretchFilter = 5;
    bool cbOnlyGreaterImg = true;
    int rgRatioImages = 2;
    // Pictures above this size are refused unread.
    int MaxMegapixels = 250;

    // "MRU", most recent first
    QStringList recentProjects;
    // "ThemeFiles", newest first; the text shown in the theme list goes on top when written
    QStringList themeHistory;
    QString themeListText;

    // Read, never written.
    QList<StartStyleValue> startStyleValues;

    ProgramSettings();
};

// Reads the main window's sections; a missing file or unreadable value gives the defaults.
void ReadMainSettings(ProgramSettings &settings, const QString &settingsFile);
// Writes them in their fixed order in one store.
FileResult WriteMainSettings(const ProgramSettings &settings, const QString &settingsFile);

// Only the theme history, for the theme commands that change it while the program runs.
FileResult WriteThemeHistory(const ProgramSettings &settings, const QString &settingsFile);

// The recent list: an equal entry (letter case ignored) is removed, the path goes on top, at most 15.
void AddRecentProject(QStringList &recent, const QString &path);
// The theme history: duplicates removed, newest on top, at most 500.
void AddThemeHistory(QStringList &history, const QString &name);

// The last folder and file type of each file dialog, section "Files", one store per write.
void RememberDialogFolder(const QString &settingsFile, const QString &key, const QString &chosenFile);
QString RecallDialogFolder(const QString &settingsFile, const QString &key);
void RememberFilterIndex(const QString &settingsFile, const QString &key, int index);
int RecallFilterIndex(const QString &settingsFile, const QString &key);

// The "Files" keys of one file dialog; either may be null.
struct DialogMemory {
    const char *folderKey = nullptr;
    const char *filterKey = nullptr;
};

// A file dialog (open, or save with save) that starts with its remembered file type, gives a
// chosen name without extension the request's default one, and remembers the choice's folder and
// type. The request's start folder is the caller's.
FileChoice ChooseFiles(Prompts &prompts, const QString &settingsFile, FileRequest request, DialogMemory memory,
                       bool save = false);

}
