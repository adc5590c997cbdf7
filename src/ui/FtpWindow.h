/*
 * Declares the FTP dialog, which keeps an account book, a session object and the thread beside it,
 * the pending Publish Album request, and the widgets of both panes and of the account editor. Its
 * public part hands out the book, reports the connection state from that book and passes timings
 * on to the session. The private slots and helpers drive connecting, listing, uploads, publishing
 * and account editing.
 */
#pragma once

#include "publish/FtpAccounts.h"
#include "publish/FtpSession.h"

#include <QDialog>
#include <QThread>

// Forward declarations are enough here because every widget below is held only by pointer, which
// keeps the Qt widget headers out of every file that includes this one.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;

// The FTP window ("FTP Client"): stored accounts, a local side with the album folder and the recent
// projects, a remote side with its listing, uploads and Publish Album. The FTP work runs on a
// thread of its own.
namespace kelmo {

// The two panes are likewise held only by pointer, so their definitions stay out of this header.
class FtpLocalPane;
class FtpRemotePane;

class FtpWindow : public QDialog {
    Q_OBJECT
public:
    // projectFile is "[none]" when no project is open; albumFolder is that project's album folder.
    FtpWindow(const QString &settingsFile, const QString &projectFile, const QString &albumFolder,
              const QStringList &recentProjects, Prompts &prompts, QWidget *parent = nullptr);
    ~FtpWindow() override;

    // Returns the book itself, not a copy, so callers change the window's accounts directly.
    AccountBook &accounts() { return m_book; }
    // The connection state comes from the account book, not from the session.
    bool isConnected() const { return m_book.connected(); }
    // Forwards straight to the session, so it needs m_session to be set; the member starts as
    // nullptr.
    void setTimings(const FtpTimings &timings) { m_session->setTimings(timings); }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void buildLayout();
    void connectSession();
    void applyMode(AccountBook::Mode mode);
    void showFields(const FtpAccount &account);
    FtpAccount fieldsAccount() const;
    void loadChooser(int select);
    void showAccount(int index);
    void storeSettings();
    void readLayout();

    void onConnect();
    void onDisconnect();
    void onLoggedIn();
    void onQuit();
    void listLocalFolder(const QString &folder);
    void onProjectChosen(const QString &projectFile);
    void onUpload();
    void onDelete();
    void onNewDir();
    void changeRemoteDirectory(const QString &folder);
    void onPublish();
    void onPublishChecked(const QStringList &inTheWay, const QString &text);
    void onNewAccount();
    void onEditAccount();
    void onCancelEdit();
    void onSave();
    void onDeleteAccount();
    void log(const QString &line);

    template <typename Slot> void inSession(Slot slot);

    QString m_settingsFile;
    QString m_projectFile;
    QString m_albumFolder;
    // Held by reference, so the Prompts object must outlive this window.
    Prompts &m_prompts;
    AccountBook m_book;
    QThread m_thread;
    FtpSession *m_session = nullptr;
    // Holds the values a Publish Album started with, so onPublishChecked can finish with those
    // same values once the check comes back.
    struct PublishRequest {
        QString projectFile;
        QString albumFolder;
        QString accountName;
        AlbumPublisher::Target target;
    };
    PublishRequest m_publishing; // the Publish Album waiting for its check
    // A 64-bit count, so sizes beyond the range of a 32-bit int still fit.
    qint64 m_transferSize = 0;
    bool m_layoutRead = false;

    QAction *m_connect = nullptr;
    QAction *m_disconnect = nullptr;
    QAction *m_quit = nullptr;
    QAction *m_upload = nullptr;
    QAction *m_refreshLocal = nullptr;
    QAction *m_upDir = nullptr;
    QAction *m_refresh = nullptr;
    QAction *m_newDir = nullptr;
    QAction *m_clearLog = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_setRemoteDir = nullptr;
    QAction *m_abort = nullptr;
    QAction *m_publish = nullptr;

    QComboBox *m_accountsChooser = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    FtpLocalPane *m_local = nullptr;
    FtpRemotePane *m_remote = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QLabel *m_led = nullptr;
    QLabel *m_statusText = nullptr;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_port = nullptr;
    QComboBox *m_transferMode = nullptr;
    QComboBox *m_serverType = nullptr;
    QComboBox *m_proxyType = nullptr;
    QComboBox *m_security = nullptr;
    QCheckBox *m_passive = nullptr;
    QLineEdit *m_destinationServer = nullptr;
    QLineEdit *m_destinationPort = nullptr;
    QLineEdit *m_destinationUserName = nullptr;
    QLineEdit *m_destinationPassword = nullptr;
    QList<QWidget *> m_accountFields; // with their labels
    QList<QWidget *> m_accountButtons; // New, Edit, Delete
    QList<QWidget *> m_editButtons; // Save, Cancel
};

}
