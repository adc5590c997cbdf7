/*
 * Stores FTP accounts in an INI-style file beside the settings file and edits them for the account
 * dialog. Each account is one comma-separated line of eleven fields in the "FTP" section, with
 * server and password scrambled by keys from the settings file. Its newer values (security, remote
 * folder, destination) sit under numbered keys in a separate section. AccountFile keeps the lines
 * and extras as two parallel lists, loads them, records damage and refuses to save a damaged file.
 * AccountBook drives it for the dialog, storing and reloading after each change and tracking which
 * account is shown or edited.
 */
#include "publish/FtpAccounts.h"

#include "core/Csv.h"
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace kelmo {

namespace {

const QString kSection = QStringLiteral("FTP");
// Beside the account lines, so the lines keep their eleven fields.
const QString kExtraSection = QStringLiteral("Kelmo");

// Eleven fields are written, but a line is read once it has nine, because the last two written are
// always empty.
constexpr int kAccountFields = 11;

// Wraps the text in double quotes and doubles any quote inside, so a"b becomes "a""b".
QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Position-dependent so that repeated characters do not show as repeated digit pairs.
unsigned char maskAt(const QByteArray &key, qsizetype i)
{
    // The key repeats over the text: with a three-byte key, byte 4 uses key byte 1 (4 % 3), and
    // the position term is then mixed in by XOR.
    const unsigned char k = key.isEmpty() ? 0 : static_cast<unsigned char>(key.at(i % key.size()));
    return static_cast<unsigned char>(k ^ ((i * 73 + 41) & 0xFF));
}

CsvLine split(const QString &line)
{
    CsvLine csv;
    csv.setSeparator(QStringLiteral(","));
    csv.setSourceString(line);
    return csv;
}

std::optional<int> number(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are ignored; anything else that is not a whole base-10 int gives nullopt,
    // which makes ParseAccountLine refuse the line.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}

QString SecurityWord(FtpSecurity security)
{
    switch (security) {
    case FtpSecurity::None: return QStringLiteral("none");
    case FtpSecurity::TlsIfOffered: return QStringLiteral("try");
    case FtpSecurity::TlsRequired: return QStringLiteral("require");
    }
    // Reached only for a value outside the three enumerators; it reads back as TlsIfOffered.
    return QStringLiteral("try");
}

std::optional<FtpSecurity> ParseSecurityWord(const QString &word)
{
    // The match is exact and case-sensitive, so "Try" or " try" gives nullopt and callers fall
    // back to their own default.
    for (FtpSecurity security : {FtpSecurity::None, FtpSecurity::TlsIfOffered, FtpSecurity::TlsRequired}) {
        if (word == SecurityWord(security))
            return security;
    }
    return std::nullopt;
}

const QStringList &FtpTransferModeNames()
{
    static const QStringList names{QStringLiteral("Ascii"), QStringLiteral("Binary")};
    return names;
}

const QStringList &FtpServerTypeNames()
{
    static const QStringList names{QStringLiteral("Auto Detect"), QStringLiteral("Default "),   QStringLiteral("UNIX "),
                                   QStringLiteral("VM"),          QStringLiteral("VMVPS"),      QStringLiteral("VMSMultinet"),
                                   QStringLiteral("VMSUcx "),     QStringLiteral("NetPresenz"), QStringLiteral("NetTerm"),
                                   QStringLiteral("NetWare")};
    return names;
}

// The proxy types in list order, with what each sends before the server's own login; libcurl
// logs in with one USER and PASS, so only the types that send nothing before it can be used.
struct ProxyType {
    const char *name;
    const char *beforeLogin; // nullptr: nothing
};
constexpr ProxyType kProxyTypes[] = {
    {"None", nullptr},
    {"Host", "the proxy's own USER and PASS"},
    {"Host User", "the proxy's own USER and PASS"},
    {"Open", "OPEN with the server's name"},
    {"Site", "the proxy's own USER and PASS, then SITE with the server's name"},
    {"User Site", nullptr},
};

const QStringList &FtpProxyTypeNames()
{
    // Built once from kProxyTypes, so a name's position in the list is the proxy type number that
    // ProxyTypeRefusal takes.
    static const QStringList names = [] {
        QStringList list;
        for (const ProxyType &type : kProxyTypes)
            list << QString::fromLatin1(type.name);
        return list;
    }();
    return names;
}

QString ProxyTypeRefusal(int proxyType)
{
    // Numbers outside the table, such as -1 or 6, are refused with their own message.
    if (proxyType < 0 || proxyType >= int(std::size(kProxyTypes)))
        return QStringLiteral("The proxy type %1 is unknown; choose \"None\" or \"User Site\".").arg(proxyType);
    const ProxyType &type = kProxyTypes[proxyType];
    // An empty result means accepted: only "None" (0) and "User Site" (5) send nothing before the
    // login.
    if (!type.beforeLogin)
        return {};
    return QStringLiteral("The proxy type \"%1\" needs %2 before the login, which Kelmo does not send: it logs in "
                          "once, with USER and PASS. Choose \"User Site\" (USER user@host to the proxy) or \"None\".")
        .arg(QLatin1String(type.name), QLatin1String(type.beforeLogin));
}

QString AccountRefusal(const FtpAccount &account)
{
    const auto hasLineBreak = [](const QString &text) {
        return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
    };
    // The checks run in order and only the first failure is returned; a name made only of blanks
    // counts as missing.
    if (account.name.trimmed().isEmpty())
        return QStringLiteral("The account needs a name.");
    // Only the name is also refused for "/" and "\"; the other fields may hold them.
    if (hasLineBreak(account.name) || account.name.contains(QLatin1Char('/')) || account.name.contains(QLatin1Char('\\')))
        return QStringLiteral("The account name must not hold a line break, \"/\" or \"\\\".");
    // Each of these goes into a command line: a line break would start a command of the server's choosing.
    const std::pair<const char *, const QString *> values[] = {
        {"server", &account.server},
        {"user name", &account.userName},
        {"password", &account.password},
        {"port", &account.port},
        {"remote folder", &account.remoteDir},
        {"destination server", &account.destination.server},
        {"destination port", &account.destination.port},
        {"destination user name", &account.destination.userName},
        {"destination password", &account.destination.password},
    };
    for (const auto &[what, value] : values) {
        if (hasLineBreak(*value))
            return QStringLiteral("The %1 must not hold a line break.").arg(QLatin1String(what));
    }
    return {};
}

ScrambleKeys ScrambleKeys::fromSettings(const QString &settingsFile)
{
    ScrambleKeys keys;
    const AnsiIniFile ini(settingsFile);
    const QString section = QStringLiteral("FTPKeys");
    // A missing key keeps the struct's default key.
    keys.serverKey = ini.readString(section, QStringLiteral("ServerKey"), keys.serverKey);
    keys.passwordKey = ini.readString(section, QStringLiteral("PasswordKey"), keys.passwordKey);
    return keys;
}

QString Scramble(const QString &plain, const QString &key)
{
    // Works on UTF-8 bytes, so a two-byte character gives two masked bytes and four hex digits;
    // toHex writes lowercase, the only case Unscramble accepts.
    const QByteArray bytes = plain.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(static_cast<unsigned char>(bytes.at(i)) ^ maskAt(keyBytes, i));
    return QString::fromLatin1(out.toHex());
}

std::optional<QString> Unscramble(const QString &hex, const QString &key)
{
    // Odd length, or any character other than a digit or a to f, refuses the text; an empty text
    // passes and gives an empty string.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : hex) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return std::nullopt;
    }
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const QByteArray keyBytes = key.toUtf8();
    // Uses the same position masks as Scramble, so XOR-ing again restores the UTF-8 bytes.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<unsigned char>(bytes.at(i)) ^ maskAt(keyBytes, i));
    return QString::fromUtf8(bytes);
}

QString AccountLine(const FtpAccount &account, const ScrambleKeys &keys)
{
    // Field order: name, scrambled server, scrambled password, user name, transfer mode, server
    // type, port, passive flag, proxy type, then two empty fields; the four text fields are
    // quoted, the port goes in as typed.
    const QStringList fields{quoted(account.name),
                             quoted(Scramble(account.server, keys.serverKey)),
                             quoted(Scramble(account.password, keys.passwordKey)),
                             quoted(account.userName),
                             QString::number(account.transferMode),
                             QString::number(account.serverType),
                             account.port,
                             account.passive ? QStringLiteral("1") : QStringLiteral("0"),
                             QString::number(account.proxyType),
                             QString(),
                             QString()};
    return fields.join(QLatin1Char(','));
}

std::optional<FtpAccount> ParseAccountLine(const QString &line, const ScrambleKeys &keys)
{
    const CsvLine csv = split(line);
    // Nine fields are enough, because fields 9 and 10 are never read.
    if (csv.fieldCount() < kAccountFields - 2)
        return std::nullopt;
    FtpAccount account;
    account.name = csv.field(0);
    account.userName = csv.field(3);
    const auto server = Unscramble(csv.field(1), keys.serverKey);
    const auto password = Unscramble(csv.field(2), keys.passwordKey);
    const auto mode = number(csv.field(4));
    const auto type = number(csv.field(5));
    const auto proxy = number(csv.field(8));
    // A field that fails to unscramble or to read as a number refuses the whole line, so no
    // partial account is returned.
    if (!server || !password || !mode || !type || !proxy)
        return std::nullopt;
    account.server = *server;
    account.password = *password;
    account.transferMode = *mode;
    account.serverType = *type;
    account.port = csv.field(6);
    // Only the exact text "1" sets passive; anything else, including blanks, reads as not passive.
    account.passive = csv.field(7) == QLatin1String("1");
    account.proxyType = *proxy;
    // The line has no word for it: accounts stored before the word read as they worked then.
    account.security = FtpSecurity::TlsIfOffered;
    return account;
}

QString DamagedAccountFileMessage(const QString &path, const QString &damage)
{
    return QStringLiteral("The account file is damaged:\n%1\n%2\nIt is not written until it is repaired or moved away.")
        .arg(path, damage);
}

QString AccountFilePath(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    // Keeps all but the last suffix: "/cfg/kelmo.ini" gives "/cfg/kelmo.dat", and "a.b.ini" gives
    // "a.b.dat".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dat");
}

AccountFile::AccountFile(const QString &path, const ScrambleKeys &keys)
    : m_path(path)
    , m_keys(keys)
{
}

void AccountFile::load()
{
    // Clearing first means a reload never mixes old lines with new ones, and earlier damage is
    // forgotten unless it is found again.
    m_lines.clear();
    m_extra.clear();
    m_damage.clear();
    QFile file(m_path);
    // The raw bytes let countToRead tell an empty or missing file from one without the section,
    // and let it see the file's last character.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The Unicode flavour returns the quoted line as stored.
    const Utf16IniFile ini(m_path);
    // On most kinds of damage the count is the number of lines present, so those accounts can
    // still be shown even though saving is refused.
    const int count = countToRead(ini, bytes);
    for (int n = 0; n < count; ++n) {
        m_lines << ini.readString(kSection, QStringLiteral("A%1").arg(n), QString());
        const auto extra = [&](const char *name) {
            return ini.readString(kExtraSection, QLatin1String(name) + QString::number(n), QString());
        };
        const auto scrambled = [&](const char *name, const QString &scrambleKey) {
            return Unscramble(extra(name), scrambleKey).value_or(QString());
        };
        Extra read;
        // A missing or unknown security word reads as TlsIfOffered, a missing port as "21", and a
        // destination value that fails to unscramble as an empty string.
        read.security = ParseSecurityWord(extra("Security")).value_or(FtpSecurity::TlsIfOffered);
        read.remoteDir = extra("RemoteDir");
        read.destination.server = scrambled("DestinationServer", m_keys.serverKey);
        read.destination.port = ini.readString(kExtraSection, QStringLiteral("DestinationPort%1").arg(n), QStringLiteral("21"));
        read.destination.userName = extra("DestinationUser");
        read.destination.password = scrambled("DestinationPassword", m_keys.passwordKey);
        m_extra << read;
    }
}

int AccountFile::countToRead(const Utf16IniFile &ini, const QByteArray &bytes)
{
    // An empty or unreadable file holds no accounts and is not damage, so a first save can create
    // it.
    if (bytes.isEmpty())
        return 0;
    if (!ini.hasSection(kSection)) {
        m_damage = QStringLiteral("it holds no \"FTP\" section");
        return 0;
    }
    int present = 0;
    // Counts consecutive keys A0, A1 and so on; a gap ends the count, so with A0, A1 and A3
    // present only two are seen.
    while (ini.hasKey(kSection, QStringLiteral("A%1").arg(present)))
        ++present;
    // Example: with A0 to A2 present, Count=2 reads two accounts; Count=5 or no Count marks damage
    // and reads all three; Count=x marks damage too.
    int count = present;
    const QString text = ini.readString(kSection, QStringLiteral("Count"), QString());
    bool ok = false;
    const int stored = text.toInt(&ok, 10);
    if (!ini.hasKey(kSection, QStringLiteral("Count"))) {
        if (present > 0)
            m_damage = QStringLiteral("it holds %1 accounts but no account count").arg(present);
    } else if (!ok || stored < 0) {
        m_damage = QStringLiteral("the account count \"%1\" is not a number of accounts").arg(text);
    } else if (stored > present) {
        m_damage = QStringLiteral("the account count is %1 but the file holds %2 accounts").arg(stored).arg(present);
    } else {
        count = stored;
    }
    // Every line the program writes ends with a line break; a file that does not was cut short.
    const QString whole = DecodeTextFile(bytes);
    // Checked only when nothing else is wrong, so the first damage found is the one reported.
    if (m_damage.isEmpty() && !whole.endsWith(u'\n') && !whole.endsWith(u'\r'))
        m_damage = QStringLiteral("the file ends in the middle of a line: it was cut short");
    return count;
}

FileResult AccountFile::save()
{
    // A damaged file is left as it is, so accounts that could not be read are not lost by a save.
    if (!m_damage.isEmpty())
        return FileResult::failure(
            QStringLiteral("it is damaged (%1) and is not replaced; repair it or move it away").arg(m_damage));
    // Made private before the first byte of a line goes in; later stores keep the permissions.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(m_path);
    // Creating the file empty first gives setPermissions a file to act on.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(ownerOnly);

    Utf16IniFile ini(m_path);
    ini.setBatchMode(true);
    // Both sections are erased and rewritten in full from the lists, so keys of removed accounts
    // do not linger.
    ini.eraseSection(kSection);
    ini.eraseSection(kExtraSection);
    // Count is written together with the lines, so the next load's checks in countToRead agree
    // with it.
    ini.writeInteger(kSection, QStringLiteral("Count"), count());
    for (int n = 0; n < count(); ++n)
        ini.writeString(kSection, QStringLiteral("A%1").arg(n), m_lines.at(n));
    for (int n = 0; n < count(); ++n) {
        const Extra &extra = m_extra.at(n);
        const auto write = [&](const char *name, const QString &value) {
            ini.writeString(kExtraSection, QLatin1String(name) + QString::number(n), value);
        };
        write("Security", SecurityWord(extra.security));
        write("RemoteDir", extra.remoteDir);
        // Only accounts with a destination get its keys, so files without proxies keep their bytes.
        if (extra.destination != FtpDestination()) {
            write("DestinationServer", Scramble(extra.destination.server, m_keys.serverKey));
            write("DestinationPort", extra.destination.port);
            write("DestinationUser", extra.destination.userName);
            write("DestinationPassword", Scramble(extra.destination.password, m_keys.passwordKey));
        }
    }
    const FileResult stored = ini.store();
    // Set again after the store, so the file ends owner-only whatever the store did to it.
    file.setPermissions(ownerOnly);
    return stored;
}

QStringList AccountFile::names() const
{
    QStringList names;
    // Each name is field 0 of its line and needs no unscrambling; the list's order matches the
    // account indexes.
    for (const QString &line : m_lines)
        names << split(line).field(0);
    return names;
}

int AccountFile::indexOf(const QString &name) const
{
    // Returns -1 when no account has the name; with duplicates, the first one's index.
    return int(names().indexOf(name));
}

std::optional<FtpAccount> AccountFile::account(int index) const
{
    // Out-of-range indexes and lines that fail to parse both give nullopt.
    if (index < 0 || index >= count())
        return std::nullopt;
    auto account = ParseAccountLine(m_lines.at(index), m_keys);
    if (account) {
        // The parsed line always carries TlsIfOffered, and the stored extra overrides it here.
        account->security = m_extra.at(index).security;
        account->remoteDir = m_extra.at(index).remoteDir;
        account->destination = m_extra.at(index).destination;
    }
    return account;
}

void AccountFile::replace(int index, const FtpAccount &account)
{
    // Both lists change together, so line n and extra n stay one account; index must lie in 0 to
    // count()-1, since it is not checked here.
    m_lines[index] = AccountLine(account, m_keys);
    m_extra[index] = extraOf(account);
}

void AccountFile::append(const FtpAccount &account)
{
    m_lines << AccountLine(account, m_keys);
    m_extra << extraOf(account);
}

void AccountFile::remove(int index)
{
    m_lines.removeAt(index);
    m_extra.removeAt(index);
}

AccountBook::AccountBook(const QString &settingsFile, Prompts &prompts)
    : m_settingsFile(settingsFile)
    , m_prompts(prompts)
    , m_file(AccountFilePath(settingsFile), ScrambleKeys::fromSettings(settingsFile))
{
    // Loaded once at construction; damage is told to the user here, and AccountFile::save later
    // refuses to write over it.
    m_file.load();
    if (!m_file.damage().isEmpty())
        m_prompts.error(DamagedAccountFileMessage(m_file.path(), m_file.damage()));
}

bool AccountBook::show(int index)
{
    const auto account = m_file.account(index);
    if (!account) {
        // The fields keep what they got: the name and user name when the line splits at all.
        if (index >= 0 && index < m_file.count()) {
            const CsvLine csv = split(m_file.lines().at(index));
            m_fields.name = csv.field(0);
            m_fields.userName = csv.field(3);
        }
        m_prompts.error(QStringLiteral("Cannot open Account"));
        return false;
    }
    m_fields = *account;
    m_shown = index;
    // The shown index is remembered in the settings file under "iNumber".
    AnsiIniFile(m_settingsFile).writeInteger(kSection, QStringLiteral("iNumber"), index);
    return true;
}

void AccountBook::newAccount()
{
    // The new account is appended at the end, so its index is the present count: with three
    // accounts it becomes index 3.
    m_editing = m_file.count();
    m_mode = New;
    m_fields = FtpAccount();
}

void AccountBook::edit()
{
    if (m_file.count() == 0) {
        m_prompts.inform(QStringLiteral("Nothing to Edit"));
        return;
    }
    // Editing always targets the account last shown.
    m_editing = m_shown;
    m_mode = Editing;
}

std::optional<int> AccountBook::save(const FtpAccount &fields)
{
    if (const QString refusal = AccountRefusal(fields); !refusal.isEmpty()) {
        m_prompts.error(refusal);
        return std::nullopt;
    }
    // An Editing index that has gone out of range changes nothing, yet the file is still stored.
    if (m_mode == Editing && m_editing >= 0 && m_editing < m_file.count())
        m_file.replace(m_editing, fields);
    else if (m_mode == New)
        m_file.append(fields);
    const bool stored = storeFile();
    // Reloaded even after a failed store, so the lists match the file on disk again and the
    // unsaved change is dropped.
    m_file.load();
    if (!stored)
        return std::nullopt;
    if (m_mode == Editing || m_mode == New) {
        m_fields = fields;
        m_shown = m_editing;
    }
    leaveEditing();
    // Returns the index that was edited or appended.
    return m_editing;
}

bool AccountBook::storeFile()
{
    const FileResult stored = m_file.save();
    if (!stored.ok())
        m_prompts.error(QStringLiteral("The account file %1 could not be written: %2").arg(m_file.path(), stored.error));
    return stored.ok();
}

void AccountBook::cancel()
{
    // Shows the last shown account again, which puts back the fields the edit changed.
    if (m_file.count() > 0 && m_shown >= 0)
        show(m_shown);
    leaveEditing();
}

std::optional<int> AccountBook::remove(int selected, const QString &nameShown)
{
    if (selected < 0 || selected >= m_file.count())
        return std::nullopt;
    // Nothing changes unless the user answers Yes.
    if (m_prompts.message(MessageKind::Confirmation, QStringLiteral("Are you sure to delete account: ") + nameShown,
                          Buttons::YesNo) != Answer::Yes)
        return std::nullopt;
    m_file.remove(selected);
    const bool stored = storeFile();
    // As in save, a failed store reloads the file and leaves the account in place.
    m_file.load();
    if (!stored)
        return std::nullopt;
    m_fields.name.clear();
    m_fields.server.clear();
    m_fields.userName.clear();
    m_fields.password.clear();
    m_fields.port = QStringLiteral("21");
    // The account before the removed one is selected next: removing index 2 gives 1, and removing
    // index 0 gives none (-1).
    const int next = selected > 0 ? selected - 1 : -1;
    m_shown = next;
    return next;
}

}
