#pragma once

#include "ui/EnablingRules.h"

#include <QStyle>

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// The main window's commands: one row per action it makes, with the action's object name, caption,
// short-cut, hint, tool-bar icon, the rules it follows and what it does. Code names an action by
// its MainAction, never by its object name; the menus and tool bars list MainActions too.
class QAction;

namespace kelmo {

class MainWindow;
class ProgramSession;
class ProjectLifecycle;

// In the order of the rows.
enum class MainAction {
    NewProject,
    NewProjectWizard,
    OpenProject,
    SaveProject,
    SaveProjectAs,
    CloseProject,
    DeleteProject,
    AddImages,
    DeleteThumbnails,
    CreateThumbnails,
    CreateAll,
    CreatePages,
    CreateStylesheet,
    CreateHtml,
    ResizeImages,
    TransformImages,
    Exit,
    RemoveAllRecent,
    RemoveObsoleteRecent,
    FullScreen,
    RenameThemeFile,
    DeleteThemeFile,
    CopyColour,
    PasteColour,
    CustomColour,
    SaveThemeAs,
    LoadTheme,
    SaveTheme,
    GetAllThemes,
    Ftp,
    ProjectInfo,
    Help,
    NewPathForOriginals,
    PortableMode,
    // Items of the menus beside the named commands.
    UpdateProject,
    SidePanelOnLeft,
    ShowToolBar,
    ToolBarOnTop,
    ToolBarCaptions,
    ShowCodePage,
    HideBottomPanel,
    Preferences,
    CollectAlbums,
    About,
    DeleteProjectItem,
    SaveThemeFileItem,
    SaveThemeAsItem,
    OpenThemeItem,
    // The pop-up menu of a thumbnail.
    OpenInDefaultProgram,
    DeleteFromList,
    OpenInExternalEditor,
    PreviewEffect,
};
inline constexpr std::size_t kMainActionCount = std::size_t(MainAction::PreviewEffect) + 1;

// How a row's handler runs: at once; at once, then the window shows the project again; or off the
// window's thread as a long command.
enum class HandlerRun { Now, ThenRefresh, Long };

struct MainActionRow {
    using Handler = void (*)(MainWindow &window, ProjectLifecycle &life, ProgramSession &session);

    MainAction action;
    const char *objectName;
    const char *caption;
    const char *shortcut = ""; // empty: none
    const char *hint = "";
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase; // SP_CustomBase: none
    bool checkable = false;
    bool captionAsTip = false; // without a hint the tool tip shows the caption as it stands
    WindowRule enabled = nullptr; // null: left as it is
    WindowRule visible = nullptr; // null: left as it is
    HandlerRun run = HandlerRun::Now;
    Handler handler = nullptr; // null: the window adds nothing to what another part serves

    constexpr MainActionRow key(const char *sequence) const { return with(&MainActionRow::shortcut, sequence); }
    constexpr MainActionRow tip(const char *text) const { return with(&MainActionRow::hint, text); }
    constexpr MainActionRow look(QStyle::StandardPixmap pixmap) const { return with(&MainActionRow::icon, pixmap); }
    constexpr MainActionRow toggles() const { return with(&MainActionRow::checkable, true); }
    constexpr MainActionRow enabledWhen(WindowRule rule) const { return with(&MainActionRow::enabled, rule); }
    constexpr MainActionRow visibleWhen(WindowRule rule) const { return with(&MainActionRow::visible, rule); }
    constexpr MainActionRow now(Handler h) const { return with(&MainActionRow::handler, h); }
    constexpr MainActionRow thenRefresh(Handler h) const { return now(h).with(&MainActionRow::run, HandlerRun::ThenRefresh); }
    constexpr MainActionRow runLong(Handler h) const { return now(h).with(&MainActionRow::run, HandlerRun::Long); }

    template <class T, class V> constexpr MainActionRow with(T MainActionRow::*field, V value) const
    {
        MainActionRow row = *this;
        row.*field = value;
        return row;
    }
};

// One of the window's named commands ("Action..."): it follows the idle state and, without a hint,
// shows its caption as its tool tip.
constexpr MainActionRow namedCommand(MainAction action, const char *objectName, const char *caption)
{
    return MainActionRow{action, objectName, caption}.with(&MainActionRow::captionAsTip, true).enabledWhen(rules::idle);
}
// Another item of the window's menus: no rule unless it is given one.
constexpr MainActionRow menuItem(MainAction action, const char *objectName, const char *caption)
{
    return MainActionRow{action, objectName, caption};
}

// The window's actions by MainAction, for the window parts that serve some of them.
using ServedActions = std::array<QAction *, kMainActionCount>;
// An entry of a menu or tool bar: a command, or a separator where there is none.
using MenuItem = std::optional<MainAction>;
inline constexpr MenuItem kSeparator = std::nullopt;

}
