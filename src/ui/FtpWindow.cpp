/*
 * Runs the FTP dialog: the account form and chooser, the local and remote panes, a transfer
 * progress bar and a log. Network work lives in an FtpSession moved to its own thread; the window
 * only queues calls to it through inSession and reacts to its signals, which arrive queued on the
 * GUI thread. m_book holds the accounts, the shown account and the mode, and applyMode turns these
 * and the connection state into enabled widgets. Publishing takes two steps, checkPublish and then
 * publish, joined by m_publishing. The layout is read on first show and stored on deactivation and
 * close.
 */
#include "ui/FtpWindow.h"

#include "core/AppInfo.h"
#include "core/IniFile.h"
#include "publish/AlbumPublisher.h"
#include "ui/FtpLocalPane.h"
#include "ui/FtpRemotePane.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// kSection holds the window's layout, the last account index and the start directory. kTreeSection
// holds only the remote tree's width and is not erased by storeSettings.
const QString kSection = QStringLiteral("FTP");
const QString kTreeSection = QStringLiteral("TFTP");
// Compared with m_projectFile to tell that no project is open.
const QString kNoProject = QString::fromLatin1(kNone);

// The window's layout keys with their defaults, in the order they are written.
struct LayoutKey {
    const char *key;
    int defaultValue;
};
// Order matters: readLayout passes these to setGeometry as left, top, width and height, and
// storeSettings writes the frame in the same order.
constexpr LayoutKey kGeometryKeys[] = {{"FL", 5}, {"FT", 5}, {"FW", 795}, {"FH", 550}};
// Indexed by column: three for the local list and eight for the remote listing, matching the
// panes' header labels.
constexpr LayoutKey kLocalColumns[] = {{"Col1", 100}, {"Col2", 80}, {"Col3", 70}};
constexpr LayoutKey kRemoteColumns[] = {{"C1", 128}, {"C2", 84}, {"C3", 108}, {"C4", 108},
                                        {"C5", 80},  {"C6", 80}, {"C7", 80},  {"C8", 128}};

// Other codes give an empty string, which the needInfo handler skips.
QString needText(int need)
{
    switch (need) {
    case FtpClient::kNeedServer: return QStringLiteral("Please enter Server");
    case FtpClient::kNeedPassword: return QStringLiteral("Please enter Password");
    case FtpClient::kNeedUserName: return QStringLiteral("Please enter User Name");
    default: return QString();
    }
}

QAction *makeAction(QObject *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    // With no hint, the tooltip falls back to the caption; the status tip stays as given, even
    // when empty.
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    return action;
}

}

FtpWindow::FtpWindow(const QString &settingsFile, const QString &projectFile, const QString &albumFolder,
                     const QStringList &recentProjects, Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , m_settingsFile(settingsFile)
    , m_projectFile(projectFile)
    , m_albumFolder(albumFolder)
    , m_prompts(prompts)
    , m_book(settingsFile, prompts)
{
    setObjectName(QStringLiteral("FTPForm"));
    setWindowTitle(QStringLiteral("FTP Client"));
    setSizeGripEnabled(true);
    buildActions();
    buildLayout();

    // Created without a parent, since a QObject with a parent cannot be moved to another thread;
    // the destructor deletes it.
    m_session = new FtpSession;
    // Moved before the thread starts, so from then on its queued calls and slots run on m_thread.
    m_session->moveToThread(&m_thread);
    m_thread.start();
    // Connected after the move, so Qt's automatic connections queue each session signal across to
    // this thread.
    connectSession();

    // Loads the names only, with nothing chosen yet.
    loadChooser(-1);
    const AnsiIniFile settings(m_settingsFile);
    // -1 means no account was remembered. Any other index goes to showAccount, which blanks the
    // chooser if the book cannot show that account.
    const int remembered = settings.readInteger(kSection, QStringLiteral("iNumber"), -1);
    m_remote->setStartDirectory(settings.readString(kSection, QStringLiteral("RemoteDir"), QString()));
    if (remembered != -1)
        showAccount(remembered);
    m_local->setRecentProjects(recentProjects);
    applyMode(AccountBook::Idle);
}

FtpWindow::~FtpWindow()
{
    // Cancelled first so that work in progress stops and the worker's event loop reaches the
    // blocking delete below.
    m_session->cancel();
    FtpSession *session = m_session;
    // Deleted on its own thread, which also ends a connection still open.
    QMetaObject::invokeMethod(
        session, [session] { delete session; }, Qt::BlockingQueuedConnection);
    // Quit only after the blocking delete returns; a stopped event loop would never run the queued
    // delete.
    m_thread.quit();
    m_thread.wait();
}

// Copies slot into a lambda posted to the session's thread and returns at once. Calls posted here
// run there in the order they were posted, and their results come back only as session signals.
template <typename Slot> void FtpWindow::inSession(Slot slot)
{
    FtpSession *session = m_session;
    QMetaObject::invokeMethod(
        session, [session, slot] { slot(*session); }, Qt::QueuedConnection);
}

void FtpWindow::buildActions()
{
    m_connect = makeAction(this, "Act_Connect", QStringLiteral("Connect"), QStringLiteral("Connect to FTP Server"));
    m_disconnect = makeAction(this, "Act_DisConnect", QStringLiteral("DisConnect"), QStringLiteral("Disconnect from FTP Server"));
    m_quit = makeAction(this, "Act_Quit", QStringLiteral("Quit"), QStringLiteral("Close FTP Form"));
    m_upload = makeAction(this, "Act_Upload", QStringLiteral("Upload Selected Files"), QStringLiteral("Upload selected files"));
    m_refreshLocal = makeAction(this, "Act_RefreshLocal", QStringLiteral("Refresh Local"), QString());
    m_upDir = makeAction(this, "Act_UpDir", QStringLiteral("UpDir"), QStringLiteral("to Parent Dir"));
    m_refresh = makeAction(this, "Act_Refresh", QStringLiteral("Refresh"), QStringLiteral("Refresh"));
    m_newDir = makeAction(this, "Act_NewDir", QStringLiteral("NewDir"), QStringLiteral("Create New Dir"));
    m_clearLog = makeAction(this, "Act_ClearLogFile", QStringLiteral("Clear Log File"), QStringLiteral("Clear Log File"));
    m_delete = makeAction(this, "Act_Delete", QStringLiteral("Delete"), QStringLiteral("Delete Files / Dir"));
    // No caption: it shows as an icon after the start-directory box, with its tooltip set below.
    m_setRemoteDir = makeAction(this, "Act_SetasRemoteDir", QString(), QString());
    m_abort = makeAction(this, "Act_Abort", QString(), QString());
    m_publish = makeAction(this, "Act_PublishAlbum", QStringLiteral("Publish Album"),
                           QStringLiteral("Upload the album's new and changed files to the account's folder"));

    const QStyle *s = style();
    m_connect->setIcon(s->standardIcon(QStyle::SP_DialogYesButton));
    m_disconnect->setIcon(s->standardIcon(QStyle::SP_DialogNoButton));
    m_quit->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    m_upload->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    m_refreshLocal->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    m_upDir->setIcon(s->standardIcon(QStyle::SP_FileDialogToParent));
    m_refresh->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    m_newDir->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_clearLog->setIcon(s->standardIcon(QStyle::SP_DialogResetButton));
    m_delete->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    m_setRemoteDir->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    m_setRemoteDir->setToolTip(QStringLiteral("Set as Remote Dir"));
    // The action is added to the window itself, so Escape works wherever the focus is and cancels
    // the session's current work.
    m_abort->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(m_abort);

    connect(m_connect, &QAction::triggered, this, &FtpWindow::onConnect);
    connect(m_disconnect, &QAction::triggered, this, &FtpWindow::onDisconnect);
    connect(m_quit, &QAction::triggered, this, &QDialog::close);
    connect(m_upload, &QAction::triggered, this, &FtpWindow::onUpload);
    // Lists the folder shown last again; listLocalFolder ignores an empty folder and a closed
    // connection.
    connect(m_refreshLocal, &QAction::triggered, this, [this] { listLocalFolder(m_local->folder()); });
    connect(m_upDir, &QAction::triggered, this, [this] {
        if (isConnected())
            inSession([](FtpSession &s) { s.parentDirectory(); });
    });
    connect(m_refresh, &QAction::triggered, this, [this] {
        if (isConnected())
            inSession([](FtpSession &s) { s.refresh(); });
    });
    connect(m_newDir, &QAction::triggered, this, &FtpWindow::onNewDir);
    connect(m_clearLog, &QAction::triggered, this, [this] { m_log->clear(); });
    connect(m_delete, &QAction::triggered, this, &FtpWindow::onDelete);
    // Copies the remote directory now shown into the start-directory box, which the next connect
    // uses.
    connect(m_setRemoteDir, &QAction::triggered, this, [this] {
        if (isConnected())
            m_remote->setStartDirectory(m_remote->currentDirectory());
    });
    // Called directly rather than through inSession, whose queued call would wait behind the
    // running command.
    connect(m_abort, &QAction::triggered, this, [this] { m_session->cancel(); });
    connect(m_publish, &QAction::triggered, this, &FtpWindow::onPublish);
}

void FtpWindow::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    file->addActions({m_connect, m_disconnect, m_upload, m_publish});
    file->addSeparator();
    file->addAction(m_quit);
    menus->addMenu(QStringLiteral("&View"))->addAction(m_clearLog);
    outer->setMenuBar(menus);

    auto *top = new QToolBar(this);
    top->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    top->addActions({m_connect, m_disconnect});
    top->addSeparator();
    top->addWidget(new QLabel(QStringLiteral("Account: "), top));
    m_accountsChooser = new QComboBox(top);
    m_accountsChooser->setObjectName(QStringLiteral("CBXAccounts"));
    m_accountsChooser->setMinimumContentsLength(20);
    top->addWidget(m_accountsChooser);
    top->addSeparator();
    top->addAction(m_quit);
    outer->addWidget(top);
    // activated fires only on a user's choice, so the index changes made by loadChooser do not
    // call showAccount.
    connect(m_accountsChooser, &QComboBox::activated, this, &FtpWindow::showAccount);

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(m_mainSplitter, 1);

    m_local = new FtpLocalPane({m_upload, m_refreshLocal}, m_mainSplitter);
    connect(m_local, &FtpLocalPane::folderClicked, this, &FtpWindow::listLocalFolder);
    connect(m_local, &FtpLocalPane::projectChosen, this, &FtpWindow::onProjectChosen);

    // The remote side, with the transfer's progress and the tabs under it.
    auto *remote = new QWidget(m_mainSplitter);
    auto *remoteLayout = new QVBoxLayout(remote);
    remoteLayout->setContentsMargins(0, 0, 4, 0);
    // Tool bar actions, the start-directory action and the listing's right-click menu; the popup
    // also offers connect and disconnect.
    m_remote = new FtpRemotePane({m_upDir, m_refresh, m_newDir, m_clearLog, m_delete}, m_setRemoteDir,
                                 {m_connect, m_disconnect, m_upDir, m_refresh, m_newDir, m_clearLog, m_delete}, remote);
    connect(m_remote, &FtpRemotePane::folderClicked, this, &FtpWindow::changeRemoteDirectory);
    remoteLayout->addWidget(m_remote, 3);

    m_progress = new QProgressBar(remote);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // Counts in per mille, matching the value * 1000 / size computed in the info handler.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->hide();
    remoteLayout->addWidget(m_progress);

    auto *tabs = new QTabWidget(remote);
    m_log = new QPlainTextEdit(tabs);
    m_log->setObjectName(QStringLiteral("MFtpMessenger1"));
    m_log->setReadOnly(true);
    // Older lines are dropped once 5000 are held.
    m_log->setMaximumBlockCount(5000);
    tabs->addTab(m_log, QStringLiteral("Log File"));

    auto *properties = new QWidget(tabs);
    auto *form = new QGridLayout(properties);
    // Puts a caption and its widget side by side in the grid and records both in m_accountFields
    // for applyMode. It returns the widget with its own type so the caller can keep it.
    const auto field = [&](const char *name, auto *widget, const QString &label, int row, int column) {
        widget->setObjectName(QLatin1String(name));
        auto *caption = new QLabel(label, properties);
        caption->setBuddy(widget);
        form->addWidget(caption, row, column);
        form->addWidget(widget, row, column + 1);
        m_accountFields << caption << widget;
        return widget;
    };
    m_name = field("EditAccount", new QLineEdit(properties), QStringLiteral("Name:"), 0, 0);
    m_server = field("EditServer", new QLineEdit(properties), QStringLiteral("Server:"), 1, 0);
    m_userName = field("EditUserName", new QLineEdit(properties), QStringLiteral("Username:"), 2, 0);
    m_password = field("EditPW", new QLineEdit(properties), QStringLiteral("Password:"), 3, 0);
    m_password->setEchoMode(QLineEdit::Password);
    m_port = field("EditPort", new QLineEdit(properties), QStringLiteral("Port (default 21):"), 4, 0);
    m_transferMode = field("CBTransferMode", new QComboBox(properties), QStringLiteral("Transfer Mode:"), 0, 2);
    m_transferMode->addItems(FtpTransferModeNames());
    m_serverType = field("CBServerType", new QComboBox(properties), QStringLiteral("Server Type:"), 1, 2);
    m_serverType->addItems(FtpServerTypeNames());
    m_proxyType = field("CBProxyType", new QComboBox(properties), QStringLiteral("Proxy Type:"), 2, 2);
    m_proxyType->addItems(FtpProxyTypeNames());
    m_security = field("CBSecurity", new QComboBox(properties), QStringLiteral("Security:"), 3, 2);
    // The order follows FtpSecurity: showFields and fieldsAccount convert between the index and
    // that enum by plain casts.
    m_security->addItems({QStringLiteral("None"), QStringLiteral("TLS if offered"), QStringLiteral("TLS required")});
    m_passive = new QCheckBox(QStringLiteral("Passive Mode"), properties);
    m_passive->setObjectName(QStringLiteral("CBPassiveMode"));
    form->addWidget(m_passive, 4, 3);
    // The check box has no caption cell, but it is enabled and disabled with the fields.
    m_accountFields << m_passive;
    // Behind a proxy the fields above name the proxy; these the server behind it and the login there.
    m_destinationServer = field("EditDestinationServer", new QLineEdit(properties), QStringLiteral("Destination Server:"), 5, 0);
    m_destinationPort = field("EditDestinationPort", new QLineEdit(properties), QStringLiteral("Destination Port:"), 5, 2);
    m_destinationUserName =
        field("EditDestinationUserName", new QLineEdit(properties), QStringLiteral("Destination Username:"), 6, 0);
    m_destinationPassword = field("EditDestinationPW", new QLineEdit(properties), QStringLiteral("Destination Password:"), 6, 2);
    m_destinationPassword->setEchoMode(QLineEdit::Password);
    auto *buttons = new QHBoxLayout;
    // Makes a button in the row and wires it to a FtpWindow slot; in creation order the row reads
    // New, Edit, Save, Delete, Cancel.
    const auto button = [&](const char *name, const QString &caption, void (FtpWindow::*slot)()) {
        auto *b = new QPushButton(caption, properties);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    // New, Edit and Delete form m_accountButtons, enabled only in Idle; Save and Cancel form
    // m_editButtons, enabled only while editing.
    m_accountButtons << button("BtnNew", QStringLiteral("New"), &FtpWindow::onNewAccount)
                     << button("BtnEdit", QStringLiteral("Edit"), &FtpWindow::onEditAccount);
    m_editButtons << button("BtnSave", QStringLiteral("Save"), &FtpWindow::onSave);
    m_accountButtons << button("BtnDelete", QStringLiteral("Delete"), &FtpWindow::onDeleteAccount);
    m_editButtons << button("BtnCancel", QStringLiteral("Cancel"), &FtpWindow::onCancelEdit);
    buttons->addStretch(1);
    form->addLayout(buttons, 7, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    // An empty stretching row below the buttons keeps the form at the top of the tab.
    form->setRowStretch(8, 1);
    tabs->addTab(properties, QStringLiteral("Account Properties"));
    remoteLayout->addWidget(tabs, 2);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_led = new QLabel(status);
    m_led->setObjectName(QStringLiteral("ImageLed"));
    m_led->setToolTip(QStringLiteral("Status led"));
    m_statusText = new QLabel(QStringLiteral("Not Connected"), status);
    m_statusText->setObjectName(QStringLiteral("LabelStatus"));
    status->addWidget(m_led);
    status->addWidget(m_statusText, 1);
    outer->addWidget(status);
    // Starts with the disconnected icon; onLoggedIn and onQuit switch it.
    m_led->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(14, 14));
}

void FtpWindow::connectSession()
{
    connect(m_session, &FtpSession::loggedIn, this, &FtpWindow::onLoggedIn);
    connect(m_session, &FtpSession::quit, this, &FtpWindow::onQuit);
    // The mode changes only while isConnected() holds; otherwise the signal changes nothing.
    connect(m_session, &FtpSession::ready, this, [this] {
        if (isConnected())
            applyMode(AccountBook::Ready);
    });
    connect(m_session, &FtpSession::busy, this, [this] {
        if (isConnected())
            applyMode(AccountBook::Busy);
    });
    // The listing goes straight to the remote pane, with no step through the window.
    connect(m_session, &FtpSession::listed, m_remote, &FtpRemotePane::showListing);
    connect(m_session, &FtpSession::log, this, &FtpWindow::log);
    connect(m_session, &FtpSession::error, this, [this] { m_progress->hide(); });
    connect(m_session, &FtpSession::needInfo, this, [this](int need) {
        if (!needText(need).isEmpty())
            m_prompts.inform(needText(need));
    });
    // A transfer-size info is kept, and later progress values become per mille of it: 500,000 of
    // 2,000,000 bytes gives 250. A size of 0 or less shows 0, and progress is ignored while the
    // bar is hidden.
    connect(m_session, &FtpSession::info, this, [this](int info, qint64 value) {
        if (info == FtpClient::kInfoTransferSize)
            m_transferSize = value;
        else if (info == FtpClient::kInfoProgress && m_progress->isVisible())
            m_progress->setValue(m_transferSize > 0 ? int(value * 1000 / m_transferSize) : 0);
    });
    connect(m_session, &FtpSession::transfersDone, this, [this] { m_progress->hide(); });
    connect(m_session, &FtpSession::publishChecked, this, &FtpWindow::onPublishChecked);
    connect(m_session, &FtpSession::published, this, [this](const QString &summary, bool) {
        log(summary);
        m_prompts.inform(summary);
    });
}

void FtpWindow::applyMode(AccountBook::Mode mode)
{
    // The book learns the mode first; the rules below then read only that mode and isConnected().
    m_book.setMode(mode);
    const bool editing = mode == AccountBook::Editing || mode == AccountBook::New;
    const bool connected = isConnected();
    // Upload and publish need a live connection that is neither busy nor in an account edit; when
    // connected, Idle counts as ready.
    const bool ready = connected && (mode == AccountBook::Ready || mode == AccountBook::Idle);
    for (QWidget *widget : std::as_const(m_accountFields))
        widget->setEnabled(editing);
    for (QWidget *widget : std::as_const(m_editButtons))
        widget->setEnabled(editing);
    for (QWidget *widget : std::as_const(m_accountButtons))
        widget->setEnabled(mode == AccountBook::Idle);
    m_upload->setEnabled(ready);
    m_publish->setEnabled(ready);
    // The remote commands stay enabled except in Busy, even without a connection; each handler
    // checks isConnected() itself.
    for (QAction *action : {m_upDir, m_refresh, m_newDir, m_delete})
        action->setEnabled(mode != AccountBook::Busy);
    // Connecting and switching accounts are blocked while connected and while the form is being
    // edited.
    m_connect->setEnabled(!connected && !editing);
    m_disconnect->setEnabled(connected);
    m_accountsChooser->setEnabled(!connected && !editing);
    // The project chooser works only while connected, matching the check in onProjectChosen.
    m_local->setProjectsEnabled(connected);
}

void FtpWindow::showFields(const FtpAccount &account)
{
    m_name->setText(account.name);
    m_server->setText(account.server);
    m_userName->setText(account.userName);
    m_password->setText(account.password);
    m_port->setText(account.port);
    // Combo boxes are set by index, so each list's order must match the stored numbers.
    m_transferMode->setCurrentIndex(account.transferMode);
    m_serverType->setCurrentIndex(account.serverType);
    m_proxyType->setCurrentIndex(account.proxyType);
    m_security->setCurrentIndex(int(account.security));
    m_passive->setChecked(account.passive);
    m_destinationServer->setText(account.destination.server);
    m_destinationPort->setText(account.destination.port);
    m_destinationUserName->setText(account.destination.userName);
    m_destinationPassword->setText(account.destination.password);
}

FtpAccount FtpWindow::fieldsAccount() const
{
    // Starts from the shown account, so anything the form does not show keeps its value.
    FtpAccount account = m_book.shown();
    account.name = m_name->text();
    account.server = m_server->text();
    account.userName = m_userName->text();
    account.password = m_password->text();
    account.port = m_port->text();
    // max turns -1, a combo with nothing chosen, into 0.
    account.transferMode = std::max(0, m_transferMode->currentIndex());
    account.serverType = std::max(0, m_serverType->currentIndex());
    account.proxyType = std::max(0, m_proxyType->currentIndex());
    account.security = FtpSecurity(std::max(0, m_security->currentIndex()));
    account.passive = m_passive->isChecked();
    account.destination = {m_destinationServer->text(), m_destinationPort->text(), m_destinationUserName->text(),
                           m_destinationPassword->text()};
    return account;
}

void FtpWindow::loadChooser(int select)
{
    m_accountsChooser->clear();
    m_accountsChooser->addItems(m_book.file().names());
    // -1 leaves the chooser blank. Clearing and refilling emits no activated signal, so
    // showAccount is not called.
    m_accountsChooser->setCurrentIndex(select);
}

void FtpWindow::showAccount(int index)
{
    // When the book cannot show index, the form shows whatever shown() now returns and the chooser
    // goes blank.
    const bool shown = m_book.show(index);
    showFields(m_book.shown());
    m_accountsChooser->setCurrentIndex(shown ? index : -1);
}

void FtpWindow::onNewAccount()
{
    m_book.newAccount();
    showFields(m_book.shown());
    // Each account command lets the book change mode, then applies that mode to the widgets again.
    applyMode(m_book.mode());
}

void FtpWindow::onEditAccount()
{
    m_book.edit();
    applyMode(m_book.mode());
}

void FtpWindow::onCancelEdit()
{
    m_book.cancel();
    showFields(m_book.shown());
    applyMode(m_book.mode());
}

void FtpWindow::onSave()
{
    const auto select = m_book.save(fieldsAccount());
    // No index means the book did not save; the form and the mode stay as they are.
    if (!select)
        return;
    loadChooser(*select);
    applyMode(m_book.mode());
}

void FtpWindow::onDeleteAccount()
{
    // Nothing is chosen or the book is empty, so there is nothing to delete.
    if (m_accountsChooser->currentIndex() < 0 || m_book.file().count() == 0)
        return;
    // The book gets both the index and the name in the form; when it returns no index, nothing
    // changes here.
    const auto next = m_book.remove(m_accountsChooser->currentIndex(), m_name->text());
    if (!next)
        return;
    loadChooser(*next);
    showFields(m_book.shown());
}

void FtpWindow::onConnect()
{
    // Built from the form's fields, not the saved account, so unsaved edits are used for this
    // connection.
    FtpLogin login = FtpLogin::fromAccount(fieldsAccount());
    if (!login.refusal.isEmpty()) {
        m_prompts.warn(login.refusal);
        return;
    }
    // The start directory is taken from the box, trimmed.
    login.initialDirectory = m_remote->startDirectory().trimmed();
    // login is copied into the queued call, so later edits to the form do not reach it.
    inSession([login](FtpSession &s) { s.connectTo(login); });
}

void FtpWindow::onDisconnect()
{
    if (isConnected())
        inSession([](FtpSession &s) { s.disconnectFromServer(); });
}

void FtpWindow::onLoggedIn()
{
    // Recorded before the local listing, which listLocalFolder skips unless isConnected() holds.
    m_book.setConnected(true);
    // The album folder opens when a project is set and its folder exists; otherwise the file
    // system root opens.
    const bool hasProject = m_projectFile != kNoProject && QFileInfo(m_albumFolder).isDir();
    const QString start = hasProject ? m_albumFolder : QDir::rootPath();
    m_local->selectFolder(start);
    listLocalFolder(start);
    // The chooser's current text names the account that is connected.
    m_statusText->setText(QStringLiteral("Connected to [") + m_accountsChooser->currentText() + QLatin1Char(']'));
    m_led->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(14, 14));
    applyMode(AccountBook::Ready);
}

void FtpWindow::onQuit()
{
    // Undoes onLoggedIn: the panes are cleared, the status and icon reset, the bar hidden, and the
    // mode set back to Idle.
    m_book.setConnected(false);
    m_remote->clear();
    m_local->clear();
    m_statusText->setText(QStringLiteral("Not Connected"));
    m_led->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(14, 14));
    m_progress->hide();
    applyMode(AccountBook::Idle);
}

void FtpWindow::listLocalFolder(const QString &folder)
{
    if (!isConnected() || folder.isEmpty())
        return;
    // Held while the listing runs and released when the function returns.
    BusyScope busy(m_prompts);
    m_local->listFolder(folder);
}

void FtpWindow::onProjectChosen(const QString &projectFile)
{
    if (!isConnected())
        return;
    // Cleared first, so a rejected project leaves no name shown while the previous project stays
    // in use.
    m_local->showProjectName(QString());
    const QString album = ProjectAlbumFolder(projectFile);
    if (album.isEmpty() || !QFileInfo(album).isDir()) {
        m_prompts.warn(QStringLiteral("Project does not exist"));
        return;
    }
    // The project and album change only after the check passes; onPublish uses them next.
    m_local->showProjectName(QFileInfo(projectFile).completeBaseName());
    m_projectFile = projectFile;
    m_albumFolder = album;
    m_local->selectFolder(album);
    listLocalFolder(album);
}

void FtpWindow::onUpload()
{
    if (!isConnected())
        return;
    const QStringList paths = m_local->selectedFiles();
    // The bar is reset and shown before the call is queued, since the info handler ignores
    // progress while it is hidden; transfersDone or error hides it again.
    m_progress->setValue(0);
    m_progress->show();
    inSession([paths](FtpSession &s) { s.upload(paths); });
}

void FtpWindow::onDelete()
{
    if (!isConnected())
        return;
    // files are the selected non-folder names; folder is the first selected folder, or empty.
    const auto [files, folder] = m_remote->selection();
    if (files.isEmpty() && folder.isEmpty())
        return;
    // Asked first, unlike a plain upload: nothing brings a deleted remote file back.
    QStringList names = files;
    // The folder is marked with a trailing slash: files a.jpg and b.jpg with folder old ask
    // "Delete on the server: a.jpg, b.jpg, old/?".
    if (!folder.isEmpty())
        names << folder + QLatin1Char('/');
    if (m_prompts.message(MessageKind::Confirmation,
                          QStringLiteral("Delete on the server: %1?").arg(names.join(QStringLiteral(", "))),
                          Buttons::YesNo) != Answer::Yes)
        return;
    inSession([files, folder](FtpSession &s) { s.deleteEntries(files, folder); });
}

void FtpWindow::onNewDir()
{
    if (!isConnected())
        return;
    const auto name =
        m_prompts.askText(QStringLiteral("Create new folder"), QStringLiteral("What is the name of the new folder?"), QString());
    // A cancelled prompt gives no value, and an empty name is ignored; either way nothing is sent.
    if (name && !name->isEmpty()) {
        const QString folder = *name;
        inSession([folder](FtpSession &s) { s.makeDirectory(folder); });
    }
}

void FtpWindow::changeRemoteDirectory(const QString &folder)
{
    // folder may be an absolute path from the tree or a bare name from the listing; it goes to the
    // session as given.
    if (isConnected())
        inSession([folder](FtpSession &s) { s.changeDirectory(folder); });
}

void FtpWindow::onPublish()
{
    if (!isConnected())
        return;
    // Refused before any transfer when no project is open or its album folder is missing.
    if (m_projectFile == kNoProject || !QFileInfo(m_albumFolder).isDir()) {
        m_prompts.warn(QStringLiteral(
            "Publish Album needs a project with an album folder: open one or choose one under \"Selected Project\"."));
        return;
    }
    const FtpAccount account = m_book.shown();
    AlbumPublisher::Target target = AlbumPublisher::Target::ofAccount(account);
    // An account without its own remote folder publishes into the folder in the start-directory
    // box.
    if (target.remoteDir.isEmpty())
        target.remoteDir = m_remote->startDirectory().trimmed();
    // Kept so that onPublishChecked can send the same request after the user answers, even if the
    // project changes meanwhile.
    m_publishing = {m_projectFile, m_albumFolder, account.name, target};
    m_progress->setValue(0);
    m_progress->show();
    // The first step only checks the server; the result comes back as publishChecked.
    inSession([request = m_publishing](FtpSession &s) {
        s.checkPublish(request.projectFile, request.albumFolder, request.accountName, request.target);
    });
}

void FtpWindow::onPublishChecked(const QStringList &inTheWay, const QString &text)
{
    PublishOptions options;
    // With nothing in the way, the publish starts at once with default options.
    if (!inTheWay.isEmpty()) {
        const Answer answer =
            m_prompts.message(MessageKind::Confirmation,
                              text + QStringLiteral("\n\nReplace them? (No publishes the rest and leaves them as they are.)"),
                              Buttons::YesNoCancel);
        // Cancel stops the publish and hides the bar. Yes replaces every item listed. No publishes
        // with an empty replace list and leaves those items alone.
        if (answer == Answer::Cancel) {
            m_progress->hide();
            return;
        }
        if (answer == Answer::Yes)
            options.replace = inTheWay;
    }
    inSession([request = m_publishing, options](FtpSession &s) {
        s.publish(request.projectFile, request.albumFolder, request.accountName, request.target, options);
    });
}

void FtpWindow::log(const QString &line)
{
    m_log->appendPlainText(line);
}

void FtpWindow::readLayout()
{
    const AnsiIniFile settings(m_settingsFile);
    // Reads one integer from the given section, FTP by default, and falls back to the key's
    // default.
    const auto value = [&](const LayoutKey &key, const QString &section = kSection) {
        return settings.readInteger(section, QLatin1String(key.key), key.defaultValue);
    };
    // With nothing saved, the window is 795 by 550 at position 5,5.
    setGeometry(value(kGeometryKeys[0]), value(kGeometryKeys[1]), value(kGeometryKeys[2]), value(kGeometryKeys[3]));
    const int left = value({"Spl_2", 290});
    // Spl_2 is the left pane's width, 290 by default; the right side gets the rest of the window's
    // width, but at least 100.
    m_mainSplitter->setSizes({left, std::max(100, width() - left)});
    // Spl_1 is the local folder tree's height, 185 by default.
    m_local->setFolderTreeHeight(value({"Spl_1", 185}));
    for (int i = 0; i < 3; ++i)
        m_local->setColumnWidth(i, value(kLocalColumns[i]));
    for (int i = 0; i < 8; ++i)
        m_remote->setColumnWidth(i, value(kRemoteColumns[i]));
    // The tree width is the only value kept in the TFTP section.
    m_remote->setTreeWidth(value({"TreeW", 125}, kTreeSection));
}

void FtpWindow::storeSettings()
{
    AnsiIniFile settings(m_settingsFile);
    // Batch mode with a single store() at the end; eraseSection drops stale keys of the FTP
    // section before they are written again.
    settings.setBatchMode(true);
    settings.eraseSection(kSection);
    const QRect frame = geometry();
    const int geometry[] = {frame.left(), frame.top(), frame.width(), frame.height()};
    for (int i = 0; i < 4; ++i)
        settings.writeInteger(kSection, QLatin1String(kGeometryKeys[i].key), geometry[i]);
    settings.writeInteger(kSection, QStringLiteral("Spl_2"), m_mainSplitter->sizes().value(0));
    settings.writeInteger(kSection, QStringLiteral("Spl_1"), m_local->folderTreeHeight());
    for (int i = 0; i < 3; ++i)
        settings.writeInteger(kSection, QLatin1String(kLocalColumns[i].key), m_local->columnWidth(i));
    for (int i = 0; i < 8; ++i)
        settings.writeInteger(kSection, QLatin1String(kRemoteColumns[i].key), m_remote->columnWidth(i));
    // The chooser's index is -1 when none is chosen, which the constructor reads back as no
    // remembered account.
    settings.writeInteger(kSection, QStringLiteral("iNumber"), m_accountsChooser->currentIndex());
    settings.writeString(kSection, QStringLiteral("RemoteDir"), m_remote->startDirectory());
    settings.writeInteger(kTreeSection, QStringLiteral("TreeW"), m_remote->treeWidth());
    // A failed write is only logged, not shown in a message box.
    if (const FileResult stored = settings.store(); !stored.ok())
        log(QStringLiteral("The settings file %1 could not be written: %2").arg(m_settingsFile, stored.error));
}

void FtpWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reads the layout; later shows keep what the user arranged.
    if (!m_layoutRead) {
        m_layoutRead = true;
        readLayout();
    }
}

void FtpWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Stored each time the window loses activation, but not before the layout was read, so default
    // sizes do not overwrite the saved ones.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_layoutRead)
        storeSettings();
}

void FtpWindow::closeEvent(QCloseEvent *event)
{
    if (m_layoutRead)
        storeSettings();
    // The running command is cancelled first so that the queued disconnect is not stuck behind it.
    if (isConnected()) {
        m_session->cancel();
        onDisconnect();
    }
    // The close always goes ahead.
    event->accept();
}

}
