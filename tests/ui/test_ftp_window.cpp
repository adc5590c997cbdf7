/*
 * Tests the FTP client window: the controls it opens with and the account it restores, creating an
 * account that is saved to the account file, refusing proxy types it cannot log in through, and a
 * full session against a local test server (connect, list, sort, upload, publish an album, delete,
 * quit). The fixture writes accounts into the account file that belongs to a settings file in the
 * temporary folder, and it shares one scripted prompt object that records every message and hands
 * out queued answers. Network work completes through queued events, so the tests pump the event
 * loop with `waitFor` instead of expecting results right after triggering an action.
 */
#include "core/IniFile.h"
#include "publish/AlbumPublisher.h"
#include "publish/FtpAccounts.h"
#include "ui/FtpWindow.h"

#include "FtpServer.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace kelmo;

namespace {

// Processes events in slices of up to 20 ms until the predicate holds or the deadline, 20 s by
// default, passes. The predicate is checked once more at the end, so a success arriving exactly at
// the deadline still counts.
template <typename Predicate> bool waitFor(Predicate done, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}

class FtpWindowTest : public TempDirTest {
protected:
    QString settingsFile() const { return path(QStringLiteral("Kelmo.ini")); }

    // Appends each account in order and saves. A failed save stops only this helper, not the
    // calling test.
    void storeAccounts(const QList<FtpAccount> &accounts)
    {
        AccountFile file(AccountFilePath(settingsFile()), ScrambleKeys());
        for (const FtpAccount &account : accounts)
            file.append(account);
        ASSERT_TRUE(file.save().ok());
    }
    // Server and user name are derived from the account's name, so the fields show which account
    // is loaded. For example, "b" gives host-b.
    static FtpAccount account(const QString &name)
    {
        FtpAccount account;
        account.name = name;
        account.server = QStringLiteral("host-") + name;
        account.userName = QStringLiteral("user-") + name;
        account.password = QStringLiteral("pw");
        return account;
    }

    ScriptedPrompts prompts;
};

TEST_F(FtpWindowTest, OpensIdleWithTheRememberedAccountAndItsControls)
{
    storeAccounts({account(QStringLiteral("a")), account(QStringLiteral("b"))});
    // The remembered index 1 selects the second stored account, "b".
    AnsiIniFile(settingsFile()).writeInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), 1);
    FtpWindow window(settingsFile(), QStringLiteral("[none]"), QString(), {}, prompts);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("FTP Client"));
    for (const char *name : {"Act_Connect", "Act_DisConnect", "Act_Quit", "Act_Upload", "Act_RefreshLocal", "Act_UpDir",
                             "Act_Refresh", "Act_NewDir", "Act_ClearLogFile", "Act_Delete", "Act_SetasRemoteDir", "Act_Abort"})
        EXPECT_TRUE(window.findChild<QAction *>(QLatin1String(name))) << name;
    for (const char *name : {"CBXAccounts", "cbMRUProjects", "ListView1", "EditAccount", "EditServer", "EditPW", "EditUserName",
                             "EditPort", "CBTransferMode", "CBServerType", "CBPassiveMode", "CBProxyType"})
        EXPECT_TRUE(window.findChild<QWidget *>(QLatin1String(name))) << name;

    EXPECT_EQ(child<QComboBox>(window, "CBXAccounts")->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(window, "EditServer")->text(), QStringLiteral("host-b"));
    EXPECT_EQ(child<QLineEdit>(window, "EditPW")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLabel>(window, "LabelStatus")->text(), QStringLiteral("Not Connected"));
    // While idle, the account fields and Save are disabled until New or Edit is pressed. Upload
    // stays disabled while disconnected.
    EXPECT_FALSE(child<QAction>(window, "Act_Upload")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(window, "EditServer")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "BtnSave")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(window, "BtnNew")->isEnabled());
    EXPECT_TRUE(prompts.shown.isEmpty());

    // The client asks for what is missing; the window says so and supplies nothing.
    child<QLineEdit>(window, "EditServer")->clear();
    child<QAction>(window, "Act_Connect")->trigger();
    ASSERT_TRUE(waitFor([&] { return !prompts.shown.isEmpty(); }));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Please enter Server")});
    EXPECT_FALSE(window.isConnected());
    prompts.shown.clear();

    // Index 2 points past the two stored accounts, so the window reports "Cannot open Account" and
    // leaves the chooser with no selection (-1).
    AnsiIniFile(settingsFile()).writeInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), 2);
    FtpWindow beyond(settingsFile(), QStringLiteral("[none]"), QString(), {}, prompts);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cannot open Account")});
    EXPECT_EQ(child<QComboBox>(beyond, "CBXAccounts")->currentIndex(), -1);
}

TEST_F(FtpWindowTest, NewAccountIsSavedLastAndSelected)
{
    storeAccounts({account(QStringLiteral("a"))});
    FtpWindow window(settingsFile(), QStringLiteral("[none]"), QString(), {}, prompts);
    // New mode fills the defaults: port 21, Binary, passive and TLS required. Delete stays
    // disabled.
    child<QPushButton>(window, "BtnNew")->click();
    EXPECT_EQ(window.accounts().mode(), AccountBook::New);
    EXPECT_TRUE(child<QLineEdit>(window, "EditServer")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "BtnDelete")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(window, "EditPort")->text(), QStringLiteral("21"));
    EXPECT_EQ(child<QComboBox>(window, "CBTransferMode")->currentText(), QStringLiteral("Binary"));
    EXPECT_TRUE(child<QCheckBox>(window, "CBPassiveMode")->isChecked()) << "new accounts are passive";
    EXPECT_EQ(child<QComboBox>(window, "CBSecurity")->currentText(), QStringLiteral("TLS required"));

    // The account book's rule: a nameless account is refused and the fields stay open.
    child<QLineEdit>(window, "EditServer")->setText(QStringLiteral("ftp.example.org"));
    child<QPushButton>(window, "BtnSave")->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("The account needs a name.")});
    EXPECT_EQ(window.accounts().mode(), AccountBook::New);
    EXPECT_TRUE(child<QPushButton>(window, "BtnSave")->isEnabled());

    // The comma and quotes in the name come through saving and loading unchanged.
    child<QLineEdit>(window, "EditAccount")->setText(QStringLiteral("new, \"one\""));
    child<QComboBox>(window, "CBProxyType")->setCurrentText(QStringLiteral("User Site"));
    const FtpDestination destination{QStringLiteral("ftp.behind.example"), QStringLiteral("2121"), QStringLiteral("anna"),
                                     QStringLiteral("secret")};
    child<QLineEdit>(window, "EditDestinationServer")->setText(destination.server);
    child<QLineEdit>(window, "EditDestinationPort")->setText(destination.port);
    child<QLineEdit>(window, "EditDestinationUserName")->setText(destination.userName);
    child<QLineEdit>(window, "EditDestinationPW")->setText(destination.password);
    EXPECT_EQ(child<QLineEdit>(window, "EditDestinationPW")->echoMode(), QLineEdit::Password);
    child<QPushButton>(window, "BtnSave")->click();

    // After saving, the window returns to Idle. The new account is appended at index 1 and
    // selected.
    EXPECT_EQ(window.accounts().mode(), AccountBook::Idle);
    auto *chooser = child<QComboBox>(window, "CBXAccounts");
    EXPECT_EQ(chooser->count(), 2);
    EXPECT_EQ(chooser->currentIndex(), 1);
    EXPECT_EQ(chooser->currentText(), QStringLiteral("new, \"one\""));
    // A fresh read of the account file confirms the passive flag, the server and the whole
    // destination were stored.
    AccountFile file(AccountFilePath(settingsFile()), ScrambleKeys());
    file.load();
    ASSERT_EQ(file.count(), 2);
    EXPECT_TRUE(file.account(1)->passive);
    EXPECT_EQ(file.account(1)->server, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(file.account(1)->destination, destination);

    // Shown again from the file.
    child<QLineEdit>(window, "EditDestinationServer")->clear();
    child<QPushButton>(window, "BtnEdit")->click();
    child<QPushButton>(window, "BtnCancel")->click();
    EXPECT_EQ(child<QLineEdit>(window, "EditDestinationServer")->text(), destination.server);
}

TEST_F(FtpWindowTest, ConnectRefusesAProxyTypeThatNeedsCommandsBeforeTheLogin)
{
    FtpAccount site = account(QStringLiteral("site"));
    // Proxy type 4 is refused at Connect with exactly one message, the `ProxyTypeRefusal(4)` text
    // that mentions SITE, and no connection is made.
    site.proxyType = 4;
    site.destination = {QStringLiteral("ftp.behind.example"), QStringLiteral("21"), QStringLiteral("anna"), QStringLiteral("pw")};
    storeAccounts({site});
    AnsiIniFile(settingsFile()).writeInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), 0);
    FtpWindow window(settingsFile(), QStringLiteral("[none]"), QString(), {}, prompts);
    child<QAction>(window, "Act_Connect")->trigger();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().first(), ProxyTypeRefusal(4));
    EXPECT_TRUE(prompts.texts().first().contains(QStringLiteral("SITE")));
    EXPECT_FALSE(window.isConnected());
}

TEST_F(FtpWindowTest, ConnectsListsSortsUploadsPublishesAndKeepsItsLayout)
{
    const QString album = path(QStringLiteral("album/"));
    QDir().mkpath(album);
    // Sizes are 1000, 999000 and 999 bytes, so ordering by column 2 gives c.htm, b.jpg, A.jpg, and
    // clicking it again reverses that order.
    writeBytes(album + QStringLiteral("b.jpg"), QByteArray(1000, 'b'));
    writeBytes(album + QStringLiteral("A.jpg"), QByteArray(999000, 'a'));
    writeBytes(album + QStringLiteral("c.htm"), QByteArray(999, 'c'));
    const QString project = path(QStringLiteral("trip.dps"));
    // The project's aMap points at the album folder that publishing uploads.
    Utf16IniFile(project).writeString(QStringLiteral("Options"), QStringLiteral("aMap"), album);
    QDir().mkpath(path(QStringLiteral("remote")));
    FtpServer server;
    ASSERT_TRUE(server.start(path(QStringLiteral("remote")), dir.path())) << server.error().toStdString();
    FtpAccount local = account(QStringLiteral("local"));
    local.server = QStringLiteral("127.0.0.1");
    local.port = QString::number(server.port());
    local.userName = QString::fromLatin1(FtpServer::kUser);
    local.password = QString::fromLatin1(FtpServer::kPassword);
    local.passive = true;
    local.security = FtpSecurity::None;
    local.remoteDir = QStringLiteral("www");
    storeAccounts({local});
    // TreeW is preset to 150 and expected unchanged after the window closes.
    AnsiIniFile(settingsFile()).writeInteger(QStringLiteral("TFTP"), QStringLiteral("TreeW"), 150);
    AnsiIniFile(settingsFile()).writeInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), 0);

    {
        // Scoped so that the window is destroyed, writing its layout to the settings file, before
        // the settings are read below.
        FtpWindow window(settingsFile(), project, album, {project}, prompts);
        window.setTimings(QuickTimings());
        window.show();
        child<QAction>(window, "Act_Connect")->trigger();
        auto *status = child<QLabel>(window, "LabelStatus");
        ASSERT_TRUE(waitFor([&] { return status->text() == QStringLiteral("Connected to [local]"); }))
            << status->text().toStdString();
        // While connected, the account chooser is locked but the project list stays usable.
        EXPECT_FALSE(child<QComboBox>(window, "CBXAccounts")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(window, "cbMRUProjects")->isEnabled());
        auto *remoteLabel = child<QLabel>(window, "LabelRemoteDir");
        EXPECT_TRUE(waitFor([&] { return remoteLabel->text() == QStringLiteral("Current Directory: /"); }));

        auto *list = child<QTreeWidget>(window, "ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        const auto names = [list] {
            QStringList names;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                names << list->topLevelItem(row)->text(0);
            return names;
        };
        list->header()->sectionClicked(2);
        EXPECT_EQ(names(), (QStringList{QStringLiteral("c.htm"), QStringLiteral("b.jpg"), QStringLiteral("A.jpg")}));
        list->header()->sectionClicked(2);
        EXPECT_EQ(names().first(), QStringLiteral("A.jpg"));
        list->header()->sectionClicked(0);
        EXPECT_EQ(names(), (QStringList{QStringLiteral("A.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.htm")}));

        // The upload goes to the current remote directory "/", so the file arrives at remote/A.jpg
        // at its full size, and the remote list then shows that one file.
        list->topLevelItem(0)->setSelected(true);
        child<QAction>(window, "Act_Upload")->trigger();
        EXPECT_TRUE(waitFor([&] { return QFileInfo(path(QStringLiteral("remote/A.jpg"))).size() == 999000; }));
        auto *remoteList = child<QTreeWidget>(window, "MFtpListView1");
        EXPECT_TRUE(waitFor([&] { return remoteList->topLevelItemCount() == 1; }));

        // The user's own file in the remote folder: the window asks before anything is written.
        writeBytes(path(QStringLiteral("remote/www/b.jpg")), "mine");
        prompts.shown.clear();
        prompts.answers << Answer::No;
        child<QAction>(window, "Act_PublishAlbum")->trigger();
        ASSERT_TRUE(waitFor([&] { return prompts.shown.size() == 2; }));
        EXPECT_EQ(prompts.shown.first().kind, MessageKind::Confirmation);
        EXPECT_TRUE(prompts.shown.first().text.contains(QStringLiteral("\n  b.jpg\n")))
            << prompts.shown.first().text.toStdString();
        EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("2 uploaded, 0 skipped")))
            << prompts.shown.last().text.toStdString();
        EXPECT_EQ(readBytes(path(QStringLiteral("remote/www/b.jpg"))), QByteArray("mine"));
        EXPECT_EQ(readBytes(path(QStringLiteral("remote/www/c.htm"))), readBytes(album + QStringLiteral("c.htm")));

        // Answering Yes overwrites b.jpg. The summary counts 1 uploaded and the other 2 skipped.
        prompts.answers << Answer::Yes;
        child<QAction>(window, "Act_PublishAlbum")->trigger();
        ASSERT_TRUE(waitFor([&] { return prompts.shown.size() == 4; }));
        EXPECT_TRUE(prompts.shown.last().text.contains(QStringLiteral("1 uploaded, 2 skipped")))
            << prompts.shown.last().text.toStdString();
        EXPECT_EQ(readBytes(path(QStringLiteral("remote/www/b.jpg"))), readBytes(album + QStringLiteral("b.jpg")));

        ASSERT_TRUE(waitFor([&] { return remoteList->topLevelItemCount() == 3; }));
        const QList<QTreeWidgetItem *> page = remoteList->findItems(QStringLiteral("c.htm"), Qt::MatchExactly);
        ASSERT_EQ(page.size(), 1);
        page.first()->setSelected(true);
        // The first Delete is answered No and keeps c.htm. The second is answered Yes and removes
        // only c.htm, leaving A.jpg.
        prompts.answers << Answer::No << Answer::Yes;
        child<QAction>(window, "Act_Delete")->trigger();
        EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Delete on the server: c.htm?"));
        child<QAction>(window, "Act_Delete")->trigger();
        EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(path(QStringLiteral("remote/www/c.htm"))); }));
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("remote/www/A.jpg"))));

        // The width set here is saved as FW when the window closes. Quit ends the connection,
        // which the status label shows as "Not Connected".
        window.resize(700, 480);
        child<QAction>(window, "Act_Quit")->trigger();
        EXPECT_TRUE(waitFor([&] { return status->text() == QStringLiteral("Not Connected"); }));
    }
    const AnsiIniFile settings(settingsFile());
    EXPECT_EQ(settings.readInteger(QStringLiteral("FTP"), QStringLiteral("FW"), 0), 700);
    EXPECT_EQ(settings.readInteger(QStringLiteral("TFTP"), QStringLiteral("TreeW"), 0), 150);
    // The account index stays at 0, and FL is expected as the first key of the FTP section.
    EXPECT_EQ(settings.readInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), -1), 0);
    EXPECT_EQ(settings.sectionKeys(QStringLiteral("FTP")).first(), QStringLiteral("FL"));
}
