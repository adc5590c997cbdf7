#pragma once

#include "core/FileResult.h"
#include "core/OptionalFile.h"
#include "core/Prompts.h"
#include "core/StyleRegistry.h"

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

// The choices the settings file stores as numbers. A number no entry names is kept as read.
enum class WindowShowState : int { Normal = 1, Minimized = 2, Maximized = 3 };
enum class SidePanelPlace : int { Left, Right };
enum class DoubleClickAction : int { None, DefaultProgram, ExternalProgram };
enum class WorkspaceLook : int { Raised, Flat };
enum class TransformScale : int { FitImage, RealSize };

// The settings file's values in memory, by readable name; ProgramSettings.cpp's table gives each its
// section, stored key and default. A file the user chose, or none ("[none]" in the file).
struct ProgramSettings {
    static constexpr int kMaxRecentProjects = 15;
    static constexpr int kMaxThemeHistory = 500;

    // "Window"
    WindowShowState windowState;
    int windowWidth;
    int windowHeight;
    int windowTop;
    int windowLeft;
    int sidePanelWidth;
    SidePanelPlace sidePanelPlace;
    int listPanelHeight;

    // "Options"
    int thumbnailMaxSize;
    QString thumbnailPrefix;
    ThumbnailRatio thumbnailRatio;
    int thumbnailQuality;
    Effect thumbnailEffect;
    int thumbnailEffectAmount;
    int workspaceColumns;
    UiColor workspaceBackgroundColour;
    UiColor workspaceSelectionColour;
    UiColor workspaceScrollColour;
    WorkspaceLook workspaceLook;
    int workspaceSpacing;
    bool workspaceNameLabels;
    bool openLastProject;
    OptionalFile lastProject;
    bool thumbnailInfoPopup;
    OptionalFile externalEditor;
    OptionalFile externalBrowser;
    DoubleClickAction doubleClickAction;
    bool previewEffects;
    bool effectPreviewOnTop;
    bool jpeg2000;
    bool toolBarVisible;
    bool toolBarOnTop;
    bool toolBarCaptions;
    bool previewAlbum;
    bool previewWithDefaultBrowser;
    int magnifierSize;
    int magnifierZoom;
    bool bottomPanelVisible;
    bool formattedCss;
    bool openDialogDetails;
    bool saveDialogDetails;
    int mainTab;
    int sideTab;
    OptionalFile themeFile;
    UiColor indexBaseColour;
    int indexColourShift;
    UiColor photoBaseColour;
    int photoColourShift;
    bool indexSchemeWithTitleBorder;
    bool photoSchemeWithTitleBorder;
    bool codePageVisible;
    UiColor captionColour;
    UiColor borderColour;
    UiColor labelColour;
    UiColor focusColour;
    UiColor mainColour;
    UiColor checkColour;
    bool xpBorderStyle;
    bool urlEncode;
    QString charSet;
    bool addCharSet;
    QString dateFormat;
    bool saveOriginalImage;
    TransformScale transformScale;
    bool escapeCloses;
    ResamplingFilter resamplingFilter;
    bool resizeOnlyLarger;
    ImageRatio imageRatio;
    // Pictures above this size are refused unread.
    int maxMegapixels;

    // "MRU", most recent first
    QStringList recentProjects;
    // "ThemeFiles", newest first; the text shown in the theme list goes on top when written
    QStringList themeHistory;
    QString themeListText;

    // Read, never written.
    QList<StartStyleValue> startStyleValues;
    // The file holds the window's size ("Window", "Width" and "Height"); without it the window is
    // fitted to the screen at its first start.
    bool windowSizeStored = false;
    // "With EXIF Background": the photo pages' EXIF box keeps its background and border under a
    // background image. Held for the program's run, neither read nor written.
    bool exifBackground = false;

    // Every value as a program without a settings file starts: its default, or the value a new
    // user's projects start from.
    ProgramSettings();
};

// Reads the main window's sections; a missing file keeps the values of a fresh instance, a key
// missing from a stored file or an unreadable value gives the default.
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
