/*
 * Tests the stored FTP accounts: the comma-separated line each account becomes, the hex scrambling
 * of server and password with keys from the settings file, the UTF-16 account file beside the
 * settings file, and the AccountBook that the account window drives. Accounts are written through
 * AccountBook's newAccount and save and read back through AccountFile::load, whose damage text
 * must block every later save. Prompts are scripted, so each test can check the messages shown and
 * give Yes or No answers in order.
 */
#include "core/IniFile.h"
#include "publish/FtpAccounts.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace kelmo;

class AccountsTest : public TempDirTest {
protected:
    QString settingsFile() const { return path(QStringLiteral("Kelmo.ini")); }
    QString accountFile() const { return path(QStringLiteral("Kelmo.dat")); }

    // Commas, quotes, a non-ASCII letter and a port with a leading space check that quoting and
    // plain fields read back unchanged.
    static FtpAccount sample(const QString &name)
    {
        FtpAccount account;
        account.name = name;
        account.server = QStringLiteral("ftp.example.org");
        account.password = QStringLiteral("pa,ss\"wörd");
        account.userName = QStringLiteral("user \"x\", y");
        account.serverType = 2;
        account.port = QStringLiteral(" 2121");
        account.passive = true;
        account.proxyType = 3;
        return account;
    }

    // Writes the accounts through the window's commands.
    void store(const QList<FtpAccount> &accounts)
    {
        ScriptedPrompts prompts;
        AccountBook book(settingsFile(), prompts);
        for (const FtpAccount &account : accounts) {
            book.newAccount();
            book.save(account);
        }
    }
};

TEST_F(AccountsTest, LineHasElevenFieldsQuotedScrambledAndReadsBackUnchanged)
{
    const ScrambleKeys keys;
    const FtpAccount account = sample(QStringLiteral("Main, \"site\""));
    const QString line = AccountLine(account, keys);
    // Quotes inside a field are doubled, as the name at the start shows; the scrambled server
    // field follows it.
    EXPECT_TRUE(line.startsWith(QStringLiteral("\"Main, \"\"site\"\"\",\"")));
    // The eleven fields are name, server, password, user, transfer mode 1, server type 2, the port
    // as written, passive 1, proxy 3 and two empty fields.
    EXPECT_TRUE(line.endsWith(QStringLiteral(",\"user \"\"x\"\", y\",1,2, 2121,1,3,,"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("example"))) << "the server is never stored in plain";

    const auto back = ParseAccountLine(line, keys);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, account.name);
    EXPECT_EQ(back->server, account.server);
    EXPECT_EQ(back->password, account.password);
    EXPECT_EQ(back->userName, account.userName);
    EXPECT_EQ(back->port, account.port);
    EXPECT_EQ(back->transferMode, 1);
    EXPECT_EQ(back->serverType, 2);
    EXPECT_TRUE(back->passive);
    EXPECT_EQ(back->proxyType, 3);

    // A wrong key reads something else, never the plain text.
    ScrambleKeys other;
    other.passwordKey = QStringLiteral("another key");
    // With the wrong key the line still parses; only the password text comes out different.
    EXPECT_NE(ParseAccountLine(line, other)->password, account.password);

    // Refused lines: a server field that is not hex, a letter where a number belongs, and a line
    // with too few fields.
    for (const char *broken : {"\"a\",\"zz\",\"00\",\"u\",1,0,21,0,0,,", "\"a\",\"\",\"\",\"u\",x,0,21,0,0,,", "\"a\",\"\""})
        EXPECT_FALSE(ParseAccountLine(QString::fromLatin1(broken), keys)) << broken;
}

TEST_F(AccountsTest, ScrambledTextIsTwoLowercaseHexDigitsPerCharacterAndKeyed)
{
    const QString plain = QStringLiteral("aaaaaaaaZZ");
    const QString hex = Scramble(plain, QStringLiteral("key"));
    EXPECT_EQ(hex.size(), plain.size() * 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(hex).hasMatch());
    // Each character gives two hex digits, yet equal characters give different digits, so the
    // output depends on more than the character itself.
    EXPECT_NE(hex.left(2), hex.mid(2, 2)) << "repeated characters do not repeat their digits";
    EXPECT_NE(hex, Scramble(plain, QStringLiteral("other")));
    EXPECT_EQ(Unscramble(hex, QStringLiteral("key")), plain);
    // Empty text unscrambles to an empty string, which counts as success, unlike the refusals
    // below.
    EXPECT_EQ(Unscramble(QString(), QStringLiteral("key")), QString());
    EXPECT_FALSE(Unscramble(QStringLiteral("0A"), QStringLiteral("key"))) << "upper case is not our form";
    // An odd number of digits cannot pair up into characters.
    EXPECT_FALSE(Unscramble(QStringLiteral("abc"), QStringLiteral("key")));
}

TEST_F(AccountsTest, KeysComeFromTheSettingsFile)
{
    AnsiIniFile(settingsFile()).writeString(QStringLiteral("FTPKeys"), QStringLiteral("ServerKey"), QStringLiteral("mine"));
    const ScrambleKeys keys = ScrambleKeys::fromSettings(settingsFile());
    EXPECT_EQ(keys.serverKey, QStringLiteral("mine"));
    // A key missing from the FTPKeys section falls back to its built-in default.
    EXPECT_EQ(keys.passwordKey, QString::fromLatin1(ScrambleKeys::kDefaultPasswordKey));
}

TEST_F(AccountsTest, FileKeepsCountKeysSecurityAndIsPrivate)
{
    // The account file sits beside the settings file, with its suffix changed to .dat.
    EXPECT_EQ(AccountFilePath(QStringLiteral("/data/Kelmo.ini")), QStringLiteral("/data/Kelmo.dat"));
    FtpAccount first = sample(QStringLiteral("one"));
    first.security = FtpSecurity::TlsRequired;
    first.remoteDir = QStringLiteral("/www/album");
    store({first, sample(QStringLiteral("two"))});

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(accountFile()).constData(), &info), 0);
    // Only the owner may read or write the file, since it holds the scrambled passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const Utf16IniFile ini(accountFile());
    EXPECT_EQ(ini.readInteger(QStringLiteral("FTP"), QStringLiteral("Count"), -1), 2);
    // Count comes first, then one key per account, numbered from 0.
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("FTP")),
              (QStringList{QStringLiteral("Count"), QStringLiteral("A0"), QStringLiteral("A1")}));
    // TLS required is not part of the line, whose last number is still the proxy type 3.
    EXPECT_TRUE(ini.readString(QStringLiteral("FTP"), QStringLiteral("A0"), {}).endsWith(QStringLiteral(",3,,")))
        << "the security lives outside the line";

    AccountFile file(accountFile(), ScrambleKeys());
    file.load();
    EXPECT_EQ(file.names(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(file.account(0)->security, FtpSecurity::TlsRequired);
    EXPECT_EQ(file.account(0)->remoteDir, QStringLiteral("/www/album"));
    // The second sample left security at its default, which is TLS required.
    EXPECT_EQ(file.account(1)->security, FtpSecurity::TlsRequired) << "accounts made now require TLS";
}

TEST_F(AccountsTest, StoredAccountsKeepTheirModeAndReadAsTlsIfOfferedWithoutAWord)
{
    // As written before the security word and passive mode by default: active, no section of Kelmo's.
    const QString line =
        AccountLine(sample(QStringLiteral("old")), ScrambleKeys()).replace(QStringLiteral(",1,3,,"), QStringLiteral(",0,0,,"));
    // The count and line are written by hand in UTF-16 with CR LF, with no Kelmo section at all.
    writeBytes(accountFile(), utf16le(QStringLiteral("[FTP]\r\nCount=1\r\nA0=%1\r\n").arg(line)));
    AccountFile file(accountFile(), ScrambleKeys());
    file.load();
    ASSERT_TRUE(file.account(0));
    // Without a stored security word the account reads as TLS if offered, and the line's 0 keeps
    // it active; neither counts as damage.
    EXPECT_EQ(file.account(0)->security, FtpSecurity::TlsIfOffered);
    EXPECT_FALSE(file.account(0)->passive);
    EXPECT_TRUE(file.damage().isEmpty()) << file.damage().toStdString();

    const FtpAccount made;
    // A newly made account, unlike an old stored one, defaults to passive and TLS required.
    EXPECT_TRUE(made.passive);
    EXPECT_EQ(made.security, FtpSecurity::TlsRequired);
}

TEST_F(AccountsTest, ProxyDestinationIsScrambledInKelmosSectionAndOnlyWhereSet)
{
    FtpAccount proxied = sample(QStringLiteral("behind"));
    proxied.proxyType = kUserSiteProxy;
    proxied.destination = {QStringLiteral("ftp.destination.example"), QStringLiteral("2121"), QStringLiteral("anna"),
                           QStringLiteral("dest-secret")};
    store({sample(QStringLiteral("plain")), proxied});
    const QString text = DecodeTextFile(readBytes(accountFile()));
    // The destination server and password appear only in scrambled form.
    EXPECT_FALSE(text.contains(QStringLiteral("destination.example")));
    EXPECT_FALSE(text.contains(QStringLiteral("dest-secret")));
    const Utf16IniFile ini(accountFile());
    // Keys containing 0 belong to the first account: it has a security and a remote folder but no
    // destination keys, because it has no proxy.
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("Kelmo")).filter(QStringLiteral("0")),
              (QStringList{QStringLiteral("Security0"), QStringLiteral("RemoteDir0")}))
        << "an account without a proxy adds no keys";
    EXPECT_TRUE(ini.hasKey(QStringLiteral("Kelmo"), QStringLiteral("DestinationServer1")));
    // In the line kUserSiteProxy is stored as 5, after passive 1.
    EXPECT_TRUE(ini.readString(QStringLiteral("FTP"), QStringLiteral("A1"), {}).endsWith(QStringLiteral(",1,5,,")));

    AccountFile file(accountFile(), ScrambleKeys());
    file.load();
    EXPECT_EQ(file.account(1)->destination, proxied.destination);
    EXPECT_EQ(file.account(0)->destination, FtpDestination());
}

TEST_F(AccountsTest, ADamagedFileListsWhatItHoldsAndIsNeverWrittenOver)
{
    const ScrambleKeys keys;
    const QString a0 = QStringLiteral("A0=") + AccountLine(sample(QStringLiteral("web")), keys) + QStringLiteral("\r\n");
    const QString a1 = QStringLiteral("A1=") + AccountLine(sample(QStringLiteral("shop")), keys) + QStringLiteral("\r\n");
    struct DamageCase {
        QString text;
        QStringList names;
        const char *damage;
    };
    const DamageCase cases[] = {
        // Cut short in the middle of the second line, under a count of 11.
        {QStringLiteral("[FTP]\r\nCount=11\r\n") + a0 + a1.left(12),
         {QStringLiteral("web"), QStringLiteral("shop")},
         "the account count is 11 but the file holds 2 accounts"},
        {QStringLiteral("[FTP]\r\nCount=2\r\n") + a0 + a1.chopped(2),
         {QStringLiteral("web"), QStringLiteral("shop")},
         "cut short"},
        {QStringLiteral("[FTP]\r\nCount=x\r\n") + a0, {QStringLiteral("web")}, "\"x\" is not a number"},
        {QStringLiteral("[FTP]\r\nCount=-3\r\n") + a0, {QStringLiteral("web")}, "\"-3\" is not a number"},
        {QStringLiteral("[FTP]\r\n") + a0 + a1, {QStringLiteral("web"), QStringLiteral("shop")}, "no account count"},
        {QStringLiteral("[Other]\r\nx=1\r\n"), {}, "no \"FTP\" section"},
        // Sound: fewer lines read than present, or none at all.
        {QStringLiteral("[FTP]\r\nCount=1\r\n") + a0 + a1, {QStringLiteral("web")}, nullptr},
        {QStringLiteral("[FTP]\r\nCount=0\r\n"), {}, nullptr},
        {QString(), {}, nullptr},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Empty text writes a zero-byte file, not encoded empty text.
        const QByteArray bytes = c.text.isEmpty() ? QByteArray() : utf16le(c.text);
        writeBytes(accountFile(), bytes);
        AccountFile file(accountFile(), keys);
        file.load();
        EXPECT_EQ(file.names(), c.names);
        if (!c.damage) {
            EXPECT_TRUE(file.damage().isEmpty()) << file.damage().toStdString();
            continue;
        }
        // Each damaged file names what is wrong; after that, a direct save and a save through the
        // window must both leave the bytes untouched.
        EXPECT_TRUE(file.damage().contains(QLatin1String(c.damage))) << file.damage().toStdString();
        file.append(sample(QStringLiteral("new")));
        const FileResult saved = file.save();
        EXPECT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error.contains(QStringLiteral("damaged"))) << saved.error.toStdString();
        EXPECT_EQ(readBytes(accountFile()), bytes);

        // The window's commands tell it at once and store nothing either.
        ScriptedPrompts prompts;
        AccountBook book(settingsFile(), prompts);
        // The first prompt, shown on opening, names the damaged file's path.
        EXPECT_TRUE(prompts.texts().value(0).contains(accountFile())) << prompts.texts().join(QLatin1Char('|')).toStdString();
        book.newAccount();
        EXPECT_FALSE(book.save(sample(QStringLiteral("new"))));
        EXPECT_EQ(readBytes(accountFile()), bytes);
    }
}

TEST_F(AccountsTest, NamesAndLoginValuesThatCannotBeStoredAreRefused)
{
    struct RefusalCase {
        const char *what;
        void (*spoil)(FtpAccount &);
    };
    const RefusalCase cases[] = {
        {"empty name", [](FtpAccount &a) { a.name.clear(); }},
        {"blank name", [](FtpAccount &a) { a.name = QStringLiteral("  "); }},
        {"name with a line break", [](FtpAccount &a) { a.name = QStringLiteral("web\nx"); }},
        {"name with a slash", [](FtpAccount &a) { a.name = QStringLiteral("../web"); }},
        {"name with a backslash", [](FtpAccount &a) { a.name = QStringLiteral("a\\b"); }},
        {"server with CR", [](FtpAccount &a) { a.server = QStringLiteral("h\rDELE x"); }},
        {"user with LF", [](FtpAccount &a) { a.userName = QStringLiteral("u\nDELE x"); }},
        {"password with CR LF", [](FtpAccount &a) { a.password = QStringLiteral("p\r\nDELE x"); }},
        {"destination user with LF", [](FtpAccount &a) { a.destination.userName = QStringLiteral("u\nx"); }},
        {"destination password with CR", [](FtpAccount &a) { a.destination.password = QStringLiteral("p\rx"); }},
    };
    // Commas and quotes in a name are accepted; only the cases above are refused.
    EXPECT_TRUE(AccountRefusal(sample(QStringLiteral("web, \"main\""))).isEmpty());
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.what);
        FtpAccount account = sample(QStringLiteral("web"));
        // Each case spoils one field of an otherwise storable account.
        c.spoil(account);
        EXPECT_FALSE(AccountRefusal(account).isEmpty());

        ScriptedPrompts prompts;
        AccountBook book(settingsFile(), prompts);
        book.newAccount();
        EXPECT_FALSE(book.save(account));
        EXPECT_EQ(book.mode(), AccountBook::New) << "the fields stay open to be corrected";
        // Exactly one prompt is shown, carrying the same text that AccountRefusal gives.
        EXPECT_EQ(prompts.texts(), QStringList{AccountRefusal(account)});
        // Nothing is written, not even an empty file.
        EXPECT_FALSE(QFile::exists(accountFile()));
    }
}

TEST_F(AccountsTest, CommandsFollowTheSelectionRules)
{
    store({sample(QStringLiteral("a")), sample(QStringLiteral("b")), sample(QStringLiteral("c")), sample(QStringLiteral("d"))});
    ScriptedPrompts prompts;
    AccountBook book(settingsFile(), prompts);
    ASSERT_EQ(book.file().count(), 4);

    // Index 4 is one past the last of the four accounts.
    EXPECT_FALSE(book.show(4));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cannot open Account")});
    ASSERT_TRUE(book.show(1));
    // Showing an account stores its index as iNumber in the settings file.
    EXPECT_EQ(AnsiIniFile(settingsFile()).readInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), -1), 1);

    book.edit();
    EXPECT_EQ(book.mode(), AccountBook::Editing);
    FtpAccount changed = book.shown();
    changed.userName = QStringLiteral("renamed");
    // save returns the index of the stored account, here the edited one at 1, and ends editing.
    EXPECT_EQ(book.save(changed), 1);
    EXPECT_EQ(book.mode(), AccountBook::Idle);
    EXPECT_EQ(book.file().account(1)->userName, QStringLiteral("renamed"));

    book.newAccount();
    EXPECT_EQ(book.mode(), AccountBook::New);
    // A new account starts with port 21 and transfer mode 1.
    EXPECT_EQ(book.shown().port, QStringLiteral("21"));
    EXPECT_EQ(book.shown().transferMode, 1);
    EXPECT_EQ(book.save(sample(QStringLiteral("e"))), 4) << "a new account is appended and selected";
    EXPECT_EQ(book.file().count(), 5);

    // Answers are used in order: No for the first removal, then Yes for the next two.
    prompts.answers << Answer::No << Answer::Yes << Answer::Yes;
    EXPECT_FALSE(book.remove(3, QStringLiteral("d")));
    // After d at index 3 is removed the selection moves to the entry before it, index 2; removing
    // the first entry leaves −1.
    EXPECT_EQ(book.remove(3, QStringLiteral("d")), 2);
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Are you sure to delete account: d"));
    EXPECT_EQ(book.remove(0, QStringLiteral("a")), -1);
    EXPECT_EQ(book.file().names(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e")}));
    // With the selection at −1 no account is shown.
    EXPECT_TRUE(book.shown().name.isEmpty());
}

TEST_F(AccountsTest, EditWithoutAccountsSaysSo)
{
    ScriptedPrompts prompts;
    AccountBook book(settingsFile(), prompts);
    // Editing with no accounts only shows a prompt and stays idle.
    book.edit();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Nothing to Edit")});
    EXPECT_EQ(book.mode(), AccountBook::Idle);
    book.setConnected(true);
    // Cancelling while connected leaves the book Ready rather than Idle.
    book.cancel();
    EXPECT_EQ(book.mode(), AccountBook::Ready);
}
