/*
 * Builds and drives the main window. The constructor first makes one QAction per action row. It
 * then lays out the side panel, the workspace pages and the bottom settings panel, builds the
 * menus and tool bar, and collects the control rules that enable or show widgets from WindowFacts.
 * Each row's handler is connected according to its run kind, and long handlers go through the
 * CommandRunner, whose finish leads to afterCommand; that call lines up the views, the project
 * lock and the welcome page with the session's project. A 250 ms timer gathers the facts again and
 * applies the rules; while a command runs, the last facts are kept with busy set, so the project
 * is not read. Start-up ends on the first activation or on a zero-delay timer, and it opens the
 * last project or the command-line project only after taking its lock.
 */
#include "ui/MainWindow.h"
#include "ui/NewProjectWizard.h"
#include "ui/PreferencesDialog.h"

#include "commands/AlbumCommands.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "core/WindowModels.h"
#include "publish/PreviewPages.h"
#include "ui/AlbumPreview.h"
#include "ui/BottomPanel.h"
#include "ui/CodeViews.h"
#include "ui/ColourMagnifier.h"
#include "ui/CommandRunner.h"
#include "ui/DescriptionPanel.h"
#include "ui/EffectPreviewWindow.h"
#include "ui/FtpWindow.h"
#include "ui/MainStatusBar.h"
#include "ui/NamedWidget.h"
#include "ui/ProjectInfoWindow.h"
#include "ui/QtPrompts.h"
#include "ui/SettingsPages.h"
#include "ui/SidePanel.h"
#include "ui/ThumbnailGrid.h"
#include "ui/TransformPage.h"
#include "ui/UiColors.h"
#include "ui/WelcomePanel.h"
#include "ui/WindowPlacement.h"
#include "ui/WorkspaceViewBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// How often the enabling rules run while the window is idle.
constexpr int kIdleRulesMs = 250;
// The window asks for a project's lock once; a run that holds it is not waited for.
constexpr std::chrono::milliseconds kNoWait{0};
// A settings page's groups stand in columns of at most 380 pixels, under the page buttons; the
// pages scroll where the window gives them less.
constexpr int kBottomPanelHeight = 460;

// True for a path that is not blank after trimming and is not the kNone text; gatherFacts uses it
// for the three background-image facts.
bool chosenImage(const QString &path)
{
    const QString text = TrimText(path);
    return !text.isEmpty() && text != QLatin1String(kNone);
}

// The desktop's "open" for files and folders; programs start without a shell.
class DesktopLauncher : public ProgramLauncher {
public:
    // Returns what QDesktopServices::openUrl reports for the path turned into a local file URL.
    bool openWithDefault(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

}

// Gathers the data folder, its navigation set count and a font check for the project's value
// rules.
ValueRules MainWindow::valueRules(const ProgramSession &session)
{
    ValueRules rules;
    rules.dataFolder = session.folders().dataFolder;
    rules.navigationSetCount = NavigationSetCount(rules.dataFolder);
    QSet<QString> families;
    // Family names are stored upper-cased, so the check ignores case: a query for "arial" finds an
    // installed "Arial".
    for (const QString &family : QFontDatabase::families())
        families.insert(family.toUpper());
    // The lambda captures its own copy of the set, so fonts installed later are not seen.
    rules.isFontInstalled = [families](const QString &family) { return families.contains(family.toUpper()); };
    return rules;
}

MainWindow::MainWindow(ProgramSession &session, QtPrompts &prompts, const QString &commandLineProject)
    : m_session(session)
    , m_prompts(prompts)
    , m_commandLineProject(commandLineProject)
    , m_rules(valueRules(session))
    , m_lifecycle(session, m_rules)
    , m_runner(new CommandRunner(session.prompts(), this))
    , m_launcher(std::make_unique<DesktopLauncher>())
{
    // The start values go into the project style before any panel is built, so the panels read
    // them from the start.
    session.project().style.applyStartValues(session.settings().startStyleValues, m_rules);
    setObjectName(QStringLiteral("MainForm"));
    setAcceptDrops(true);
    // Must come first: buildPanels, the menus, the tool bar and the rules all look actions up by
    // MainAction.
    createActions();

    buildPanels();
    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
    // Comes after buildPanels because the main pop-up is attached to the info, right and side
    // panels.
    buildPopupMenus();
    buildMenus();
    buildToolBars();
    // Runs after the tool bar and panels exist, since the rule list points at them.
    buildControlRules();
    connectCommands();
    attachPrompts();

    applySettings();
    refreshCaption();
    updateActions();

    auto *idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &MainWindow::updateActions);
    idle->start(kIdleRulesMs);
    // Without a window manager a window is never activated; the start-up must finish anyway.
    QTimer::singleShot(0, this, [this] {
        // firstActivation ends by calling startupDone, so this check keeps it from running a
        // second time when an activation came first.
        if (m_session.isStarting())
            firstActivation();
    });
}

MainWindow::~MainWindow() = default;

bool MainWindow::isRunning() const
{
    return m_runner->isRunning();
}

void MainWindow::attachPrompts()
{
    // Hands the prompts the window as parent, the status bar's progress bar and its summary label,
    // where long commands report.
    m_prompts.attach(this, m_statusBar->progress(), m_statusBar->summary());
}

QStringList MainWindow::themeNames() const
{
    // Names come from the settings pages' theme chooser, in its item order.
    const QComboBox *themes = m_bottomPanel->settingsPages()->themeChooser();
    QStringList names;
    for (int i = 0; i < themes->count(); ++i)
        names << themes->itemText(i);
    return names;
}

// ---- building -------------------------------------------------------------------------------

void MainWindow::createActions()
{
    // Each row's QAction is stored at its MainAction's index, where action() reads it later.
    for (const MainActionRow &row : actionRows()) {
        auto *action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(QLatin1String(row.objectName));
        // An empty shortcut text gives an empty key sequence, so no shortcut.
        action->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
        // The tool tip is the hint when there is one, else the caption when captionAsTip is set;
        // otherwise none is set here.
        if (*row.hint || row.captionAsTip)
            action->setToolTip(QString::fromUtf8(*row.hint ? row.hint : row.caption));
        action->setStatusTip(QString::fromUtf8(row.hint));
        action->setCheckable(row.checkable);
        // SP_CustomBase marks a row without an icon.
        if (row.icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(row.icon));
        m_actions[std::size_t(row.action)] = action;
    }
}

void MainWindow::buildPanels()
{
    m_sideSplitter = new QSplitter(Qt::Horizontal, this);
    m_sideSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_sideSplitter->setChildrenCollapsible(false);
    m_sidePanel = new SidePanel(m_session, m_lifecycle, action(MainAction::DeleteThumbnails));
    // The right panel is built after the side panel, because its thumbnail grid takes the side
    // panel's picture list.
    m_rightPanel = buildRightPanel();
    m_sideSplitter->addWidget(m_sidePanel);
    m_sideSplitter->addWidget(m_rightPanel);
    // Only the right panel grows when the window is widened.
    m_sideSplitter->setStretchFactor(1, 1);
    setCentralWidget(m_sideSplitter);
}

QWidget *MainWindow::buildRightPanel()
{
    QWidget *right = NamedWidget("RightPanel");
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    rightLayout->setSpacing(2);
    m_infoPanel = new QLabel(right);
    m_infoPanel->setObjectName(QStringLiteral("Panel4"));
    m_infoPanel->setFrameShape(QFrame::StyledPanel);
    rightLayout->addWidget(m_infoPanel);

    // Pages go on top and the bottom settings panel below them; firstActivation later sets the
    // split.
    auto *bottomSplitter = m_bottomSplitter = new QSplitter(Qt::Vertical, right);
    bottomSplitter->setObjectName(QStringLiteral("Splitter3"));
    bottomSplitter->setChildrenCollapsible(false);
    m_mainPages = new QTabWidget(bottomSplitter);
    m_mainPages->setObjectName(QStringLiteral("PageControl100"));
    QWidget *thumbnails = NamedWidget("TabSheetThumbnails");
    auto *thumbnailsLayout = new QVBoxLayout(thumbnails);
    thumbnailsLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new ThumbnailGrid(m_session, m_lifecycle, m_sidePanel->pictureList(), thumbnails);
    auto *gridLabels = new QHBoxLayout;
    gridLabels->addWidget(m_grid->selectionLabel());
    gridLabels->addWidget(m_grid->infoLabel(), 1);
    thumbnailsLayout->addLayout(gridLabels);
    auto *viewBar = new WorkspaceViewBar(m_session, m_lifecycle, m_grid, thumbnails);
    connect(viewBar, &WorkspaceViewBar::stepped, m_sidePanel->descriptions(), &DescriptionPanel::focusShortDescription);
    m_viewBar = viewBar;
    thumbnailsLayout->addWidget(viewBar);
    thumbnailsLayout->addWidget(m_grid, 1);
    m_mainPages->addTab(thumbnails, QStringLiteral("Thumbnails"));
    QWidget *previewSheet = m_previewSheet = NamedWidget("TabSheetPreview");
    m_mainPages->addTab(previewSheet, QStringLiteral("Preview Album"));
    // The web view starts only when the preview is first looked at: it is heavy, and most work
    // never needs it.
    connect(m_mainPages, &QTabWidget::currentChanged, this, [this, previewSheet] {
        // Fires on every tab change, and the lambda acts only for the preview sheet.
        if (m_mainPages->currentWidget() != previewSheet)
            return;
        // The preview is created once. Its refresh button joins the rules here because it does not
        // exist when buildControlRules runs.
        if (!m_preview) {
            m_preview = new AlbumPreview(m_session, previewSheet);
            (new QVBoxLayout(previewSheet))->addWidget(m_preview);
            connect(m_preview, &AlbumPreview::albumRequested, this, &MainWindow::previewAlbum);
            m_controlRules.push_back({m_preview->refreshButton(), RuleTarget::Enabled, rules::idle});
        }
        // Returns at once while a command runs; see previewAlbum.
        previewAlbum();
    });
    QWidget *codeSheet = NamedWidget("TabSheetCode");
    m_codeViews = new CodeViews(m_session.prompts(), codeSheet);
    (new QVBoxLayout(codeSheet))->addWidget(m_codeViews);
    codeSheet->layout()->setContentsMargins(0, 0, 0, 0);
    m_mainPages->addTab(codeSheet, QStringLiteral("Code"));
    bottomSplitter->addWidget(m_mainPages);

    // The bottom panel gets every action in an array indexed by MainAction, and it serves those it
    // shows.
    ServedActions served{};
    for (const MainActionRow &row : actionRows())
        served[std::size_t(row.action)] = action(row.action);
    m_bottomPanel = new BottomPanel(m_session, m_lifecycle, served);
    // Work started from the settings pages runs as a long command, like the menu commands.
    m_bottomPanel->settingsPages()->setPageWork([this](std::function<void()> work) { runLong(std::move(work)); });
    m_effectPreview = new EffectPreviewWindow(m_session, this);
    connect(m_bottomPanel, &BottomPanel::nextPageRequested, this, &MainWindow::nextSettingsPage);
    connect(m_bottomPanel, &BottomPanel::previousPageRequested, this, &MainWindow::previousSettingsPage);
    // Edits and marks on the settings pages refresh the caption, whose modified text follows the
    // project.
    connect(m_bottomPanel->settingsPages(), &SettingsPages::valueChanged, this, &MainWindow::refreshCaption);
    connect(m_bottomPanel->settingsPages(), &SettingsPages::projectMarked, this, &MainWindow::refreshCaption);
    bottomSplitter->addWidget(m_bottomPanel);
    // The pages get three parts of the height and the bottom panel two.
    bottomSplitter->setStretchFactor(0, 3);
    bottomSplitter->setStretchFactor(1, 2);
    m_workspace = new QStackedWidget(right);
    m_workspace->setObjectName(QStringLiteral("Workspace"));
    m_welcome = new WelcomePanel(action(MainAction::NewProjectWizard), action(MainAction::OpenProject));
    connect(m_welcome, &WelcomePanel::recentChosen, this, &MainWindow::openRecentProject);
    // The welcome panel and the project workspace are the stack's two pages; afterCommand picks
    // between them.
    m_workspace->addWidget(m_welcome);
    m_workspace->addWidget(bottomSplitter);
    rightLayout->addWidget(m_workspace, 1);
    connect(m_sidePanel, &SidePanel::settingsPageChosen, this, &MainWindow::showSettingsPage);
    return right;
}

QMenu *MainWindow::addMenu(QMenu *parent, const QString &title, const char *name)
{
    // A null parent puts the menu on the menu bar; otherwise it becomes a submenu.
    QMenu *menu = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu *MainWindow::popupMenu(const char *name, std::initializer_list<MenuItem> items)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    addItems(menu, items);
    return menu;
}

void MainWindow::addItems(QWidget *target, std::initializer_list<MenuItem> items)
{
    // A null entry becomes a separator; a target that is neither a menu nor a tool bar gets no
    // separator.
    for (const MenuItem &item : items) {
        if (item)
            target->addAction(action(*item));
        else if (auto *menu = qobject_cast<QMenu *>(target))
            menu->addSeparator();
        else if (auto *bar = qobject_cast<QToolBar *>(target))
            bar->addSeparator();
    }
}

void MainWindow::buildMenus()
{
    using A = MainAction;
    QMenu *file = addMenu(nullptr, QStringLiteral("&File"), "File1");
    addItems(addMenu(file, QStringLiteral("New"), "New1"), {A::NewProject, A::NewProjectWizard});
    addItems(file, {A::OpenProject});
    QMenu *recent = addMenu(file, QStringLiteral("Recent Files"), "RecentFiles1");
    // The menu is rebuilt each time it opens, so it reflects the current recent list.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    m_controlRules.push_back({recent, RuleTarget::Enabled, rules::idleWithRecentProjects});
    addItems(file,
             {A::SaveProject, A::SaveProjectAs, A::CloseProject, A::DeleteProject, kSeparator, A::SaveThemeAs, A::LoadTheme,
              kSeparator, A::AddImages, A::DeleteThumbnails, kSeparator, A::Exit});
    QMenu *edit = addMenu(nullptr, QStringLiteral("&Edit"), "Edit1");
    addItems(edit, {A::UpdateProject, A::GetAllThemes, A::NewPathForOriginals});
    QMenu *actions = addMenu(nullptr, QStringLiteral("&Action"), "Action1");
    addItems(actions,
             {A::ResizeImages, A::TransformImages, kSeparator, A::CreateThumbnails, kSeparator, A::CreateStylesheet,
              A::CreateHtml, A::CreatePages, A::CreateAll});
    QMenu *view = addMenu(nullptr, QStringLiteral("&View"), "View1");
    addItems(view,
             {A::SidePanelOnLeft, A::ShowToolBar, A::ToolBarOnTop, A::ToolBarCaptions, A::ShowCodePage, A::FullScreen,
              A::HideBottomPanel});
    QMenu *tools = addMenu(nullptr, QStringLiteral("&Tools"), "Tools1");
    addItems(tools, {A::Ftp, A::Preferences, A::CollectAlbums, A::PortableMode});
    QMenu *help = addMenu(nullptr, QStringLiteral("&Help"), "Help1");
    addItems(help, {A::Help, A::ProjectInfo, A::About});
    // Every top menu follows the idle rule, so none opens while a command runs.
    for (QMenu *menu : {file, edit, actions, view, tools, help})
        m_controlRules.push_back({menu, RuleTarget::Enabled, rules::idle});
}

QToolButton *MainWindow::dropDownButton(QAction *action, QMenu *menu)
{
    auto *button = new QToolButton(m_toolBar);
    button->setDefaultAction(action);
    button->setMenu(menu);
    // A click triggers the action; the arrow opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The name is "Btn" plus the action's object name from its seventh character: "ActionOpen"
    // gives "BtnOpen".
    button->setObjectName(QStringLiteral("Btn") + action->objectName().mid(6));
    // Widgets added to a tool bar do not follow its caption style on their own, so the button is
    // tied to it.
    connect(m_toolBar, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    m_toolBar->addWidget(button);
    return button;
}

void MainWindow::buildToolBars()
{
    using A = MainAction;
    m_toolBar = new QToolBar(QStringLiteral("Tool bar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(20, 20));

    dropDownButton(action(A::NewProjectWizard), popupMenu("PopupMenuWizard", {A::NewProject, A::NewProjectWizard}));
    // Starts empty and is filled each time it opens.
    auto *recentMenu = popupMenu("PopupMenuRecent", {});
    connect(recentMenu, &QMenu::aboutToShow, this, [this, recentMenu] { fillRecentMenu(recentMenu); });
    dropDownButton(action(A::OpenProject), recentMenu);
    addItems(m_toolBar, {A::SaveProject, A::SaveProjectAs, A::CloseProject, kSeparator, A::AddImages, kSeparator});

    auto *viewAlbum = new QToolButton(m_toolBar);
    viewAlbum->setObjectName(QStringLiteral("BtnViewAlbum"));
    viewAlbum->setText(QStringLiteral("View Album"));
    viewAlbum->setToolTip(QStringLiteral("preview album in default browser"));
    viewAlbum->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    auto *browserMenu = new QMenu(viewAlbum);
    browserMenu->setObjectName(QStringLiteral("PopupMenuBrowser"));
    viewAlbum->setMenu(browserMenu);
    viewAlbum->setPopupMode(QToolButton::MenuButtonPopup);
    connect(browserMenu, &QMenu::aboutToShow, this, [this, browserMenu] { fillBrowserMenu(browserMenu); });
    // A click uses the browser chosen in the settings; the drop-down lists the others.
    connect(viewAlbum, &QToolButton::clicked, this, [this] { this->viewAlbum(AlbumBrowser(m_session.settings())); });
    connect(m_toolBar, &QToolBar::toolButtonStyleChanged, viewAlbum, &QToolButton::setToolButtonStyle);
    m_toolBar->addWidget(viewAlbum);
    addItems(m_toolBar, {kSeparator, A::CreateThumbnails, A::ResizeImages, A::CreatePages});
    dropDownButton(action(A::CreateAll),
                   popupMenu("PopupMenuCreate",
                             {A::CreateStylesheet, A::CreateHtml, A::CreatePages, A::CreateAll, kSeparator, A::ResizeImages,
                              A::TransformImages}));
    addItems(m_toolBar, {kSeparator, A::Exit, A::DeleteProject, kSeparator, A::Help, A::ProjectInfo, A::FullScreen, kSeparator});
    // The settings pages' theme chooser stands here, with its commands.
    m_toolBar->addWidget(m_bottomPanel->settingsPages()->themeChooser());
    addItems(m_toolBar, {A::SaveTheme, kSeparator});
    // placeToolBar puts the bar in its window area and sets its style from the settings.
    placeToolBar();
}

void MainWindow::buildPopupMenus()
{
    using A = MainAction;
    m_mainPopup = popupMenu("PopupMenuMain", {A::NewProjectWizard,  A::NewProject,   A::OpenProject,       A::SaveProject,
                                              A::SaveProjectAs,     A::CloseProject, A::DeleteProjectItem, kSeparator,
                                              A::SaveThemeFileItem, kSeparator,      A::SaveThemeAsItem,   A::OpenThemeItem,
                                              kSeparator,           A::AddImages,    A::DeleteThumbnails,  kSeparator,
                                              A::CreateThumbnails,  A::CreatePages,  A::CreateAll,         kSeparator,
                                              A::FullScreen,        kSeparator,      A::UpdateProject});
    // The main pop-up opens on a right-click over the info panel, the right panel or the side
    // panel, at the click point mapped to screen coordinates.
    for (QWidget *panel : {static_cast<QWidget *>(m_infoPanel), m_rightPanel, static_cast<QWidget *>(m_sidePanel)}) {
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panel, &QWidget::customContextMenuRequested, this,
                [this, panel](const QPoint &at) { m_mainPopup->popup(panel->mapToGlobal(at)); });
    }

    m_picturePopup =
        popupMenu("PopupMenuImage", {A::OpenInDefaultProgram, A::DeleteFromList, A::OpenInExternalEditor, A::PreviewEffect});
    // The preferences may have chosen another editor since the menu was last shown.
    const auto caption = [this] {
        action(MainAction::OpenInExternalEditor)
            ->setText(QStringLiteral("Open In External Editor / Viewer [") +
                      NameWithoutExtension(StoredFile(m_session.settings().externalEditor)) + u']');
    };
    // Run once now so the caption is right before the first show.
    caption();
    connect(m_picturePopup, &QMenu::aboutToShow, this, caption);
}

void MainWindow::buildControlRules()
{
    for (const MainActionRow &row : actionRows()) {
        // Rows with null rules get no entry, so their actions keep whatever state they have.
        if (row.enabled)
            m_controlRules.push_back({action(row.action), RuleTarget::Enabled, row.enabled});
        if (row.visible)
            m_controlRules.push_back({action(row.action), RuleTarget::Visible, row.visible});
    }
    const SettingsPages &pages = *m_bottomPanel->settingsPages();
    const ControlRule controls[] = {
        {m_sidePanel->descriptions()->exifButton(), RuleTarget::Enabled, rules::idleWithProject},
        {m_grid, RuleTarget::Visible, rules::hasPictures},
        {pages.control(keys::indexUseBackgroundImage), RuleTarget::Enabled, rules::indexBackground},
        {pages.control(keys::cellUseBackgroundImage), RuleTarget::Enabled, rules::cellBackground},
        {pages.control(keys::photoUseBackgroundImage), RuleTarget::Enabled, rules::photoBackground},
        {pages.control(keys::exifInsteadOfLongDescription), RuleTarget::Enabled, rules::longDescriptions},
        // The busy state: nothing may start a second run or change the project meanwhile.
        {m_toolBar, RuleTarget::Enabled, rules::idle},
        {m_sidePanel->toolBar(), RuleTarget::Enabled, rules::idle},
        {m_sidePanel, RuleTarget::Enabled, rules::idle},
        {m_grid, RuleTarget::Enabled, rules::idle},
        {m_viewBar, RuleTarget::Enabled, rules::idle},
        {m_effectPreview, RuleTarget::Enabled, rules::idle},
        {pages.control(keys::framedAlbum), RuleTarget::Enabled, rules::idle},
        {pages.themeChooser(), RuleTarget::Enabled, rules::idle},
        {m_bottomPanel, RuleTarget::Enabled, rules::idle},
        {m_welcome, RuleTarget::Enabled, rules::idle},
    };
    // Appended to the entries already pushed by buildMenus and the action rows.
    m_controlRules.insert(m_controlRules.end(), std::begin(controls), std::end(controls));
}

void MainWindow::fillBrowserMenu(QMenu *menu)
{
    menu->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    bool listStarted = false;
    for (const BrowserChoice &browser : BrowserMenu(m_session.settings().externalBrowser, m_session.folders().settingsFile)) {
        // std::exchange turns listStarted on at the first listed browser, so one separator stands
        // before the first listed browser, however many listed ones there are.
        if (browser.listed && !std::exchange(listStarted, true))
            menu->addSeparator();
        // The browser is captured by value, so each entry opens the one it was built from.
        menu->addAction(icon, browser.caption, this, [this, browser] { viewAlbum(browser); });
    }
}

void MainWindow::fillRecentMenu(QMenu *menu)
{
    menu->clear();
    // Entry items capture their own path, so a later click opens that project.
    for (const RecentMenuItem &item : RecentMenu(m_session.settings().recentProjects)) {
        switch (item.kind) {
        case RecentMenuItem::Kind::Open: menu->addAction(action(MainAction::OpenProject)); break;
        case RecentMenuItem::Kind::Separator: menu->addSeparator(); break;
        case RecentMenuItem::Kind::Entry:
            menu->addAction(item.caption, this, [this, path = item.path] { openRecentProject(path); });
            break;
        case RecentMenuItem::Kind::RemoveAll: menu->addAction(action(MainAction::RemoveAllRecent)); break;
        case RecentMenuItem::Kind::RemoveObsolete: menu->addAction(action(MainAction::RemoveObsoleteRecent)); break;
        }
    }
}

void MainWindow::openRecentProject(const QString &path)
{
    // The lock is taken before the long run. When it is refused, afterCommand still runs, and
    // holdProjectLock asks again for the lock of the project that is still open.
    if (lockBeforeOpening(path))
        runLong([this, path] { m_lifecycle.openRecent(path); });
    else
        afterCommand();
}

// ---- commands -------------------------------------------------------------------------------

void MainWindow::connectCommands()
{
    for (const MainActionRow &row : actionRows()) {
        if (!row.handler)
            continue;
        // The row's handler pointer is captured, so the connection does not hold the row.
        const auto run = [this, handler = row.handler] { handler(*this, m_lifecycle, m_session); };
        std::function<void()> handler = run;
        // Long handlers go to the runner, whose finished signal leads to afterCommand; ThenRefresh
        // handlers run here and call afterCommand themselves; Now handlers run alone.
        if (row.run == HandlerRun::Long)
            handler = [this, run] { runLong(run); };
        else if (row.run == HandlerRun::ThenRefresh)
            handler = [this, run] {
                run();
                afterCommand();
            };
        connect(action(row.action), &QAction::triggered, this, handler);
    }

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        // Escape closes the window only when the escapeCloses setting is on.
        if (m_session.settings().escapeCloses)
            close();
    });
    connect(this, &MainWindow::wizardRequested, this,
            [this](const QString &folder) { NewProjectWizard::open(*this, m_session, m_prompts, folder); });
    // The grid keeps the picture it shows now while the command has the project.
    connect(m_runner, &CommandRunner::started, this, [this] {
        m_grid->setCommandRunning(true);
        updateActions();
        emit longCommandStarted();
    });
    // afterCommand runs before longCommandFinished is emitted, so listeners see the refreshed
    // window.
    connect(m_runner, &CommandRunner::finished, this, [this] {
        m_grid->setCommandRunning(false);
        afterCommand();
        emit longCommandFinished();
    });
    connectWorkspace();
}

void MainWindow::connectWorkspace()
{
    connect(m_grid, &ThumbnailGrid::pictureDoubleClicked, this, [this](int index) {
        const DoubleClickAction choice = m_session.settings().doubleClickAction;
        // Any other double-click choice does nothing here.
        if (choice == DoubleClickAction::DefaultProgram || choice == DoubleClickAction::ExternalProgram)
            openPicture(index, choice == DoubleClickAction::DefaultProgram ? PictureProgram::Default : PictureProgram::External);
    });
    connect(m_sidePanel, &SidePanel::sortRequested, m_grid, &ThumbnailGrid::sort);
    connect(m_sidePanel, &SidePanel::moveUpRequested, m_grid, &ThumbnailGrid::moveUp);
    connect(m_sidePanel, &SidePanel::moveDownRequested, m_grid, &ThumbnailGrid::moveDown);
    m_grid->setPopupMenu(m_picturePopup);
    // As a WidgetShortcut, Delete acts only while the picture list has focus.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, m_sidePanel->pictureList(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, m_grid, &ThumbnailGrid::deleteSelected);
    connect(m_grid, &ThumbnailGrid::currentPictureChanged, this, [this](int index) {
        m_sidePanel->descriptions()->showPicture(index);
        // The transform page follows the current picture only while it is the settings page on
        // show.
        if (settingsPage() == BottomPanel::kTransformPage)
            m_bottomPanel->transformPage()->showPicture(index);
    });
    connect(m_grid, &ThumbnailGrid::picturesChanged, this, [this] {
        refreshCaption();
        updateActions();
    });
    connect(m_bottomPanel->transformPage(), &TransformPage::originalTransformed, m_grid, &ThumbnailGrid::rebuild);
    // Apply in the effect preview triggers Create Thumbnails, so it runs through that action's own
    // handler.
    connect(m_effectPreview, &EffectPreviewWindow::applyRequested, action(MainAction::CreateThumbnails), &QAction::trigger);
    connect(m_effectPreview, &EffectPreviewWindow::effectRestored, this, [this] {
        m_bottomPanel->settingsPages()->refreshFromProject();
        refreshCaption();
    });
    // A new effect or amount is shown on the current picture at once.
    connect(m_bottomPanel->settingsPages(), &SettingsPages::valueChanged, this, [this](int row) {
        // Only the effect and its amount trigger a preview; other values do not.
        if (row == StyleKey(keys::thumbnailEffect).index || row == StyleKey(keys::thumbnailEffectAmount).index)
            action(MainAction::PreviewEffect)->trigger();
    });
}

bool MainWindow::runLong(std::function<void()> command)
{
    // Returns whether the runner accepted the command; dropEvent skips its follow-up when it did
    // not.
    return m_runner->start(std::move(command));
}

void MainWindow::afterCommand()
{
    m_statusBar->progress()->hide();
    // A project just opened shows its totals, as its load would; a closed one leaves its views.
    const QString shown = m_session.projectState().path();
    bool openedWithPages = false;
    // Only a change of project path clears the code views and the remembered missing stylesheet;
    // repeated commands on one project keep them.
    if (shown != m_shownProject) {
        m_shownProject = shown;
        m_codeViews->clearProject();
        m_missingStylesheet.clear();
        if (m_session.projectState().isOpen())
            m_lifecycle.imageCommands().updateStatusTotals();
        else
            m_statusBar->summary()->clear();
        // True only when the project just changed to an open one whose index page exists.
        openedWithPages =
            m_session.projectState().isOpen() && QFileInfo(PreviewPages::of(m_session.project().style).index).isFile();
    }
    // Comes before the workspace is chosen: when another run holds the file, the project is
    // cleared here and the welcome page shows instead.
    holdProjectLock();
    // Pictures without a project file yet are work in progress and stay in view.
    const AlbumProject &project = m_session.project();
    if (!project.state.isOpen() && project.images.empty()) {
        m_welcome->showRecent(m_session.settings().recentProjects);
        m_workspace->setCurrentWidget(m_welcome);
    } else {
        m_workspace->setCurrentWidget(m_bottomSplitter);
    }
    refreshCaption();
    fillPictureList();
    // A project that has pages opens on its album; the tab's change shows it.
    if (openedWithPages && m_mainPages->currentWidget() != m_previewSheet)
        m_mainPages->setCurrentWidget(m_previewSheet);
    else
        previewAlbum();
    // The settings pages reload from the project, which the command may have replaced.
    m_bottomPanel->settingsPages()->refreshFromProject();
    updateActions();
}

void MainWindow::previewAlbum()
{
    // The preview's tab and buttons stay live; the project is the command's until it ends.
    if (isRunning())
        return;
    const AlbumProject &project = m_session.project();
    const bool open = project.state.isOpen();
    const PreviewPages pages = PreviewPages::of(project.style);
    // A preview just made is not shown yet; its tab being the current one is what counts.
    const bool preview = m_preview && m_mainPages->currentWidget() == m_preview->parentWidget();
    if (open && QFileInfo(pages.index).isFile()) {
        const std::optional<TextFile> stylesheet = TextFile::read(pages.stylesheet);
        if (!stylesheet) {
            // Remembers the last unreadable path, so its error shows once rather than on every
            // refresh: exchange returns the old value, and an equal one means it was already
            // reported.
            if (std::exchange(m_missingStylesheet, pages.stylesheet) != pages.stylesheet)
                m_session.prompts().error(pages.stylesheet + QStringLiteral("\ncannot be read"));
            // Returns before any page is shown; the code views keep what they had.
            return;
        }
        m_missingStylesheet.clear();
        m_codeViews->showStylesheet(stylesheet->text);
        if (preview)
            m_preview->showAlbum();
        m_codeViews->showPages(HtmlViewLines(pages, project.style.flag(keys::framedAlbum)));
    } else if (preview) {
        m_preview->showEmptyPage();
    }
    // The own first page is passed in every case, but it counts as used only for an open project
    // with useOwnPage set.
    m_codeViews->showOwnFirstPage(project.style.text(keys::ownPageFile), open && project.style.flag(keys::useOwnPage));
}

void MainWindow::applyPreferences(const PreferenceChanges &changes)
{
    const ProgramSettings &settings = m_session.settings();
    ApplyUiColors(this, settings);
    // The grid is rebuilt only when the date format or the thumbnail info changed, since the
    // thumbnails show them.
    if (changes.dateFormat || changes.thumbnailInfo)
        m_grid->rebuild();
    m_bottomPanel->magnifier()->setLens(settings.magnifierSize, settings.magnifierZoom);
}

void MainWindow::showCollectorPage(const QString &path)
{
    m_codeViews->showCollectorPage(path);
}

void MainWindow::viewAlbum(const BrowserChoice &browser)
{
    const StyleSettings &style = m_session.project().style;
    ViewAlbum(style.text(keys::albumFolder), style.text(keys::indexFileName), browser, m_session.prompts(), *m_launcher);
}

void MainWindow::openPicture(int index, PictureProgram program)
{
    const AlbumProject &project = m_session.project();
    // An index out of range, such as -1 when no picture is current, reports an error only for the
    // external program.
    if (index < 0 || index >= int(project.images.size())) {
        if (program == PictureProgram::External)
            m_session.prompts().error(QStringLiteral("Cannot open image"));
        return;
    }
    const QString path = project.images[std::size_t(index)].originalPath;
    if (!QFileInfo(path).isFile()) {
        // A missing original is reported as information, not as an error.
        m_session.prompts().inform(QStringLiteral("Image: \n") + path + QStringLiteral("\ndoes not exist"));
        return;
    }
    OpenPicture(path, program, m_session.settings().externalEditor, m_session.prompts(), *m_launcher);
}

void MainWindow::openProjectInfo()
{
    // Nothing opens without a project or while a command runs; the window is handed the totals
    // that updateStatusTotals returns.
    if (!m_session.projectState().isOpen() || isRunning())
        return;
    ProjectInfoWindow info(m_session, *m_launcher, m_lifecycle.imageCommands().updateStatusTotals(), this);
    info.exec();
}

void MainWindow::holdProjectLock()
{
    AlbumProject &project = m_session.project();
    // A closed project gives up the lock and forgets its path, so the next open asks again.
    if (!project.state.isOpen()) {
        m_lifecycle.unlockProject();
        m_lockedProject.clear();
        return;
    }
    // The absolute path is compared, so two spellings of one file count as the same project.
    const QString path = QFileInfo(project.state.path()).absoluteFilePath();
    // Unsaved work is never let go; such a project is locked once it is saved.
    if (path == m_lockedProject || (project.state.isModified() && !project.autoSaveHeld))
        return;
    // The path is remembered before the attempt, so a refused lock is not asked for again on every
    // command.
    m_lockedProject = path;
    // Another run holds the file (the lock has named it): the project just opened is let go.
    if (!m_lifecycle.lockProject(path, kNoWait))
        project.clear();
}

bool MainWindow::lockBeforeOpening(const QString &path)
{
    // Uses the same zero wait as holdProjectLock, so a file held by another run is refused at
    // once.
    if (m_lifecycle.lockProject(QFileInfo(path).absoluteFilePath(), kNoWait))
        return true;
    // The refusal let go of the open project's lock too: it is asked for again.
    m_lockedProject.clear();
    return false;
}

void MainWindow::openFtpWindow()
{
    const AlbumProject &project = m_session.project();
    // Modal; the window gets the settings file, the project path, its album folder and the recent
    // projects.
    FtpWindow ftp(m_session.folders().settingsFile, project.state.path(), project.style.text(keys::albumFolder),
                  m_session.settings().recentProjects, m_prompts, this);
    ftp.exec();
}

void MainWindow::fillPictureList()
{
    m_grid->rebuild();
    // The descriptions follow the grid's current picture after the rebuild.
    m_sidePanel->descriptions()->showPicture(m_grid->currentPicture());
}

void MainWindow::openHelp()
{
    // The program folder is joined without a separator, so it is expected to end with one.
    const QString help = m_session.folders().programFolder + QStringLiteral("Kelmo.chm");
    if (QFileInfo(help).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
    else
        m_session.prompts().warn(help + QStringLiteral("\ndoes not exist"));
}

void MainWindow::togglePortableMode()
{
    m_session.togglePortableMode();
    // The caption, the mode text and the Portable Mode item's text and check follow the session's
    // new mode.
    refreshCaption();
}

// ---- state ----------------------------------------------------------------------------------

void MainWindow::refreshCaption()
{
    const ProjectState &project = m_session.projectState();
    setWindowTitle(project.caption());
    // The state icon, modified text and mode text come from the project state and the session.
    m_statusBar->showProject(StateIconOf(project), ModifiedPanelText(project), m_session.modeText());
    QAction *portable = action(MainAction::PortableMode);
    portable->setText(m_session.portableActionCaption());
    portable->setChecked(m_session.folders().portable);
}

WindowFacts MainWindow::gatherFacts() const
{
    // The project belongs to the running command until it ends.
    if (isRunning()) {
        // The project is not read during a run: the facts from before it are kept, with busy
        // added.
        WindowFacts facts = m_facts;
        facts.busy = true;
        return facts;
    }
    const AlbumProject &project = m_session.project();
    const StyleSettings &style = project.style;
    WindowFacts facts;
    facts.projectOpen = project.state.isOpen();
    facts.pictures = int(project.images.size());
    facts.previewEffects = m_session.settings().previewEffects;
    // isVisibleTo(this) asks whether the bar is shown within the window, so the answer does not
    // change while the window itself is hidden or minimized.
    facts.toolbarVisible = m_toolBar->isVisibleTo(this);
    facts.recentProjects = m_lifecycle.recentMenuEnabled();
    facts.indexBackground = chosenImage(style.text(keys::indexBackgroundImage));
    facts.cellBackground = chosenImage(style.text(keys::cellBackgroundImage));
    facts.photoBackground = chosenImage(style.text(keys::photoBackgroundImage));
    facts.longDescriptions = style.flag(keys::addLongDescriptions);
    return facts;
}

void MainWindow::updateActions()
{
    // The previous busy flag marks the first idle tick after a run.
    const bool wasBusy = m_facts.busy;
    m_facts = gatherFacts();
    ApplyEnablingRules(m_controlRules, m_facts);
    // The menu bar's items follow their menus.
    for (QAction *entry : menuBar()->actions())
        entry->setEnabled(!m_facts.busy);
    if (m_facts.busy)
        return;
    if (wasBusy)
        refreshCaption();
    const AlbumProject &project = m_session.project();
    m_codeViews->setSaveShown(project.state.isOpen() && project.style.flag(keys::useOwnPage));
    // With 3 pictures the panel reads "3 thumbs in project " followed by the project's file name
    // as NameWithoutExtension gives it.
    m_infoPanel->setText(project.images.empty() ? QStringLiteral("no thumbnails in project")
                                                : QString::number(project.images.size()) + QStringLiteral(" thumbs in project ") +
                                 NameWithoutExtension(FileNameOf(project.state.path())));
}

// ---- settings pages -------------------------------------------------------------------------

int MainWindow::settingsPage() const
{
    return m_bottomPanel->settingsPages()->currentPage();
}

void MainWindow::showSettingsPage(int page)
{
    m_bottomPanel->settingsPages()->showPage(page);
    refreshCaption();
}

void MainWindow::nextSettingsPage()
{
    // Wraps around: from the last page, (last + 1) % kSettingsPageCount gives page 0.
    showSettingsPage((settingsPage() + 1) % kSettingsPageCount);
}

void MainWindow::previousSettingsPage()
{
    // The count is added before subtracting so the value stays non-negative: from page 0 this
    // gives kSettingsPageCount - 1, the last page.
    showSettingsPage((settingsPage() + kSettingsPageCount - 1) % kSettingsPageCount);
}

// ---- view -----------------------------------------------------------------------------------

void MainWindow::placeSidePanel(bool left)
{
    m_session.settings().sidePanelPlace = left ? SidePanelPlace::Left : SidePanelPlace::Right;
    const QList<int> sizes = m_sideSplitter->sizes();
    // insertWidget moves the side panel, which is already in the splitter, to the first or second
    // place.
    m_sideSplitter->insertWidget(left ? 0 : 1, m_sidePanel);
    if (sizes.size() == 2)
        m_sideSplitter->setSizes({sizes[1], sizes[0]});
    action(MainAction::SidePanelOnLeft)->setChecked(left);
}

void MainWindow::placeToolBar()
{
    const ProgramSettings &settings = m_session.settings();
    // Removed first so that addToolBar can put it in the other area.
    removeToolBar(m_toolBar);
    addToolBar(settings.toolBarOnTop ? Qt::TopToolBarArea : Qt::BottomToolBarArea, m_toolBar);
    m_toolBar->setVisible(settings.toolBarVisible);
    m_toolBar->setToolButtonStyle(settings.toolBarCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Icons are 20 pixels with captions and 17 without.
    m_toolBar->setIconSize(settings.toolBarCaptions ? QSize(20, 20) : QSize(17, 17));
    action(MainAction::ShowToolBar)->setChecked(settings.toolBarVisible);
    action(MainAction::ToolBarOnTop)->setChecked(settings.toolBarOnTop);
    action(MainAction::ToolBarCaptions)->setChecked(settings.toolBarCaptions);
    // The placement and caption items show only while the bar is shown.
    action(MainAction::ToolBarOnTop)->setVisible(settings.toolBarVisible);
    action(MainAction::ToolBarCaptions)->setVisible(settings.toolBarVisible);
}

void MainWindow::setCodePageVisible(bool visible)
{
    m_session.settings().codePageVisible = visible;
    // The Code page is the third tab added, at index 2.
    m_mainPages->setTabVisible(2, visible);
    action(MainAction::ShowCodePage)->setChecked(visible);
}

void MainWindow::setBottomPanelShown(bool shown)
{
    m_session.settings().bottomPanelVisible = shown;
    action(MainAction::HideBottomPanel)->setChecked(!shown);
    // Full screen hides the panel whatever the setting, and the setting is kept for when full
    // screen ends.
    m_bottomPanel->setVisible(shown && !m_fullScreen);
}

void MainWindow::setFullScreenView(bool on)
{
    // Asking for the current state again does nothing, so the stored bounds are not overwritten.
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    if (on) {
        // The normal bounds are kept for when full screen ends; the window then fills the screen's
        // available area instead of entering a true full-screen state.
        m_normalBounds = geometry();
        if (const QScreen *screen = this->screen())
            setGeometry(screen->availableGeometry());
    } else {
        setGeometry(m_normalBounds);
    }
    m_bottomPanel->setVisible(m_session.settings().bottomPanelVisible && !on);
    action(MainAction::FullScreen)->setChecked(on);
}

// ---- settings -------------------------------------------------------------------------------

void MainWindow::applySettings()
{
    const ProgramSettings &settings = m_session.settings();
    // On a first start the geometry comes from the screen's available area and the minimum size
    // hint.
    if (!settings.windowSizeStored) {
        setGeometry(FirstStartGeometry(screen()->availableGeometry(), minimumSizeHint()));
    } else if (settings.windowState == WindowShowState::Normal) {
        resize(settings.windowWidth, settings.windowHeight);
        move(settings.windowLeft, settings.windowTop);
    }
    if (settings.windowState == WindowShowState::Minimized)
        setWindowState(Qt::WindowMinimized);
    else if (settings.windowState == WindowShowState::Maximized)
        setWindowState(Qt::WindowMaximized);
    // The side panel is at least SidePanel::kMinimumWidth wide and the rest at least 100 pixels.
    const int side = std::max(settings.sidePanelWidth, SidePanel::kMinimumWidth);
    m_sideSplitter->setSizes({side, std::max(width() - side, 100)});
    placeSidePanel(settings.sidePanelPlace == SidePanelPlace::Left);
    // The list panel is at least 40 pixels high and the part below it at least 100.
    m_sidePanel->listSplitter()->setSizes(
        {std::max(settings.listPanelHeight, 40), std::max(height() - settings.listPanelHeight, 100)});
    setCodePageVisible(settings.codePageVisible);
    setBottomPanelShown(settings.bottomPanelVisible);
    // An out-of-range stored index falls back to 0: a stored 5 with 3 tabs gives 0.
    const auto validPage = [](int page, int count) { return page >= 0 && page < count ? page : 0; };
    m_mainPages->setCurrentIndex(validPage(settings.mainTab, m_mainPages->count()));
    m_sidePanel->pages()->setCurrentIndex(validPage(settings.sideTab, m_sidePanel->pages()->count()));
}

void MainWindow::storeSettings()
{
    ProgramSettings &settings = m_session.settings();
    settings.windowState = isMaximized() ? WindowShowState::Maximized
        : isMinimized()                  ? WindowShowState::Minimized
                                         : WindowShowState::Normal;
    // Bounds are saved only in the normal state, so a maximized window keeps its last normal
    // bounds for the next start.
    if (settings.windowState == WindowShowState::Normal) {
        settings.windowSizeStored = true;
        settings.windowWidth = width();
        settings.windowHeight = height();
        settings.windowTop = y();
        settings.windowLeft = x();
    }
    settings.sidePanelWidth = m_sidePanel->width();
    // value(0, ...) keeps the stored height when the splitter reports no sizes.
    settings.listPanelHeight = m_sidePanel->listSplitter()->sizes().value(0, settings.listPanelHeight);
    settings.mainTab = m_mainPages->currentIndex();
    settings.sideTab = m_sidePanel->pages()->currentIndex();
}

// ---- events ---------------------------------------------------------------------------------

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The colours are applied again on every activation.
        ApplyUiColors(this, m_session.settings());
        if (m_session.isStarting())
            firstActivation();
    }
    return QMainWindow::event(event);
}

void MainWindow::firstActivation()
{
    ApplyUiColors(this, m_session.settings());
    // By its size hint the tallest settings page would leave the workspace a strip; the workspace
    // and the preview keep at least half.
    const int shared = m_bottomSplitter->sizes().value(0) + m_bottomSplitter->sizes().value(1);
    // Shared 700 pixels gives a bottom of min(460, 350) = 350; shared 1200 gives 460, leaving 740
    // above.
    const int bottom = std::min(kBottomPanelHeight, shared / 2);
    m_bottomSplitter->setSizes({shared - bottom, bottom});
    showSettingsPage(0);
    const ProgramSettings &settings = m_session.settings();
    // reopenAtStart runs unless the last project file exists and its lock is refused; with no last
    // project, or a missing file, it runs anyway.
    if (!settings.openLastProject || !settings.lastProject || !QFileInfo(*settings.lastProject).isFile() ||
        lockBeforeOpening(*settings.lastProject))
        m_lifecycle.reopenAtStart();
    // Marked done here, so a later activation or the zero-delay timer does not run this again.
    m_session.startupDone();
    const QFileInfo named(m_commandLineProject);
    // The command-line project is passed on unless it is an existing .dps file, whatever its
    // suffix's case, whose lock is refused; other names go to openCommandLine without a lock.
    if (!m_commandLineProject.isEmpty() &&
        (!named.isFile() || named.suffix().toLower() != QLatin1String("dps") || lockBeforeOpening(m_commandLineProject)))
        m_lifecycle.openCommandLine(m_commandLineProject);
    // Brings the views, the lock and the workspace page in line with whatever project start-up
    // left open.
    afterCommand();
    m_sidePanel->pictureList()->setFocus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A running command owns the project; the window waits for it.
    if (isRunning()) {
        event->ignore();
        return;
    }
    // Full screen is left first, so storeSettings saves the normal bounds.
    setFullScreenView(false);
    if (!m_lifecycle.queryClose()) {
        // The close was refused, and afterCommand brings the window in line with whatever the
        // lifecycle left.
        afterCommand();
        event->ignore();
        return;
    }
    storeSettings();
    // The lock is let go only once the close is certain.
    m_lifecycle.unlockProject();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Drops are offered only while idle and only for URLs.
    if (!isRunning() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // URLs that are not local files are left out.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    // The drop's questions come once the drop itself has been released.
    QTimer::singleShot(0, this, [this, paths] {
        // The shared result lives on after both the long command and the finish handler that reads
        // it.
        auto result = std::make_shared<DropResult>(DropResult::Ignored);
        const bool started = runLong([this, paths, result] { *result = m_lifecycle.drop(paths); });
        if (!started)
            return;
        // SingleShotConnection runs the check after this run's finish only and then disconnects;
        // Qt calls it after the finish handler connected in connectCommands.
        connect(
            m_runner, &CommandRunner::finished, this,
            [this, paths, result] {
                if (*result == DropResult::StartWizard)
                    emit wizardRequested(paths.front());
            },
            Qt::SingleShotConnection);
    });
}

}
