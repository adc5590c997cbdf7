#pragma once

#include "commands/ProjectLifecycle.h"
#include "publish/ExternalPrograms.h"
#include "ui/EnablingRules.h"
#include "ui/MainActions.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kelmo {

class AlbumPreview;
class BottomPanel;
class CodeViews;
class CommandRunner;
class EffectPreviewWindow;
class MainStatusBar;
class ProgramSession;
class SidePanel;
class ThumbnailGrid;
class QtPrompts;
class WelcomePanel;
struct PreferenceChanges;

// The main window: every command of the program as a named action in the menus, pop-up menus and
// tool bars, the side panel with the picture list and the settings tree, the settings pages below,
// the information panel and the status bar. Long commands run off the window's thread while it
// stays responsive; the enabling rules keep a second one from starting. Its first activation
// reopens the last project and the one named on the command line; closing asks about unsaved work
// and hands the layout back to the settings.
//
// The side panel, the bottom panel with the settings pages and the status bar are parts of their
// own; the window holds the commands (MainActions.h), the main pages "Thumbnails", "Preview Album"
// and "Code" of "PageControl100", and the information panel. Commands whose windows live elsewhere
// are announced by signals.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ProgramSession &session, QtPrompts &prompts, const QString &commandLineProject = {});
    ~MainWindow() override;

    // The table of the window's commands, one row per MainAction in its order.
    static std::span<const MainActionRow> actionRows();
    QAction *action(MainAction which) const { return m_actions[std::size_t(which)]; }
    ProjectLifecycle &lifecycle() { return m_lifecycle; }
    bool isRunning() const;

    // Caption and status panels from the project state and the mode.
    void refreshCaption();
    // The enabling rules; also run whenever the window is idle.
    void updateActions();
    void togglePortableMode();
    // Shows a settings page without changing the project's modified state or the theme flag.
    void showSettingsPage(int page);
    int settingsPage() const;
    void nextSettingsPage();
    void previousSettingsPage();
    bool isFullScreenView() const { return m_fullScreen; }
    void setFullScreenView(bool on);

    // Runs a command off the window's thread; false while another one runs.
    bool runLong(std::function<void()> command);
    // Shows the project again after a command changed it: lock, caption, list, settings pages.
    void afterCommand();
    // The embedded preview and the code views of the album as it stands on disk.
    void previewAlbum();
    // The collector page just written, in its code view.
    void showCollectorPage(const QString &path);
    // What an accepted preferences dialog changed, shown again.
    void applyPreferences(const PreferenceChanges &changes);
    // How browsers, editors and the file manager are started; tests put in one that records.
    void setLauncher(std::unique_ptr<ProgramLauncher> launcher) { m_launcher = std::move(launcher); }
    void viewAlbum(const BrowserChoice &browser);
    void openPicture(int index, PictureProgram program);
    void openProjectInfo();
    // Long commands report their progress in this window's status bar again.
    void attachPrompts();
    // The theme chooser's entries, in its order.
    QStringList themeNames() const;

signals:
    // The new-project wizard is asked for, with a dropped picture folder or none.
    void wizardRequested(const QString &pictureFolder);
    void longCommandStarted();
    void longCommandFinished();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static ValueRules valueRules(const ProgramSession &session);
    void createActions();
    void buildPanels();
    QWidget *buildRightPanel();
    void buildMenus();
    void buildToolBars();
    void buildPopupMenus();
    void buildControlRules();
    void connectCommands();
    void connectWorkspace();
    QMenu *addMenu(QMenu *parent, const QString &title, const char *name);
    QMenu *popupMenu(const char *name, std::initializer_list<MenuItem> items);
    void addItems(QWidget *target, std::initializer_list<MenuItem> items);
    void fillRecentMenu(QMenu *menu);
    void openRecentProject(const QString &path);
    void fillBrowserMenu(QMenu *menu);
    QToolButton *dropDownButton(QAction *action, QMenu *menu);
    WindowFacts gatherFacts() const;
    void holdProjectLock();
    bool lockBeforeOpening(const QString &path);
    void openFtpWindow();
    void fillPictureList();

    void applySettings();
    void storeSettings();
    void placeSidePanel(bool left);
    void placeToolBar();
    void setCodePageVisible(bool visible);
    void setBottomPanelShown(bool shown);
    void openHelp();
    void firstActivation();

    ProgramSession &m_session;
    QtPrompts &m_prompts;
    QString m_commandLineProject;
    ValueRules m_rules;
    ProjectLifecycle m_lifecycle;
    CommandRunner *m_runner = nullptr;
    std::array<QAction *, kMainActionCount> m_actions{};
    WindowFacts m_facts;
    std::vector<ControlRule> m_controlRules;

    QToolBar *m_toolBar = nullptr;
    QSplitter *m_sideSplitter = nullptr;
    QSplitter *m_bottomSplitter = nullptr;
    // The bottom splitter while a project is open, the welcome panel while none is.
    QStackedWidget *m_workspace = nullptr;
    WelcomePanel *m_welcome = nullptr;
    SidePanel *m_sidePanel = nullptr;
    QWidget *m_rightPanel = nullptr;
    BottomPanel *m_bottomPanel = nullptr;
    MainStatusBar *m_statusBar = nullptr;
    ThumbnailGrid *m_grid = nullptr;
    QWidget *m_viewBar = nullptr;
    QWidget *m_previewSheet = nullptr;
    AlbumPreview *m_preview = nullptr;
    CodeViews *m_codeViews = nullptr;
    std::unique_ptr<ProgramLauncher> m_launcher;
    EffectPreviewWindow *m_effectPreview = nullptr;
    QTabWidget *m_mainPages = nullptr;
    QLabel *m_infoPanel = nullptr;
    QMenu *m_mainPopup = nullptr;
    QMenu *m_picturePopup = nullptr;

    QString m_shownProject;
    // The stylesheet whose failed read was told; it is not told again while it stays missing.
    QString m_missingStylesheet;
    QString m_lockedProject;
    bool m_fullScreen = false;
    QRect m_normalBounds;
};

}
