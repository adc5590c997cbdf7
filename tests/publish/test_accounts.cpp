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
    EXPECT_TRUE(line.startsWith(QStringLiteral("\"Main, \"\"site\"\"\",\"")));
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
    EXPECT_NE(ParseAccountLine(line, other)->password, account.password);

    for (const char *broken : {"\"a\",\"zz\",\"00\",\"u\",1,0,21,0,0,,", "\"a\",\"\",\"\",\"u\",x,0,21,0,0,,", "\"a\",\"\""})
        EXPECT_FALSE(ParseAccountLine(QString::fromLatin1(broken), keys)) << broken;
}

TEST_F(AccountsTest, ScrambledTextIsTwoLowercaseHexDigitsPerCharacterAndKeyed)
{
    const QString plain = QStringLiteral("aaaaaaaaZZ");
    const QString hex = Scramble(plain, QStringLiteral("key"));
    EXPECT_EQ(hex.size(), plain.size() * 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(hex).hasMatch());
    EXPECT_NE(hex.left(2), hex.mid(2, 2)) << "repeated characters do not repeat their digits";
    EXPECT_NE(hex, Scramble(plain, QStringLiteral("other")));
    EXPECT_EQ(Unscramble(hex, QStringLiteral("key")), plain);
    EXPECT_EQ(Unscramble(QString(), QStringLiteral("key")), QString());
    EXPECT_FALSE(Unscramble(QStringLiteral("0A"), QStringLiteral("key"))) << "upper case is not our form";
    EXPECT_FALSE(Unscramble(QStringLiteral("abc"), QStringLiteral("key")));
}

TEST_F(AccountsTest, KeysComeFromTheSettingsFile)
{
    AnsiIniFile(settingsFile()).writeString(QStringLiteral("FTPKeys"), QStringLiteral("ServerKey"), QStringLiteral("mine"));
    const ScrambleKeys keys = ScrambleKeys::fromSettings(settingsFile());
    EXPECT_EQ(keys.serverKey, QStringLiteral("mine"));
    EXPECT_EQ(keys.passwordKey, QString::fromLatin1(ScrambleKeys::kDefaultPasswordKey));
}

TEST_F(AccountsTest, FileKeepsCountKeysSecurityAndIsPrivate)
{
    EXPECT_EQ(AccountFilePath(QStringLiteral("/data/Kelmo.ini")), QStringLiteral("/data/Kelmo.dat"));
    FtpAccount first = sample(QStringLiteral("one"));
    first.security = FtpSecurity::TlsRequired;
    first.remoteDir = QStringLiteral("/www/album");
    store({first, sample(QStringLiteral("two"))});

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(accountFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const Utf16IniFile ini(accountFile());
    EXPECT_EQ(ini.readInteger(QStringLiteral("FTP"), QStringLiteral("Count"), -1), 2);
    EXPECT_EQ(ini.sectionKeys(QStringLiteral("FTP")),
              (QStringList{QStringLiteral("Count"), QStringLiteral("A0"), QStringLiteral("A1")}));
    EXPECT_TRUE(ini.readString(QStringLiteral("FTP"), QStringLiteral("A0"), {}).endsWith(QStringLiteral(",3,,")))
        << "the security lives outside the line";

    AccountFile file(accountFile(), ScrambleKeys());
    file.load();
    EXPECT_EQ(file.names(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(file.account(0)->security, FtpSecurity::TlsRequired);
    EXPECT_EQ(file.account(0)->remoteDir, QStringLiteral("/www/album"));
    EXPECT_EQ(file.account(1)->security, FtpSecurity::TlsIfOffered) << "new accounts try TLS";

    // A key that Count claims but the file lacks reads as "[none]".
    Utf16IniFile(accountFile()).writeInteger(QStringLiteral("FTP"), QStringLiteral("Count"), 3);
    file.load();
    EXPECT_EQ(file.names().value(2), QStringLiteral("[none]"));
    EXPECT_FALSE(file.account(2));
}

TEST_F(AccountsTest, CommandsFollowTheSelectionRules)
{
    store({sample(QStringLiteral("a")), sample(QStringLiteral("b")), sample(QStringLiteral("c")), sample(QStringLiteral("d"))});
    ScriptedPrompts prompts;
    AccountBook book(settingsFile(), prompts);
    ASSERT_EQ(book.file().count(), 4);

    EXPECT_FALSE(book.show(4));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Cannot open Account")});
    ASSERT_TRUE(book.show(1));
    EXPECT_EQ(AnsiIniFile(settingsFile()).readInteger(QStringLiteral("FTP"), QStringLiteral("iNumber"), -1), 1);

    book.edit();
    EXPECT_EQ(book.mode(), AccountBook::Editing);
    FtpAccount changed = book.shown();
    changed.userName = QStringLiteral("renamed");
    EXPECT_EQ(book.save(changed), 1);
    EXPECT_EQ(book.mode(), AccountBook::Idle);
    EXPECT_EQ(book.file().account(1)->userName, QStringLiteral("renamed"));

    book.newAccount();
    EXPECT_EQ(book.mode(), AccountBook::New);
    EXPECT_EQ(book.shown().port, QStringLiteral("21"));
    EXPECT_EQ(book.shown().transferMode, 1);
    EXPECT_EQ(book.save(sample(QStringLiteral("e"))), 4) << "a new account is appended and selected";
    EXPECT_EQ(book.file().count(), 5);

    prompts.answers << Answer::No << Answer::Yes << Answer::Yes;
    EXPECT_FALSE(book.remove(3, QStringLiteral("d")));
    EXPECT_EQ(book.remove(3, QStringLiteral("d")), 2);
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Are you sure to delete account: d"));
    EXPECT_EQ(book.remove(0, QStringLiteral("a")), -1);
    EXPECT_EQ(book.file().names(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("e")}));
    EXPECT_TRUE(book.shown().name.isEmpty());
}

TEST_F(AccountsTest, EditWithoutAccountsSaysSo)
{
    ScriptedPrompts prompts;
    AccountBook book(settingsFile(), prompts);
    book.edit();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Nothing to Edit")});
    EXPECT_EQ(book.mode(), AccountBook::Idle);
    book.setConnected(true);
    book.cancel();
    EXPECT_EQ(book.mode(), AccountBook::Ready);
}
