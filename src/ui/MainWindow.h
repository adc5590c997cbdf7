#pragma once

#include "commands/ProjectLifecycle.h"
#include "publish/ExternalPrograms.h"
#include "ui/EnablingRules.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelmo {

class AlbumPreview;
class CodeViews;
class ColourMagnifier;
class CommandRunner;
class DescriptionPanel;
class EffectPreviewWindow;
class ProgramSession;
class ThumbnailGrid;
class TransformPage;
class QtPrompts;
class SettingsPages;
struct PreferenceChanges;

// The main window: every command of the program as a named action in the menus, pop-up menus and
// tool bars, the side panel with the picture list and the settings tree, the settings pages below,
// the information panel and the status bar. Long commands run off the window's thread while it
// stays responsive; the enabling rules keep a second one from starting. Its first activation
// reopens the last project and the one named on the command line; closing asks about unsaved work
// and hands the layout back to the settings.
//
// Places that other window parts fill, by object name: the settings pages "PageControlex" (pages
// 0 to 15), the workspace "ScrollBox1", the description panel "PanelDescriptions", the pages
// "Preview Album" and "Code" of "PageControl100", the "Not Framed" and "Framed" pages of
// "PageControl4"; commands whose windows live elsewhere are announced by signals.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ProgramSession &session, QtPrompts &prompts, const QString &commandLineProject = {});
    ~MainWindow() override;

    QAction *action(const QString &name) const { return m_actions.value(name); }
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

signals:
    // The new-project wizard is asked for, with a dropped picture folder or none.
    void wizardRequested(const QString &pictureFolder);
    void longCommandStarted();
    void longCommandFinished();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static ValueRules valueRules(const ProgramSession &session);
    void buildPanels();
    void buildStatusBar();
    void buildMenus();
    void buildToolBars();
    void buildPopupMenus();
    void connectCommands();
    void connectWorkspace();
    QMenu *addMenu(QMenu *parent, const QString &title, const char *name);
    QAction *addItem(QMenu *menu, const QString &text, const char *name, std::function<void()> handler = {});
    void addActions(QWidget *target, const QStringList &names);
    void fillRecentMenu(QMenu *menu);
    void fillBrowserMenu(QMenu *menu);
    QToolButton *dropDownButton(QAction *action, QMenu *menu);
    WindowFacts gatherFacts() const;
    void holdProjectLock();
    bool lockBeforeOpening(const QString &path);
    void openFtpWindow();
    void fillPictureList();
    void showPageFromTree(QTreeWidgetItem *item);
    void markSelectedNode(QTreeWidgetItem *item);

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
    QHash<QString, QAction *> m_actions;
    WindowFacts m_facts;

    QToolBar *m_toolBar = nullptr;
    QToolBar *m_sideToolBar = nullptr;
    QSplitter *m_sideSplitter = nullptr;
    QSplitter *m_listSplitter = nullptr;
    QSplitter *m_bottomSplitter = nullptr;
    QWidget *m_leftPanel = nullptr;
    QWidget *m_rightPanel = nullptr;
    QWidget *m_bottomPanel = nullptr;
    QListWidget *m_pictureList = nullptr;
    ThumbnailGrid *m_grid = nullptr;
    DescriptionPanel *m_descriptions = nullptr;
    TransformPage *m_transformPage = nullptr;
    AlbumPreview *m_preview = nullptr;
    ColourMagnifier *m_magnifier = nullptr;
    CodeViews *m_codeViews = nullptr;
    std::unique_ptr<ProgramLauncher> m_launcher;
    EffectPreviewWindow *m_effectPreview = nullptr;
    QTabWidget *m_sidePages = nullptr;
    QTabWidget *m_mainPages = nullptr;
    SettingsPages *m_settingsPages = nullptr;
    QLabel *m_pageLabel = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_infoPanel = nullptr;
    QLabel *m_statePanel = nullptr;
    QLabel *m_modifiedPanel = nullptr;
    QLabel *m_modePanel = nullptr;
    QLabel *m_summaryPanel = nullptr;
    QProgressBar *m_progress = nullptr;
    QMenu *m_mainPopup = nullptr;
    QAction *m_updateProject = nullptr;
    QAction *m_sideLeft = nullptr;
    QAction *m_showToolBar = nullptr;
    QAction *m_toolBarOnTop = nullptr;
    QAction *m_toolBarCaptions = nullptr;
    QAction *m_showCode = nullptr;
    QAction *m_hideBottom = nullptr;

    QString m_shownProject;
    // The stylesheet whose failed read was told; it is not told again while it stays missing.
    QString m_missingStylesheet;
    QString m_lockedProject;
    bool m_fullScreen = false;
    QRect m_normalBounds;
};

}
