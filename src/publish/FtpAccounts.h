#pragma once

#include "core/FileResult.h"
#include "core/Prompts.h"

#include <QString>
#include <QStringList>

#include <optional>

// The stored FTP accounts: one CSV line each in the account file beside the settings file, the
// server and password scrambled. The scrambling keeps them from the casual eye only: anyone with
// the file and this program reads them back. It is obfuscation, not encryption.
namespace kelmo {

class Utf16IniFile;

enum class FtpSecurity { None, TlsIfOffered, TlsRequired };

// "none", "try", "require": the words of the account file and of kelmo-cli.
QString SecurityWord(FtpSecurity security);
std::optional<FtpSecurity> ParseSecurityWord(const QString &word);

// The server behind a proxy and the login there.
struct FtpDestination {
    QString server;
    QString port = QStringLiteral("21");
    QString userName;
    QString password;
    friend bool operator==(const FtpDestination &, const FtpDestination &) = default;
};

// The defaults are those of an account made now: passive (most users are behind NAT) and TLS
// required. A stored account keeps its own mode, and reads as "TLS if offered" without a word.
struct FtpAccount {
    QString name;
    QString server; // with a proxy: the proxy's, like the port, the user name and the password
    QString password;
    QString userName;
    int transferMode = 1; // 0 "Ascii", 1 "Binary"
    int serverType = 0; // index in FtpServerTypeNames()
    QString port = QStringLiteral("21");
    bool passive = true;
    int proxyType = 0; // index in FtpProxyTypeNames()
    FtpSecurity security = FtpSecurity::TlsRequired;
    // Where Publish Album puts the album; empty: the login folder.
    QString remoteDir;
    FtpDestination destination; // used only with a proxy
};

const QStringList &FtpTransferModeNames();
const QStringList &FtpServerTypeNames();
const QStringList &FtpProxyTypeNames();

// The proxy type that logs in as "USER user@host" to the proxy, the one style Kelmo speaks.
constexpr int kUserSiteProxy = 5;
// Why a proxy type cannot be used (its commands before the login); empty for "None" and "User Site".
QString ProxyTypeRefusal(int proxyType);

// Why the account cannot be stored: an empty name, a name with a line break or a path separator,
// a login value with a line break; empty when it can.
QString AccountRefusal(const FtpAccount &account);

// The two key texts of the scrambling; settings of their own (section "FTPKeys" of the settings
// file), so that a site can choose its own.
struct ScrambleKeys {
    static constexpr const char *kDefaultServerKey = "Kelmo server key 7Q2";
    static constexpr const char *kDefaultPasswordKey = "Kelmo password key Z94";
    QString serverKey = QString::fromLatin1(kDefaultServerKey);
    QString passwordKey = QString::fromLatin1(kDefaultPasswordKey);

    static ScrambleKeys fromSettings(const QString &settingsFile);
};

// Two lowercase hexadecimal digits per byte of the text's UTF-8 form (one per character for
// ASCII). Unscramble gives nothing for text that is not such digits.
QString Scramble(const QString &plain, const QString &key);
std::optional<QString> Unscramble(const QString &hex, const QString &key);

// The account line: fields 0 to 3 quoted, 4 to 8 bare, two empty fields at the end.
QString AccountLine(const FtpAccount &account, const ScrambleKeys &keys);
// Nothing when the line has too few fields or a number field is not a number.
std::optional<FtpAccount> ParseAccountLine(const QString &line, const ScrambleKeys &keys);

// The settings file's path with ".dat" in place of its extension.
QString AccountFilePath(const QString &settingsFile);
QString DamagedAccountFileMessage(const QString &path, const QString &damage);

// The account file's lines, plus each account's security, publish folder and proxy destination in
// a section of its own so the line keeps its eleven fields. The file is made readable by its owner
// only.
class AccountFile {
public:
    AccountFile(const QString &path, const ScrambleKeys &keys);

    // A missing file means no accounts. A damaged file (a count that is no number, negative or
    // larger than the lines present, a cut last line, no "FTP" section) gives the lines it holds
    // from "A0" on, never a stand-in, and damage() says what is wrong.
    void load();
    // Refused over a damaged file, which would lose what could not be read.
    FileResult save();
    const QString &damage() const { return m_damage; }

    const QString &path() const { return m_path; }
    const ScrambleKeys &keys() const { return m_keys; }
    int count() const { return int(m_lines.size()); }
    const QStringList &lines() const { return m_lines; }
    // Field 0 of each line.
    QStringList names() const;
    int indexOf(const QString &name) const;

    std::optional<FtpAccount> account(int index) const;
    void replace(int index, const FtpAccount &account);
    void append(const FtpAccount &account);
    void remove(int index);

private:
    QString m_path;
    ScrambleKeys m_keys;
    struct Extra {
        FtpSecurity security = FtpSecurity::TlsIfOffered;
        QString remoteDir;
        FtpDestination destination;
    };
    // The lines to read, bounded by those present; sets m_damage.
    int countToRead(const Utf16IniFile &ini, const QByteArray &bytes);
    Extra extraOf(const FtpAccount &account) const { return {account.security, account.remoteDir, account.destination}; }
    QStringList m_lines;
    QList<Extra> m_extra;
    QString m_damage;
};

// The window's account commands and modes without the window: which slot Save fills, what is
// shown, what is asked and told. The window binds its fields to shown().
class AccountBook {
public:
    enum Mode { Idle = 0, Editing = 1, New = 2, Ready = 4, Busy = 5 };

    // settingsFile receives "iNumber" whenever an account is shown. A damaged account file is told.
    AccountBook(const QString &settingsFile, Prompts &prompts);

    AccountFile &file() { return m_file; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    void setConnected(bool connected) { m_connected = connected; }
    bool connected() const { return m_connected; }
    // The account the window shows.
    const FtpAccount &shown() const { return m_fields; }

    // Shows account k; "Cannot open Account" when it cannot be read (the fields keep what they got).
    bool show(int index);
    void newAccount();
    void edit();
    // Stores the fields in the editing slot (mode 1) or as a new last line (mode 2); returns the
    // index to select in the chooser. Nothing, with the reason told and the mode kept, when the
    // fields cannot be stored (AccountRefusal).
    std::optional<int> save(const FtpAccount &fields);
    void cancel();
    // Asks first; returns the index to select afterwards, -1 for none, nothing when not deleted.
    std::optional<int> remove(int selected, const QString &nameShown);

private:
    void leaveEditing() { m_mode = m_connected ? Ready : Idle; }
    // Tells the user when the account file cannot be written.
    bool storeFile();

    QString m_settingsFile;
    Prompts &m_prompts;
    AccountFile m_file;
    FtpAccount m_fields;
    Mode m_mode = Idle;
    bool m_connected = false;
    int m_shown = -1;
    int m_editing = -1;
};

}
