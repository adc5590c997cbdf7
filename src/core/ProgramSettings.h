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
    int windowState = 1;
    int windowWidth = 872;
    int windowHeight = 582;
    int windowTop = 3;
    int windowLeft = 3;
    int sidePanelWidth = 167;
    int sidePanelPlace = 0;
    int listPanelHeight = 245;

    // "Options"
    int thumbnailMaxSize = 120;
    QString thumbnailPrefix = QStringLiteral("th_");
    int thumbnailRatio = 2;
    int thumbnailQuality = 65;
    int thumbnailEffect = 0;
    int thumbnailEffectAmount = 1;
    int workspaceColumns = 5;
    UiColor workspaceBackgroundColour{0x000000};
    UiColor workspaceSelectionColour{0xC08000};
    UiColor workspaceScrollColour{0x808080};
    int workspaceLook = 0;
    int workspaceSpacing = 2;
    bool workspaceNameLabels = true;
    bool openLastProject = true;
    QString lastProject = QStringLiteral("[none]");
    bool thumbnailInfoPopup = true;
    QString externalEditor = QStringLiteral("[none]");
    QString externalBrowser = QStringLiteral("[none]");
    int doubleClickAction = 0;
    bool previewEffects = true;
    bool effectPreviewOnTop = false;
    bool jpeg2000 = false;
    bool toolBarVisible = true;
    bool toolBarOnTop = false;
    bool toolBarCaptions = false;
    bool previewAlbum = false;
    bool previewWithDefaultBrowser = true;
    int magnifierSize = 65;
    int magnifierZoom = 5;
    bool bottomPanelVisible = true;
    bool formattedCss = false;
    bool openDialogDetails = false;
    bool saveDialogDetails = false;
    int mainTab = 0;
    int sideTab = 0;
    QString themeFile = QStringLiteral("[none]");
    int indexBaseColour = 128;
    int indexColourShift = 0;
    int photoBaseColour = 128;
    int photoColourShift = 0;
    bool indexSchemeWithTitleBorder = true;
    bool photoSchemeWithTitleBorder = true;
    bool codePageVisible = false;
    int captionColour = 13977088;
    int borderColour = 12564671;
    int labelColour = 5921370;
    int focusColour = 15789807;
    int mainColour = 14933984;
    int checkColour = 128;
    bool xpBorderStyle = true;
    bool urlEncode = true;
    QString charSet = QStringLiteral("UTF-8");
    bool addCharSet = true;
    QString dateFormat = QStringLiteral("yyyy-mm-dd");
    bool saveOriginalImage = false;
    int transformScale = 0;
    bool escapeCloses = false;
    int resamplingFilter = 5;
    bool resizeOnlyLarger = true;
    int imageRatio = 2;
    // Pictures above this size are refused unread.
    int maxMegapixels = 250;

    // "MRU", most recent first
    QStringList recentProjects;
    // "ThemeFiles", newest first; the text shown in the theme list goes on top when written
    QStringList themeHistory;
    QString themeListText;

    // Read, never written.
    QList<StartStyleValue> startStyleValues;
    // "With EXIF Background": the photo pages' EXIF box keeps its background and border under a
    // background image. Held for the program's run, neither read nor written.
    bool exifBackground = false;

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
