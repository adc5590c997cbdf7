#include "publish/FtpAccounts.h"

#include "core/Csv.h"
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>

namespace kelmo {

namespace {

const QString kSection = QStringLiteral("FTP");
// Beside the account lines, so the lines keep their eleven fields.
const QString kExtraSection = QStringLiteral("Kelmo");
const QString kNone = QStringLiteral("[none]");

constexpr int kAccountFields = 11;

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Position-dependent so that repeated characters do not show as repeated digit pairs.
unsigned char maskAt(const QByteArray &key, qsizetype i)
{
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
    return QStringLiteral("try");
}

std::optional<FtpSecurity> ParseSecurityWord(const QString &word)
{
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

const QStringList &FtpProxyTypeNames()
{
    static const QStringList names{QStringLiteral("None"), QStringLiteral("Host"), QStringLiteral("Host User"),
                                   QStringLiteral("Open"), QStringLiteral("Site"), QStringLiteral("User Site")};
    return names;
}

ScrambleKeys ScrambleKeys::fromSettings(const QString &settingsFile)
{
    ScrambleKeys keys;
    const AnsiIniFile ini(settingsFile);
    const QString section = QStringLiteral("FTPKeys");
    keys.serverKey = ini.readString(section, QStringLiteral("ServerKey"), keys.serverKey);
    keys.passwordKey = ini.readString(section, QStringLiteral("PasswordKey"), keys.passwordKey);
    return keys;
}

QString Scramble(const QString &plain, const QString &key)
{
    const QByteArray bytes = plain.toUtf8();
    const QByteArray keyBytes = key.toUtf8();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(static_cast<unsigned char>(bytes.at(i)) ^ maskAt(keyBytes, i));
    return QString::fromLatin1(out.toHex());
}

std::optional<QString> Unscramble(const QString &hex, const QString &key)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : hex) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return std::nullopt;
    }
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const QByteArray keyBytes = key.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<unsigned char>(bytes.at(i)) ^ maskAt(keyBytes, i));
    return QString::fromUtf8(bytes);
}

QString AccountLine(const FtpAccount &account, const ScrambleKeys &keys)
{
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
    if (!server || !password || !mode || !type || !proxy)
        return std::nullopt;
    account.server = *server;
    account.password = *password;
    account.transferMode = *mode;
    account.serverType = *type;
    account.port = csv.field(6);
    account.passive = csv.field(7) == QLatin1String("1");
    account.proxyType = *proxy;
    return account;
}

QString AccountFilePath(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dat");
}

AccountFile::AccountFile(const QString &path, const ScrambleKeys &keys)
    : m_path(path)
    , m_keys(keys)
{
}

void AccountFile::load()
{
    m_lines.clear();
    m_extra.clear();
    // The Unicode flavour returns the quoted line as stored.
    const Utf16IniFile ini(m_path);
    const int count = ini.readInteger(kSection, QStringLiteral("Count"), -1);
    for (int n = 0; n < count; ++n) {
        m_lines << ini.readString(kSection, QStringLiteral("A%1").arg(n), kNone);
        const QString word = ini.readString(kExtraSection, QStringLiteral("Security%1").arg(n), QString());
        m_extra << Extra{ParseSecurityWord(word).value_or(FtpSecurity::TlsIfOffered),
                         ini.readString(kExtraSection, QStringLiteral("RemoteDir%1").arg(n), QString())};
    }
}

FileResult AccountFile::save()
{
    // Made private before the first byte of a line goes in; later stores keep the permissions.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(m_path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(ownerOnly);

    Utf16IniFile ini(m_path);
    ini.setBatchMode(true);
    ini.eraseSection(kSection);
    ini.eraseSection(kExtraSection);
    ini.writeInteger(kSection, QStringLiteral("Count"), count());
    for (int n = 0; n < count(); ++n)
        ini.writeString(kSection, QStringLiteral("A%1").arg(n), m_lines.at(n));
    for (int n = 0; n < count(); ++n) {
        ini.writeString(kExtraSection, QStringLiteral("Security%1").arg(n), SecurityWord(m_extra.at(n).security));
        ini.writeString(kExtraSection, QStringLiteral("RemoteDir%1").arg(n), m_extra.at(n).remoteDir);
    }
    const FileResult stored = ini.store();
    file.setPermissions(ownerOnly);
    return stored;
}

QStringList AccountFile::names() const
{
    QStringList names;
    for (const QString &line : m_lines)
        names << split(line).field(0);
    return names;
}

int AccountFile::indexOf(const QString &name) const
{
    return int(names().indexOf(name));
}

std::optional<FtpAccount> AccountFile::account(int index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    auto account = ParseAccountLine(m_lines.at(index), m_keys);
    if (account) {
        account->security = m_extra.at(index).security;
        account->remoteDir = m_extra.at(index).remoteDir;
    }
    return account;
}

void AccountFile::replace(int index, const FtpAccount &account)
{
    m_lines[index] = AccountLine(account, m_keys);
    m_extra[index] = Extra{account.security, account.remoteDir};
}

void AccountFile::append(const FtpAccount &account)
{
    m_lines << AccountLine(account, m_keys);
    m_extra << Extra{account.security, account.remoteDir};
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
    m_file.load();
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
    AnsiIniFile(m_settingsFile).writeInteger(kSection, QStringLiteral("iNumber"), index);
    return true;
}

void AccountBook::newAccount()
{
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
    m_editing = m_shown;
    m_mode = Editing;
}

int AccountBook::save(const FtpAccount &fields)
{
    if (m_mode == Editing && m_editing >= 0 && m_editing < m_file.count())
        m_file.replace(m_editing, fields);
    else if (m_mode == New)
        m_file.append(fields);
    storeFile();
    m_file.load();
    if (m_mode == Editing || m_mode == New) {
        m_fields = fields;
        m_shown = m_editing;
    }
    leaveEditing();
    return m_editing;
}

void AccountBook::storeFile()
{
    if (const FileResult stored = m_file.save(); !stored.ok())
        m_prompts.error(QStringLiteral("The account file %1 could not be written: %2").arg(m_file.path(), stored.error));
}

void AccountBook::cancel()
{
    if (m_file.count() > 0 && m_shown >= 0)
        show(m_shown);
    leaveEditing();
}

std::optional<int> AccountBook::remove(int selected, const QString &nameShown)
{
    if (selected < 0 || selected >= m_file.count())
        return std::nullopt;
    if (m_prompts.message(MessageKind::Confirmation, QStringLiteral("Are you sure to delete account: ") + nameShown,
                          Buttons::YesNo) != Answer::Yes)
        return std::nullopt;
    m_file.remove(selected);
    storeFile();
    m_file.load();
    m_fields.name.clear();
    m_fields.server.clear();
    m_fields.userName.clear();
    m_fields.password.clear();
    m_fields.port = QStringLiteral("21");
    const int next = selected > 0 ? selected - 1 : -1;
    m_shown = next;
    return next;
}

}
