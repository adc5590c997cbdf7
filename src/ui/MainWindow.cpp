#include "ui/MainWindow.h"
#include "ui/CollectorWizard.h"
#include "ui/NewProjectWizard.h"
#include "ui/PreferencesDialog.h"

#include "commands/WindowCommands.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "core/WindowModels.h"
#include "publish/PreviewPages.h"
#include "ui/AlbumPreview.h"
#include "ui/CodeViews.h"
#include "ui/ColourMagnifier.h"
#include "ui/CommandRunner.h"
#include "ui/DescriptionPanel.h"
#include "ui/EffectPreviewWindow.h"
#include "ui/FtpWindow.h"
#include "ui/MainActions.h"
#include "ui/ProjectInfoWindow.h"
#include "ui/QtPrompts.h"
#include "ui/SettingsPages.h"
#include "ui/SettingsTree.h"
#include "ui/ThumbnailGrid.h"
#include "ui/TransformPage.h"
#include "ui/UiColors.h"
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
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// How often the enabling rules run while the window is idle.
constexpr int kIdleRulesMs = 250;
constexpr int kTransformPage = 14;
// The window asks for a project's lock once; a run that holds it is not waited for.
constexpr std::chrono::milliseconds kNoWait{0};
// A settings page's groups stand in columns of at most 380 pixels, under the page buttons.
constexpr int kBottomPanelHeight = 460;
// Narrower, the settings tree's names and the side tool bar are cut off.
constexpr int kMinimumSidePanel = 220;

QLabel *addPanel(QStatusBar *bar, const char *name, int minimumWidth, int stretch = 0)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(minimumWidth);
    bar->addWidget(label, stretch);
    return label;
}

QWidget *namedWidget(const char *name, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// One picture shows the project state in the first status panel.
QPixmap stateIcon(const QStyle *style, StateIcon icon)
{
    const QStyle::StandardPixmap pixmap = icon == StateIcon::Modified ? QStyle::SP_DialogSaveButton
        : icon == StateIcon::Saved                                    ? QStyle::SP_DialogApplyButton
                                                                      : QStyle::SP_DirClosedIcon;
    return style->standardIcon(pixmap).pixmap(16, 16);
}

bool chosenImage(const QString &path)
{
    const QString text = TrimText(path);
    return !text.isEmpty() && text != QLatin1String(kNone);
}

// Icons for the tool bar's commands; the rest go by caption.
struct ActionIcon {
    const char *action;
    QStyle::StandardPixmap icon;
};
constexpr ActionIcon kActionIcons[] = {
    {"ActionNewProjectWizard", QStyle::SP_FileDialogNewFolder},
    {"ActionNewProject", QStyle::SP_FileIcon},
    {"ActionOpenProject", QStyle::SP_DialogOpenButton},
    {"ActionSaveProject", QStyle::SP_DialogSaveButton},
    {"ActionSaveprojectAs", QStyle::SP_DriveFDIcon},
    {"ActionCloseProject", QStyle::SP_DialogCloseButton},
    {"ActionAddImages", QStyle::SP_FileDialogContentsView},
    {"ActionCreateThumbnails", QStyle::SP_FileDialogListView},
    {"ActionResizeImages", QStyle::SP_FileDialogDetailedView},
    {"ActionCreatePages", QStyle::SP_FileDialogInfoView},
    {"ActionCreateAll", QStyle::SP_MediaPlay},
    {"ActionExitprogram", QStyle::SP_TitleBarCloseButton},
    {"ActionDeleteProject", QStyle::SP_TrashIcon},
    {"ActionHelp", QStyle::SP_DialogHelpButton},
    {"ActionProjectInfo", QStyle::SP_MessageBoxInformation},
    {"ActionFullScreen", QStyle::SP_TitleBarMaxButton},
    {"ActionSaveThemeFile", QStyle::SP_DialogSaveButton},
    {"ActionDeleteThumbnails", QStyle::SP_DialogDiscardButton},
};

// The desktop's "open" for files and folders; programs start without a shell.
class DesktopLauncher : public ProgramLauncher {
public:
    bool openWithDefault(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

}

ValueRules MainWindow::valueRules(const ProgramSession &session)
{
    ValueRules rules;
    rules.dataFolder = session.folders().dataFolder;
    rules.navigationSetCount = NavigationSetCount(rules.dataFolder);
    QSet<QString> families;
    for (const QString &family : QFontDatabase::families())
        families.insert(family.toUpper());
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
    session.project().style.applyStartValues(session.settings().startStyleValues, m_rules);
    setObjectName(QStringLiteral("MainForm"));
    setAcceptDrops(true);
    m_actions = CreateMainActions(this);
    for (const ActionIcon &row : kActionIcons)
        m_actions.value(QLatin1String(row.action))->setIcon(style()->standardIcon(row.icon));

    buildPanels();
    buildStatusBar();
    buildPopupMenus();
    buildMenus();
    buildToolBars();
    connectCommands();
    m_prompts.attach(this, m_progress, m_summaryPanel);

    applySettings();
    refreshCaption();
    updateActions();

    auto *idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &MainWindow::updateActions);
    idle->start(kIdleRulesMs);
    // Without a window manager a window is never activated; the start-up must finish anyway.
    QTimer::singleShot(0, this, [this] {
        if (m_session.isStarting())
            firstActivation();
    });
}

MainWindow::~MainWindow() = default;

bool MainWindow::isRunning() const
{
    return m_runner->isRunning();
}

// ---- building -------------------------------------------------------------------------------

void MainWindow::buildPanels()
{
    m_sideSplitter = new QSplitter(Qt::Horizontal, this);
    m_sideSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_sideSplitter->setChildrenCollapsible(false);

    m_leftPanel = namedWidget("LeftPanel");
    m_leftPanel->setMinimumWidth(kMinimumSidePanel);
    auto *leftLayout = new QVBoxLayout(m_leftPanel);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    leftLayout->setSpacing(2);
    m_sideToolBar = new QToolBar(m_leftPanel);
    m_sideToolBar->setObjectName(QStringLiteral("ToolBar2"));
    m_sideToolBar->setIconSize(QSize(16, 16));
    leftLayout->addWidget(m_sideToolBar);

    m_listSplitter = new QSplitter(Qt::Vertical, m_leftPanel);
    m_listSplitter->setObjectName(QStringLiteral("Splitter2"));
    m_listSplitter->setChildrenCollapsible(false);
    QWidget *upper = namedWidget("PanelList");
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    m_pictureList = new QListWidget(upper);
    m_pictureList->setObjectName(QStringLiteral("ListBox"));
    m_pictureList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    upperLayout->addWidget(m_pictureList, 1);
    QWidget *descriptions = namedWidget("PanelDescriptions", upper);
    m_descriptions = new DescriptionPanel(m_session, m_lifecycle, descriptions);
    (new QVBoxLayout(descriptions))->addWidget(m_descriptions);
    descriptions->layout()->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(descriptions, 2);
    m_listSplitter->addWidget(upper);

    m_sidePages = new QTabWidget(m_leftPanel);
    m_sidePages->setObjectName(QStringLiteral("PageControl4"));
    QWidget *textPage = namedWidget("TabSheetText");
    auto *textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(textPage);
    m_tree->setObjectName(QStringLiteral("TV"));
    FillSettingsTree(m_tree);
    textLayout->addWidget(m_tree);
    m_sidePages->addTab(textPage, QStringLiteral("Text"));
    m_sidePages->addTab(namedWidget("TabSheetNotFramed"), QStringLiteral("Not Framed"));
    m_sidePages->addTab(namedWidget("TabSheetFramed"), QStringLiteral("Framed"));
    m_listSplitter->addWidget(m_sidePages);
    leftLayout->addWidget(m_listSplitter, 1);

    m_rightPanel = namedWidget("RightPanel");
    auto *rightLayout = new QVBoxLayout(m_rightPanel);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    rightLayout->setSpacing(2);
    m_infoPanel = new QLabel(m_rightPanel);
    m_infoPanel->setObjectName(QStringLiteral("Panel4"));
    m_infoPanel->setFrameShape(QFrame::StyledPanel);
    rightLayout->addWidget(m_infoPanel);

    auto *bottomSplitter = m_bottomSplitter = new QSplitter(Qt::Vertical, m_rightPanel);
    bottomSplitter->setObjectName(QStringLiteral("Splitter3"));
    bottomSplitter->setChildrenCollapsible(false);
    m_mainPages = new QTabWidget(bottomSplitter);
    m_mainPages->setObjectName(QStringLiteral("PageControl100"));
    QWidget *thumbnails = namedWidget("TabSheetThumbnails");
    auto *thumbnailsLayout = new QVBoxLayout(thumbnails);
    thumbnailsLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new ThumbnailGrid(m_session, m_lifecycle, m_pictureList, thumbnails);
    auto *gridLabels = new QHBoxLayout;
    gridLabels->addWidget(m_grid->selectionLabel());
    gridLabels->addWidget(m_grid->infoLabel(), 1);
    thumbnailsLayout->addLayout(gridLabels);
    auto *viewBar = new WorkspaceViewBar(m_session, m_lifecycle, m_grid, thumbnails);
    connect(viewBar, &WorkspaceViewBar::stepped, m_descriptions, &DescriptionPanel::focusShortDescription);
    thumbnailsLayout->addWidget(viewBar);
    thumbnailsLayout->addWidget(m_grid, 1);
    m_mainPages->addTab(thumbnails, QStringLiteral("Thumbnails"));
    QWidget *previewSheet = namedWidget("TabSheetPreview");
    m_mainPages->addTab(previewSheet, QStringLiteral("Preview Album"));
    // The web view starts only when the preview is first looked at: it is heavy, and most work
    // never needs it.
    connect(m_mainPages, &QTabWidget::currentChanged, this, [this, previewSheet] {
        if (m_mainPages->currentWidget() != previewSheet)
            return;
        if (!m_preview) {
            m_preview = new AlbumPreview(m_session, previewSheet);
            (new QVBoxLayout(previewSheet))->addWidget(m_preview);
            connect(m_preview, &AlbumPreview::albumRequested, this, &MainWindow::previewAlbum);
        }
        previewAlbum();
    });
    QWidget *codeSheet = namedWidget("TabSheetCode");
    m_codeViews = new CodeViews(m_session.prompts(), codeSheet);
    (new QVBoxLayout(codeSheet))->addWidget(m_codeViews);
    codeSheet->layout()->setContentsMargins(0, 0, 0, 0);
    m_mainPages->addTab(codeSheet, QStringLiteral("Code"));
    bottomSplitter->addWidget(m_mainPages);

    m_bottomPanel = namedWidget("Panel2");
    auto *bottomLayout = new QVBoxLayout(m_bottomPanel);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(2);
    auto *pager = new QHBoxLayout;
    auto *previous = new QPushButton(QStringLiteral("Previous Page"), m_bottomPanel);
    previous->setObjectName(QStringLiteral("BtnPreviousPage"));
    auto *next = new QPushButton(QStringLiteral("Next Page"), m_bottomPanel);
    next->setObjectName(QStringLiteral("BtnNextPage"));
    m_pageLabel = new QLabel(QStringLiteral("1"), m_bottomPanel);
    m_pageLabel->setObjectName(QStringLiteral("LabelPageNumber"));
    m_pageLabel->setToolTip(QStringLiteral("Click for next page"));
    m_pageLabel->setCursor(Qt::PointingHandCursor);
    m_pageLabel->setFrameShape(QFrame::StyledPanel);
    m_pageLabel->setMinimumWidth(32);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    QFont pageFont = m_pageLabel->font();
    pageFont.setBold(true);
    m_pageLabel->setFont(pageFont);
    m_pageLabel->installEventFilter(this);
    pager->addWidget(previous);
    pager->addWidget(next);
    pager->addStretch(1);
    m_magnifier = new ColourMagnifier(m_session.settings().magnifierSize, m_session.settings().magnifierZoom, m_bottomPanel);
    pager->addWidget(m_magnifier);
    pager->addWidget(m_pageLabel);
    bottomLayout->addLayout(pager);
    m_settingsPages = new SettingsPages(m_session, m_lifecycle, m_bottomPanel, m_actions);
    m_settingsPages->setPageWork([this](std::function<void()> work) { runLong(std::move(work)); });
    m_transformPage = new TransformPage(m_session, m_lifecycle);
    // The transform page has no settings rows: it goes under the page's number.
    QWidget *transformSheet = qobject_cast<QScrollArea *>(m_settingsPages->page(kTransformPage))->widget();
    qobject_cast<QVBoxLayout *>(transformSheet->layout())->insertWidget(1, m_transformPage, 1);
    m_effectPreview = new EffectPreviewWindow(m_session, this);
    bottomLayout->addWidget(m_settingsPages, 1);
    // The page's own number goes on to the next page too; the window's label follows.
    connect(m_settingsPages->findChild<QStackedWidget *>(QStringLiteral("PageControlex")), &QStackedWidget::currentChanged,
            m_pageLabel, [this](int page) { m_pageLabel->setText(QString::number(page + 1)); });
    // However the transform page is reached it starts empty, so that no transform acts on a picture
    // shown there earlier; Transform Images then loads the current picture.
    connect(m_settingsPages->findChild<QStackedWidget *>(QStringLiteral("PageControlex")), &QStackedWidget::currentChanged,
            m_transformPage, [this](int page) {
                if (page == kTransformPage)
                    m_transformPage->clear();
            });
    connect(m_settingsPages, &SettingsPages::valueChanged, this, &MainWindow::refreshCaption);
    connect(m_settingsPages, &SettingsPages::projectMarked, this, &MainWindow::refreshCaption);
    bottomSplitter->addWidget(m_bottomPanel);
    bottomSplitter->setStretchFactor(0, 3);
    bottomSplitter->setStretchFactor(1, 2);
    rightLayout->addWidget(bottomSplitter, 1);

    connect(previous, &QPushButton::clicked, this, &MainWindow::previousSettingsPage);
    connect(next, &QPushButton::clicked, this, &MainWindow::nextSettingsPage);
    connect(m_tree, &QTreeWidget::itemClicked, this, &MainWindow::showPageFromTree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MainWindow::markSelectedNode);

    m_sideSplitter->addWidget(m_leftPanel);
    m_sideSplitter->addWidget(m_rightPanel);
    m_sideSplitter->setStretchFactor(1, 1);
    setCentralWidget(m_sideSplitter);
}

void MainWindow::buildStatusBar()
{
    m_statePanel = addPanel(statusBar(), "StatusPanel1", 24);
    m_modifiedPanel = addPanel(statusBar(), "StatusPanel2", 70);
    m_modePanel = addPanel(statusBar(), "StatusPanel3", 110);
    m_summaryPanel = addPanel(statusBar(), "StatusPanel4", 200, 1);
    m_progress = new QProgressBar(statusBar());
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setMinimumWidth(460);
    m_progress->setMaximumWidth(560);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
}

QMenu *MainWindow::addMenu(QMenu *parent, const QString &title, const char *name)
{
    QMenu *menu = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction *MainWindow::addItem(QMenu *menu, const QString &text, const char *name, std::function<void()> handler)
{
    QAction *item = menu->addAction(text);
    item->setParent(this);
    item->setObjectName(QLatin1String(name));
    if (handler)
        connect(item, &QAction::triggered, this, std::move(handler));
    return item;
}

void MainWindow::addActions(QWidget *target, const QStringList &names)
{
    for (const QString &name : names) {
        if (name == QLatin1String("-")) {
            if (auto *menu = qobject_cast<QMenu *>(target))
                menu->addSeparator();
            else if (auto *bar = qobject_cast<QToolBar *>(target))
                bar->addSeparator();
        } else {
            target->addAction(m_actions.value(name));
        }
    }
}

void MainWindow::buildMenus()
{
    QMenu *file = addMenu(nullptr, QStringLiteral("&File"), "File1");
    QMenu *newMenu = addMenu(file, QStringLiteral("New"), "New1");
    addActions(newMenu, {QStringLiteral("ActionNewProject"), QStringLiteral("ActionNewProjectWizard")});
    addActions(file, {QStringLiteral("ActionOpenProject")});
    QMenu *recent = addMenu(file, QStringLiteral("Recent Files"), "RecentFiles1");
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    addActions(file,
               {QStringLiteral("ActionSaveProject"), QStringLiteral("ActionSaveprojectAs"), QStringLiteral("ActionCloseProject"),
                QStringLiteral("ActionDeleteProject"), QStringLiteral("-"), QStringLiteral("ActionDSPSaveThemeAs"),
                QStringLiteral("ActionDSPLoadTheme"), QStringLiteral("-"), QStringLiteral("ActionAddImages"),
                QStringLiteral("ActionDeleteThumbnails"), QStringLiteral("-"), QStringLiteral("ActionExitprogram")});

    QMenu *edit = addMenu(nullptr, QStringLiteral("&Edit"), "Edit1");
    edit->addAction(m_updateProject);
    addActions(edit, {QStringLiteral("ActionGetAllThemes"), QStringLiteral("ActionNewPathImages")});

    QMenu *actionMenu = addMenu(nullptr, QStringLiteral("&Action"), "Action1");
    addActions(actionMenu,
               {QStringLiteral("ActionResizeImages"), QStringLiteral("ActionTransformImages"), QStringLiteral("-"),
                QStringLiteral("ActionCreateThumbnails"), QStringLiteral("-"), QStringLiteral("ActionCreateCSS"),
                QStringLiteral("ActionCreateHTML"), QStringLiteral("ActionCreatePages"), QStringLiteral("ActionCreateAll")});

    QMenu *view = addMenu(nullptr, QStringLiteral("&View"), "View1");
    m_sideLeft = addItem(view, QStringLiteral("Side Panel on the Left"), "SidePanelontheLeft1",
                         [this] { placeSidePanel(m_session.settings().sidePanelPlace != SidePanelPlace::Left); });
    m_showToolBar = addItem(view, QStringLiteral("Show Toolbar"), "showtoolbar1", [this] {
        m_session.settings().toolBarVisible = m_showToolBar->isChecked();
        placeToolBar();
    });
    m_toolBarOnTop = addItem(view, QStringLiteral("Toolbar On Top"), "ToolbarOnTop1", [this] {
        m_session.settings().toolBarOnTop = m_toolBarOnTop->isChecked();
        placeToolBar();
    });
    m_toolBarCaptions = addItem(view, QStringLiteral("Show Toolbar Captions"), "ShowToolbarCaptions1", [this] {
        m_session.settings().toolBarCaptions = m_toolBarCaptions->isChecked();
        placeToolBar();
    });
    m_showCode =
        addItem(view, QStringLiteral("Show TAB Code"), "ShowTABCode1", [this] { setCodePageVisible(m_showCode->isChecked()); });
    addActions(view, {QStringLiteral("ActionFullScreen")});
    m_hideBottom = addItem(view, QStringLiteral("Hide bottom Panel"), "HidebottomPanel1",
                           [this] { setBottomPanelShown(!m_hideBottom->isChecked()); });
    for (QAction *item : {m_sideLeft, m_showToolBar, m_toolBarOnTop, m_toolBarCaptions, m_showCode, m_hideBottom})
        item->setCheckable(true);

    QMenu *tools = addMenu(nullptr, QStringLiteral("&Tools"), "Tools1");
    addActions(tools, {QStringLiteral("ActionFTP")});
    addItem(tools, QStringLiteral("Preferences ..."), "Preferences1", [this] {
        PreferencesDialog preferences(m_session, m_prompts, this);
        if (preferences.exec() == QDialog::Accepted)
            applyPreferences(preferences.changes());
        refreshCaption();
    });
    addItem(tools, QStringLiteral("Collect other Albums ..."), "CollectotherAlbums1", [this] {
        CollectorWizard collector(m_session, m_prompts, *m_launcher, this);
        connect(&collector, &CollectorWizard::collectorPageWritten, this, &MainWindow::showCollectorPage);
        connect(&collector, &CollectorWizard::collectorPageOpened, this, &MainWindow::showCollectorPage);
        collector.exec();
    });
    addActions(tools, {QStringLiteral("ActionSetPortable")});

    QMenu *help = addMenu(nullptr, QStringLiteral("&Help"), "Help1");
    addActions(help, {QStringLiteral("ActionHelp"), QStringLiteral("ActionProjectInfo")});
    addItem(help, QStringLiteral("About ..."), "About1", [this] {
        QMessageBox::about(this, QStringLiteral("About Kelmo"),
                           QStringLiteral("<h3>%1 %2</h3><p>by %3</p>")
                               .arg(QLatin1String(kProgramName), QLatin1String(kVersion), QLatin1String(kMakerName)));
    });
}

QToolButton *MainWindow::dropDownButton(QAction *action, QMenu *menu)
{
    auto *button = new QToolButton(m_toolBar);
    button->setDefaultAction(action);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setObjectName(QStringLiteral("Btn") + action->objectName().mid(6));
    connect(m_toolBar, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle);
    m_toolBar->addWidget(button);
    return button;
}

void MainWindow::buildToolBars()
{
    m_toolBar = new QToolBar(QStringLiteral("Tool bar"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(20, 20));

    auto *wizardMenu = new QMenu(this);
    wizardMenu->setObjectName(QStringLiteral("PopupMenuWizard"));
    addActions(wizardMenu, {QStringLiteral("ActionNewProject"), QStringLiteral("ActionNewProjectWizard")});
    dropDownButton(m_actions.value(QStringLiteral("ActionNewProjectWizard")), wizardMenu);
    auto *recentMenu = new QMenu(this);
    recentMenu->setObjectName(QStringLiteral("PopupMenuRecent"));
    connect(recentMenu, &QMenu::aboutToShow, this, [this, recentMenu] { fillRecentMenu(recentMenu); });
    dropDownButton(m_actions.value(QStringLiteral("ActionOpenProject")), recentMenu);
    addActions(m_toolBar,
               {QStringLiteral("ActionSaveProject"), QStringLiteral("ActionSaveprojectAs"), QStringLiteral("ActionCloseProject"),
                QStringLiteral("-"), QStringLiteral("ActionAddImages"), QStringLiteral("-")});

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
    connect(viewAlbum, &QToolButton::clicked, this, [this] { this->viewAlbum(AlbumBrowser(m_session.settings())); });
    connect(m_toolBar, &QToolBar::toolButtonStyleChanged, viewAlbum, &QToolButton::setToolButtonStyle);
    m_toolBar->addWidget(viewAlbum);
    addActions(m_toolBar,
               {QStringLiteral("-"), QStringLiteral("ActionCreateThumbnails"), QStringLiteral("ActionResizeImages"),
                QStringLiteral("ActionCreatePages")});

    auto *createMenu = new QMenu(this);
    createMenu->setObjectName(QStringLiteral("PopupMenuCreate"));
    addActions(createMenu,
               {QStringLiteral("ActionCreateCSS"), QStringLiteral("ActionCreateHTML"), QStringLiteral("ActionCreatePages"),
                QStringLiteral("ActionCreateAll"), QStringLiteral("-"), QStringLiteral("ActionResizeImages"),
                QStringLiteral("ActionTransformImages")});
    dropDownButton(m_actions.value(QStringLiteral("ActionCreateAll")), createMenu);
    addActions(m_toolBar,
               {QStringLiteral("-"), QStringLiteral("ActionExitprogram"), QStringLiteral("ActionDeleteProject"),
                QStringLiteral("-"), QStringLiteral("ActionHelp"), QStringLiteral("ActionProjectInfo"),
                QStringLiteral("ActionFullScreen"), QStringLiteral("-")});

    // The settings pages' theme chooser stands here, with its commands.
    m_toolBar->addWidget(m_settingsPages->themeChooser());
    addActions(m_toolBar, {QStringLiteral("ActionSaveThemeFile"), QStringLiteral("-")});
    placeToolBar();

    addActions(m_sideToolBar, {QStringLiteral("ActionDeleteThumbnails")});
    auto *sort = new QToolButton(m_sideToolBar);
    sort->setObjectName(QStringLiteral("BtnSort"));
    sort->setToolTip(QStringLiteral("sort"));
    sort->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    auto *sortMenu = new QMenu(sort);
    sortMenu->setObjectName(QStringLiteral("MenuSort"));
    addItem(sortMenu, QStringLiteral("Sort by Name"), "SortbyName1");
    addItem(sortMenu, QStringLiteral("Sort by Date"), "SortbyDate1");
    addItem(sortMenu, QStringLiteral("Sort by Size"), "SortbySize1");
    sort->setMenu(sortMenu);
    sort->setPopupMode(QToolButton::MenuButtonPopup);
    m_sideToolBar->addWidget(sort);
    m_sideToolBar->addSeparator();
    m_sideToolBar->addSeparator();
    for (const auto &[name, hint, icon] : {std::tuple{"BtnLBUp", "move selected item up", QStyle::SP_ArrowUp},
                                           std::tuple{"BtnLBDown", "move selected item down", QStyle::SP_ArrowDown}}) {
        auto *button = new QToolButton(m_sideToolBar);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QLatin1String(hint));
        button->setIcon(style()->standardIcon(icon));
        m_sideToolBar->addWidget(button);
    }
}

void MainWindow::buildPopupMenus()
{
    m_updateProject = new QAction(QStringLiteral("Update Current Project"), this);
    m_updateProject->setObjectName(QStringLiteral("UpdateCurrentProject1"));

    m_mainPopup = new QMenu(this);
    m_mainPopup->setObjectName(QStringLiteral("PopupMenuMain"));
    addActions(m_mainPopup,
               {QStringLiteral("ActionNewProjectWizard"), QStringLiteral("ActionNewProject"), QStringLiteral("ActionOpenProject"),
                QStringLiteral("ActionSaveProject"), QStringLiteral("ActionSaveprojectAs"),
                QStringLiteral("ActionCloseProject")});
    QAction *deleteProject = addItem(m_mainPopup, QStringLiteral("Delete Project"), "DeleteProject1");
    connect(deleteProject, &QAction::triggered, m_actions.value(QStringLiteral("ActionDeleteProject")), &QAction::trigger);
    m_mainPopup->addSeparator();
    QAction *saveThemeFile = addItem(m_mainPopup, QStringLiteral("Save Theme File"), "SaveThemeFile1");
    connect(saveThemeFile, &QAction::triggered, m_actions.value(QStringLiteral("ActionDSPSaveThemeAs")), &QAction::trigger);
    m_mainPopup->addSeparator();
    addItem(m_mainPopup, QStringLiteral("Save Theme as ..."), "SaveThemeas1",
            [this] { m_actions.value(QStringLiteral("ActionDSPSaveThemeAs"))->trigger(); });
    addItem(m_mainPopup, QStringLiteral("Open Theme ..."), "OpenTheme1",
            [this] { m_actions.value(QStringLiteral("ActionDSPLoadTheme"))->trigger(); });
    m_mainPopup->addSeparator();
    addActions(m_mainPopup,
               {QStringLiteral("ActionAddImages"), QStringLiteral("ActionDeleteThumbnails"), QStringLiteral("-"),
                QStringLiteral("ActionCreateThumbnails"), QStringLiteral("ActionCreatePages"), QStringLiteral("ActionCreateAll"),
                QStringLiteral("-"), QStringLiteral("ActionFullScreen"), QStringLiteral("-")});
    m_mainPopup->addAction(m_updateProject);
    for (QWidget *panel : {static_cast<QWidget *>(m_infoPanel), m_rightPanel, m_leftPanel}) {
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panel, &QWidget::customContextMenuRequested, this,
                [this, panel](const QPoint &at) { m_mainPopup->popup(panel->mapToGlobal(at)); });
    }

    auto *picture = new QMenu(this);
    picture->setObjectName(QStringLiteral("PopupMenuImage"));
    addItem(picture, QStringLiteral("Open In Default Editor / Viewer"), "OpenInDefaultEditor1");
    addItem(picture, QStringLiteral("Delete From List"), "DeleteFromList1");
    QAction *external = addItem(picture, QString(), "OpenInExternalEditor1");
    addItem(picture, QStringLiteral("Preview Effect"), "PreviewEffect1");
    // The preferences may have chosen another editor since the menu was last shown.
    const auto caption = [this, external] {
        external->setText(QStringLiteral("Open In External Editor / Viewer [") +
                          NameWithoutExtension(StoredFile(m_session.settings().externalEditor)) + u']');
    };
    caption();
    connect(picture, &QMenu::aboutToShow, this, caption);
}

void MainWindow::fillBrowserMenu(QMenu *menu)
{
    menu->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    bool listStarted = false;
    for (const BrowserChoice &browser : BrowserMenu(m_session.settings().externalBrowser, m_session.folders().settingsFile)) {
        if (browser.listed && !std::exchange(listStarted, true))
            menu->addSeparator();
        menu->addAction(icon, browser.caption, this, [this, browser] { viewAlbum(browser); });
    }
}

void MainWindow::fillRecentMenu(QMenu *menu)
{
    menu->clear();
    for (const RecentMenuItem &item : RecentMenu(m_session.settings().recentProjects)) {
        switch (item.kind) {
        case RecentMenuItem::Kind::Open: menu->addAction(m_actions.value(QStringLiteral("ActionOpenProject"))); break;
        case RecentMenuItem::Kind::Separator: menu->addSeparator(); break;
        case RecentMenuItem::Kind::Entry:
            menu->addAction(item.caption, this, [this, path = item.path] {
                if (lockBeforeOpening(path))
                    runLong([this, path] { m_lifecycle.openRecent(path); });
                else
                    afterCommand();
            });
            break;
        case RecentMenuItem::Kind::RemoveAll: menu->addAction(m_actions.value(QStringLiteral("ActionRemoveAllItems"))); break;
        case RecentMenuItem::Kind::RemoveObsolete:
            menu->addAction(m_actions.value(QStringLiteral("ActionRemoveObsolete")));
            break;
        }
    }
}

// ---- commands -------------------------------------------------------------------------------

void MainWindow::connectCommands()
{
    ProjectLifecycle &life = m_lifecycle;
    ProgramSession &session = m_session;
    const auto longCommand = [this](std::function<void()> command) { return [this, command] { runLong(command); }; };
    const auto quickCommand = [this](std::function<void()> command) {
        return [this, command] {
            command();
            afterCommand();
        };
    };
    const std::pair<const char *, std::function<void()>> handlers[] = {
        {"ActionNewProject", longCommand([&life] { life.newProject(); })},
        {"ActionNewProjectWizard", [this] { emit wizardRequested(QString()); }},
        {"ActionOpenProject", longCommand([&life] { life.openProject(); })},
        {"ActionSaveProject", quickCommand([&life] { life.save(); })},
        {"ActionSaveprojectAs", quickCommand([&life] { life.saveAs(); })},
        {"ActionCloseProject", quickCommand([&life] { life.close(); })},
        {"ActionDeleteProject", quickCommand([&life] { life.deleteProject(); })},
        {"ActionAddImages", longCommand([&life, &session] { AddImagesWithDialog(life, session); })},
        {"ActionCreateThumbnails", longCommand([&life] { life.imageCommands().createThumbnails(); })},
        {"ActionResizeImages", longCommand([&life] { life.imageCommands().resizeImages(); })},
        {"ActionCreateCSS", longCommand([&life, &session] { RunSiteCommand(life, session, SiteCommand::Stylesheet); })},
        {"ActionCreateHTML", longCommand([&life, &session] { RunSiteCommand(life, session, SiteCommand::Html); })},
        {"ActionCreatePages", longCommand([&life, &session] { RunSiteCommand(life, session, SiteCommand::Pages); })},
        {"ActionCreateAll", longCommand([&life, &session] { RunSiteCommand(life, session, SiteCommand::All); })},
        {"ActionTransformImages",
         [this] {
             showSettingsPage(kTransformPage);
             m_transformPage->showPicture(m_grid->currentPicture());
         }},
        {"ActionExitprogram", [this] { close(); }},
        {"ActionRemoveAllItems", quickCommand([&life] { life.removeAllRecent(); })},
        {"ActionRemoveObsolete", quickCommand([&life] { life.removeObsoleteRecent(); })},
        {"ActionFullScreen", [this] { setFullScreenView(!m_fullScreen); }},
        {"ActionFTP", [this] { openFtpWindow(); }},
        {"ActionHelp", [this] { openHelp(); }},
        {"ActionProjectInfo", [this] { openProjectInfo(); }},
        {"ActionNewPathImages", quickCommand([&life] { life.setNewPathForOriginalImages(); })},
        {"ActionSetPortable", [this] { togglePortableMode(); }},
    };
    for (const auto &[name, handler] : handlers)
        connect(m_actions.value(QLatin1String(name)), &QAction::triggered, this, handler);
    connect(m_updateProject, &QAction::triggered, this, longCommand([&life] { life.updateCurrentProject(); }));
    // The settings pages serve the theme commands; the caption shows what they marked.
    for (const char *name : {"ActionSaveThemeFile", "ActionDSPSaveThemeAs", "ActionDSPLoadTheme", "ActionRenameThemeFile",
                             "ActionDeleteThemeFile", "ActionGetAllThemes"})
        connect(m_actions.value(QLatin1String(name)), &QAction::triggered, this, &MainWindow::refreshCaption);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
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
    connect(m_runner, &CommandRunner::finished, this, [this] {
        m_grid->setCommandRunning(false);
        afterCommand();
        emit longCommandFinished();
    });
    connectWorkspace();
}

void MainWindow::connectWorkspace()
{
    const auto on = [this](const char *name, std::function<void()> handler) {
        QObject *sender = findChild<QObject *>(QLatin1String(name));
        if (auto *action = qobject_cast<QAction *>(sender))
            connect(action, &QAction::triggered, this, handler);
        else if (auto *button = qobject_cast<QToolButton *>(sender))
            connect(button, &QToolButton::clicked, this, handler);
    };
    on("ActionDeleteThumbnails", [this] { m_grid->deleteSelected(); });
    on("DeleteFromList1", [this] { m_grid->deleteSelected(); });
    on("OpenInDefaultEditor1", [this] { openPicture(m_grid->currentPicture(), PictureProgram::Default); });
    on("OpenInExternalEditor1", [this] { openPicture(m_grid->currentPicture(), PictureProgram::External); });
    connect(m_grid, &ThumbnailGrid::pictureDoubleClicked, this, [this](int index) {
        const DoubleClickAction choice = m_session.settings().doubleClickAction;
        if (choice == DoubleClickAction::DefaultProgram || choice == DoubleClickAction::ExternalProgram)
            openPicture(index, choice == DoubleClickAction::DefaultProgram ? PictureProgram::Default : PictureProgram::External);
    });
    on("PreviewEffect1", [this] {
        const int current = m_grid->currentPicture();
        m_effectPreview->showPreview(current, m_grid->thumbnailRect(current).size());
    });
    on("SortbyName1", [this] { m_grid->sort(SortKey::Name); });
    on("SortbyDate1", [this] { m_grid->sort(SortKey::Date); });
    on("SortbySize1", [this] { m_grid->sort(SortKey::Size); });
    // Each item shows which way its next sort goes.
    QMenu *sortMenu = findChild<QMenu *>(QStringLiteral("MenuSort"));
    connect(sortMenu, &QMenu::aboutToShow, this, [this] {
        constexpr std::pair<const char *, StyleKey> toggles[] = {{"SortbyName1", keys::sortNameAscending},
                                                                 {"SortbyDate1", keys::sortDateAscending},
                                                                 {"SortbySize1", keys::sortSizeAscending}};
        for (const auto &[item, toggle] : toggles) {
            const bool ascending = m_session.project().style.flag(toggle);
            findChild<QAction *>(QLatin1String(item))
                ->setIcon(style()->standardIcon(ascending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
        }
    });
    on("BtnLBUp", [this] { m_grid->moveUp(); });
    on("BtnLBDown", [this] { m_grid->moveDown(); });
    m_grid->setPopupMenu(findChild<QMenu *>(QStringLiteral("PopupMenuImage")));
    auto *deleteKey = new QShortcut(QKeySequence::Delete, m_pictureList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, m_grid, &ThumbnailGrid::deleteSelected);
    connect(m_grid, &ThumbnailGrid::currentPictureChanged, this, [this](int index) {
        m_descriptions->showPicture(index);
        if (settingsPage() == kTransformPage)
            m_transformPage->showPicture(index);
    });
    connect(m_grid, &ThumbnailGrid::picturesChanged, this, [this] {
        refreshCaption();
        updateActions();
    });
    connect(m_transformPage, &TransformPage::originalTransformed, m_grid, &ThumbnailGrid::rebuild);
    connect(m_effectPreview, &EffectPreviewWindow::applyRequested, m_actions.value(QStringLiteral("ActionCreateThumbnails")),
            &QAction::trigger);
    connect(m_effectPreview, &EffectPreviewWindow::effectRestored, this, [this] {
        m_settingsPages->refreshFromProject();
        refreshCaption();
    });
    // A new effect or amount is shown on the current picture at once.
    connect(m_settingsPages, &SettingsPages::valueChanged, this, [this](int row) {
        if (row == StyleKey(keys::thumbnailEffect).index || row == StyleKey(keys::thumbnailEffectAmount).index)
            findChild<QAction *>(QStringLiteral("PreviewEffect1"))->trigger();
    });
}

bool MainWindow::runLong(std::function<void()> command)
{
    return m_runner->start(std::move(command));
}

void MainWindow::afterCommand()
{
    m_progress->hide();
    // A project just opened shows its totals, as its load would; a closed one leaves its views.
    const QString shown = m_session.projectState().path();
    if (shown != m_shownProject) {
        m_shownProject = shown;
        m_codeViews->clearProject();
        m_missingStylesheet.clear();
        if (m_session.projectState().isOpen())
            m_lifecycle.imageCommands().updateStatusTotals();
        else
            m_summaryPanel->clear();
    }
    holdProjectLock();
    refreshCaption();
    fillPictureList();
    previewAlbum();
    m_settingsPages->refreshFromProject();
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
            if (std::exchange(m_missingStylesheet, pages.stylesheet) != pages.stylesheet)
                m_session.prompts().error(pages.stylesheet + QStringLiteral("\r\ncannot be read"));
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
    m_codeViews->showOwnFirstPage(project.style.text(keys::ownPageFile), open && project.style.flag(keys::useOwnPage));
}

void MainWindow::applyPreferences(const PreferenceChanges &changes)
{
    const ProgramSettings &settings = m_session.settings();
    ApplyUiColors(this, settings);
    if (changes.dateFormat || changes.thumbnailInfo)
        m_grid->rebuild();
    m_magnifier->setLens(settings.magnifierSize, settings.magnifierZoom);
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
    if (index < 0 || index >= int(project.images.size())) {
        if (program == PictureProgram::External)
            m_session.prompts().error(QStringLiteral("Cannot open image"));
        return;
    }
    const QString path = project.images[std::size_t(index)].originalPath;
    if (!QFileInfo(path).isFile()) {
        m_session.prompts().inform(QStringLiteral("Image: \r\n") + path + QStringLiteral("\r\ndoes not exist"));
        return;
    }
    OpenPicture(path, program, m_session.settings().externalEditor, m_session.prompts(), *m_launcher);
}

void MainWindow::openProjectInfo()
{
    if (!m_session.projectState().isOpen() || isRunning())
        return;
    ProjectInfoWindow info(m_session, *m_launcher, m_lifecycle.imageCommands().updateStatusTotals(), this);
    info.exec();
}

void MainWindow::holdProjectLock()
{
    AlbumProject &project = m_session.project();
    if (!project.state.isOpen()) {
        m_lifecycle.unlockProject();
        m_lockedProject.clear();
        return;
    }
    const QString path = QFileInfo(project.state.path()).absoluteFilePath();
    // Unsaved work is never let go; such a project is locked once it is saved.
    if (path == m_lockedProject || (project.state.isModified() && !project.autoSaveHeld))
        return;
    m_lockedProject = path;
    // Another run holds the file (the lock has named it): the project just opened is let go.
    if (!m_lifecycle.lockProject(path, kNoWait))
        project.clear();
}

bool MainWindow::lockBeforeOpening(const QString &path)
{
    if (m_lifecycle.lockProject(QFileInfo(path).absoluteFilePath(), kNoWait))
        return true;
    // The refusal let go of the open project's lock too: it is asked for again.
    m_lockedProject.clear();
    return false;
}

void MainWindow::openFtpWindow()
{
    const AlbumProject &project = m_session.project();
    FtpWindow ftp(m_session.folders().settingsFile, project.state.path(), project.style.text(keys::albumFolder),
                  m_session.settings().recentProjects, m_prompts, this);
    ftp.exec();
}

void MainWindow::fillPictureList()
{
    m_grid->rebuild();
    m_descriptions->showPicture(m_grid->currentPicture());
}

void MainWindow::openHelp()
{
    const QString help = m_session.folders().programFolder + QStringLiteral("Kelmo.chm");
    if (QFileInfo(help).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
    else
        m_session.prompts().warn(help + QStringLiteral("\r\ndoes not exist"));
}

void MainWindow::togglePortableMode()
{
    m_session.togglePortableMode();
    refreshCaption();
}

// ---- state ----------------------------------------------------------------------------------

void MainWindow::refreshCaption()
{
    const ProjectState &project = m_session.projectState();
    setWindowTitle(project.caption());
    m_statePanel->setPixmap(stateIcon(style(), StateIconOf(project)));
    m_modifiedPanel->setText(ModifiedPanelText(project));
    m_modePanel->setText(m_session.modeText());
    QAction *portable = m_actions.value(QStringLiteral("ActionSetPortable"));
    portable->setText(m_session.portableActionCaption());
    portable->setChecked(m_session.folders().portable);
}

WindowFacts MainWindow::gatherFacts() const
{
    // The project belongs to the running command until it ends.
    if (isRunning()) {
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
    const bool wasBusy = m_facts.busy;
    m_facts = gatherFacts();
    ApplyEnablingRules(this, m_facts);
    // The menu bar's items follow their menus.
    for (QAction *entry : menuBar()->actions())
        entry->setEnabled(!m_facts.busy);
    if (m_facts.busy)
        return;
    if (wasBusy)
        refreshCaption();
    const AlbumProject &project = m_session.project();
    m_codeViews->setSaveShown(project.state.isOpen() && project.style.flag(keys::useOwnPage));
    m_infoPanel->setText(project.images.empty() ? QStringLiteral("no thumbnails in project")
                                                : QString::number(project.images.size()) + QStringLiteral(" thumbs in project ") +
                                 NameWithoutExtension(FileNameOf(project.state.path())));
}

// ---- settings pages -------------------------------------------------------------------------

int MainWindow::settingsPage() const
{
    return m_settingsPages->currentPage();
}

void MainWindow::showSettingsPage(int page)
{
    m_settingsPages->showPage(page);
    refreshCaption();
}

void MainWindow::nextSettingsPage()
{
    showSettingsPage((settingsPage() + 1) % kSettingsPageCount);
}

void MainWindow::previousSettingsPage()
{
    showSettingsPage((settingsPage() + kSettingsPageCount - 1) % kSettingsPageCount);
}

void MainWindow::showPageFromTree(QTreeWidgetItem *item)
{
    if (item)
        showSettingsPage(SettingsPageOf(item));
}

void MainWindow::markSelectedNode(QTreeWidgetItem *item)
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QFont font = (*it)->font(0);
        font.setBold(*it == item);
        (*it)->setFont(0, font);
    }
    // Keys move the current node; its page follows.
    showPageFromTree(item);
}

// ---- view -----------------------------------------------------------------------------------

void MainWindow::placeSidePanel(bool left)
{
    m_session.settings().sidePanelPlace = left ? SidePanelPlace::Left : SidePanelPlace::Right;
    const QList<int> sizes = m_sideSplitter->sizes();
    m_sideSplitter->insertWidget(left ? 0 : 1, m_leftPanel);
    if (sizes.size() == 2)
        m_sideSplitter->setSizes({sizes[1], sizes[0]});
    m_sideLeft->setChecked(left);
}

void MainWindow::placeToolBar()
{
    const ProgramSettings &settings = m_session.settings();
    removeToolBar(m_toolBar);
    addToolBar(settings.toolBarOnTop ? Qt::TopToolBarArea : Qt::BottomToolBarArea, m_toolBar);
    m_toolBar->setVisible(settings.toolBarVisible);
    m_toolBar->setToolButtonStyle(settings.toolBarCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    m_toolBar->setIconSize(settings.toolBarCaptions ? QSize(20, 20) : QSize(17, 17));
    m_showToolBar->setChecked(settings.toolBarVisible);
    m_toolBarOnTop->setChecked(settings.toolBarOnTop);
    m_toolBarCaptions->setChecked(settings.toolBarCaptions);
    m_toolBarOnTop->setVisible(settings.toolBarVisible);
    m_toolBarCaptions->setVisible(settings.toolBarVisible);
}

void MainWindow::setCodePageVisible(bool visible)
{
    m_session.settings().codePageVisible = visible;
    m_mainPages->setTabVisible(2, visible);
    m_showCode->setChecked(visible);
}

void MainWindow::setBottomPanelShown(bool shown)
{
    m_session.settings().bottomPanelVisible = shown;
    m_hideBottom->setChecked(!shown);
    m_bottomPanel->setVisible(shown && !m_fullScreen);
}

void MainWindow::setFullScreenView(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    if (on) {
        m_normalBounds = geometry();
        if (const QScreen *screen = this->screen())
            setGeometry(screen->availableGeometry());
    } else {
        setGeometry(m_normalBounds);
    }
    m_bottomPanel->setVisible(m_session.settings().bottomPanelVisible && !on);
    m_actions.value(QStringLiteral("ActionFullScreen"))->setChecked(on);
}

// ---- settings -------------------------------------------------------------------------------

void MainWindow::applySettings()
{
    const ProgramSettings &settings = m_session.settings();
    if (settings.windowState == WindowShowState::Normal) {
        resize(settings.windowWidth, settings.windowHeight);
        move(settings.windowLeft, settings.windowTop);
    } else if (settings.windowState == WindowShowState::Minimized) {
        setWindowState(Qt::WindowMinimized);
    } else if (settings.windowState == WindowShowState::Maximized) {
        setWindowState(Qt::WindowMaximized);
    }
    const int side = std::max(settings.sidePanelWidth, kMinimumSidePanel);
    m_sideSplitter->setSizes({side, std::max(settings.windowWidth - side, 100)});
    placeSidePanel(settings.sidePanelPlace == SidePanelPlace::Left);
    m_listSplitter->setSizes(
        {std::max(settings.listPanelHeight, 40), std::max(settings.windowHeight - settings.listPanelHeight, 100)});
    setCodePageVisible(settings.codePageVisible);
    setBottomPanelShown(settings.bottomPanelVisible);
    const auto validPage = [](int page, int count) { return page >= 0 && page < count ? page : 0; };
    m_mainPages->setCurrentIndex(validPage(settings.mainTab, m_mainPages->count()));
    m_sidePages->setCurrentIndex(validPage(settings.sideTab, m_sidePages->count()));
}

void MainWindow::storeSettings()
{
    ProgramSettings &settings = m_session.settings();
    settings.windowState = isMaximized() ? WindowShowState::Maximized
        : isMinimized()                  ? WindowShowState::Minimized
                                         : WindowShowState::Normal;
    if (settings.windowState == WindowShowState::Normal) {
        settings.windowWidth = width();
        settings.windowHeight = height();
        settings.windowTop = y();
        settings.windowLeft = x();
    }
    settings.sidePanelWidth = m_leftPanel->width();
    settings.listPanelHeight = m_listSplitter->sizes().value(0, settings.listPanelHeight);
    settings.mainTab = m_mainPages->currentIndex();
    settings.sideTab = m_sidePages->currentIndex();
}

// ---- events ---------------------------------------------------------------------------------

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        ApplyUiColors(this, m_session.settings());
        if (m_session.isStarting())
            firstActivation();
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageLabel && event->type() == QEvent::MouseButtonRelease) {
        nextSettingsPage();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::firstActivation()
{
    ApplyUiColors(this, m_session.settings());
    // By its size hint the tallest settings page would leave the workspace a strip.
    const int shared = m_bottomSplitter->sizes().value(0) + m_bottomSplitter->sizes().value(1);
    const int bottom = std::min(kBottomPanelHeight, shared * 2 / 3);
    m_bottomSplitter->setSizes({shared - bottom, bottom});
    showSettingsPage(0);
    const ProgramSettings &settings = m_session.settings();
    if (!settings.openLastProject || !settings.lastProject || !QFileInfo(*settings.lastProject).isFile() ||
        lockBeforeOpening(*settings.lastProject))
        m_lifecycle.reopenAtStart();
    m_session.startupDone();
    const QFileInfo named(m_commandLineProject);
    if (!m_commandLineProject.isEmpty() &&
        (!named.isFile() || named.suffix().toLower() != QLatin1String("dps") || lockBeforeOpening(m_commandLineProject)))
        m_lifecycle.openCommandLine(m_commandLineProject);
    afterCommand();
    m_pictureList->setFocus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A running command owns the project; the window waits for it.
    if (isRunning()) {
        event->ignore();
        return;
    }
    setFullScreenView(false);
    if (!m_lifecycle.queryClose()) {
        afterCommand();
        event->ignore();
        return;
    }
    storeSettings();
    m_lifecycle.unlockProject();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isRunning() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    // The drop's questions come once the drop itself has been released.
    QTimer::singleShot(0, this, [this, paths] {
        auto result = std::make_shared<DropResult>(DropResult::Ignored);
        const bool started = runLong([this, paths, result] { *result = m_lifecycle.drop(paths); });
        if (!started)
            return;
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
