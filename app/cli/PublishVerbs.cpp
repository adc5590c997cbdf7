/*
 * Implements the FTP verbs. account manages the stored account file, and publish uploads a
 * project's album folder with AlbumPublisher. Accounts are read from a file whose path is derived
 * from the settings file, with keys the settings give, then changed in memory and saved back
 * whole. Publishing either prints a plan (offline, or checked against the server with --dry-run)
 * or runs the upload with progress on the terminal and prints a summary. Exits are 0 for success,
 * 1 for failure and 2 for a usage error.
 */
#include "TerminalPrompts.h"
#include "Verbs.h"

#include "core/ProgramSession.h"
#include "core/TextUtils.h"
#include "publish/AlbumPublisher.h"
#include "publish/FtpAccounts.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace kelmo;

namespace {

// Server replies and file names are text from outside: no control character reaches the terminal.
void printLine(std::FILE *out, const QString &text)
{
    QString printable;
    // Each line is filtered separately and given its own newline, so the output always ends with
    // one.
    for (const QString &line : text.split(QLatin1Char('\n')))
        printable += PrintableText(line) + QLatin1Char('\n');
    std::fputs(printable.toLocal8Bit().constData(), out);
}

int fail(const QString &text)
{
    printLine(stderr, QStringLiteral("error: ") + text);
    return 1;
}

const QString kReplaceHint = QStringLiteral("Publish with --replace-existing to replace them.");

// A dry run's plan; exit 1 when the run would leave files in its way.
int printPlan(const PublishPlan &plan, const AlbumPublisher &publisher)
{
    for (const QString &file : plan.upload)
        printLine(stdout, QStringLiteral("upload ") + file);
    for (const QString &file : plan.remove)
        printLine(stdout, QStringLiteral("delete ") + file);
    printLine(stdout,
              QStringLiteral("%1 to upload, %2 unchanged, %3 to delete")
                  .arg(plan.upload.size())
                  .arg(plan.unchanged.size())
                  .arg(plan.remove.size()));
    // Files in the way are described through InTheWayText from the not-ours and changed-on-server
    // lists.
    if (plan.inTheWay().isEmpty())
        return 0;
    printLine(stdout, InTheWayText(plan.notOurs, plan.changedOnServer, plan.manifestFound, publisher.manifestFile()));
    printLine(stdout, QStringLiteral("They would be left as they are. ") + kReplaceHint);
    return 1;
}

AccountFile openAccounts(CliContext &context)
{
    const QString settings = context.session.folders().settingsFile;
    // The result of load is not checked here; the list verb reports damage afterwards through
    // damage().
    AccountFile file(AccountFilePath(settings), ScrambleKeys::fromSettings(settings));
    file.load();
    return file;
}

int saveAccounts(AccountFile &file)
{
    const FileResult stored = file.save();
    // A failed save names the account file and the error, and exits 1.
    return stored.ok() ? 0 : fail(QStringLiteral("%1: %2").arg(file.path(), stored.error));
}

// "none", "host", "host-user", "open", "site", "user-site": the proxy types' names as options.
std::optional<int> proxyTypeOf(const QString &word)
{
    const QStringList &names = FtpProxyTypeNames();
    for (int type = 0; type < names.size(); ++type) {
        // Names are compared lower-cased with spaces turned to dashes, so "Host User" matches
        // "host-user"; the position in the list is returned as the type.
        if (names.at(type).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) == word)
            return type;
    }
    return std::nullopt;
}

bool isPort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // Accepts 1 to 65535; "0", "70000" and "21x" are refused.
    return ok && port > 0 && port <= 65535;
}

int addAccount(CliContext &context, const QString &name)
{
    const QHash<QString, QString> &values = context.options;
    const auto given = [&](const char *option) { return values.contains(QLatin1String(option)); };
    const auto value = [&](const char *option, const QString &fallback = QString()) {
        return values.value(QLatin1String(option), fallback);
    };
    // Without --proxy, the word is "none".
    const auto proxy = proxyTypeOf(value("proxy", QStringLiteral("none")));
    if (!proxy)
        return fail(QStringLiteral("--proxy takes none, host, host-user, open, site or user-site"));
    if (const QString refusal = ProxyTypeRefusal(*proxy); !refusal.isEmpty())
        return fail(refusal);
    // Through a proxy the one password read is the destination's: the proxy takes no login of its own.
    const bool viaProxy = *proxy != 0;
    const QStringList needed = viaProxy
        ? QStringList{QStringLiteral("server"), QStringLiteral("destination-server"), QStringLiteral("destination-user"),
                      QStringLiteral("password-stdin")}
        : QStringList{QStringLiteral("server"), QStringLiteral("user"), QStringLiteral("password-stdin")};
    // The first missing option stops the verb with exit 2, and the message lists every needed
    // option, for example "account add needs --server, --user, --password-stdin".
    for (const QString &option : needed) {
        if (!values.contains(option)) {
            const QString with = viaProxy ? QStringLiteral(" --proxy") : QString();
            printLine(stderr,
                      QStringLiteral("kelmo-cli: account add%1 needs --%2").arg(with, needed.join(QStringLiteral(", --"))));
            return 2;
        }
    }
    if (given("active") && given("passive"))
        return fail(QStringLiteral("--active and --passive exclude each other"));
    FtpAccount account;
    account.name = name;
    account.server = value("server");
    account.userName = value("user");
    account.port = value("port", QStringLiteral("21"));
    // The account is passive unless --active is given; --passive serves only the conflict check
    // above.
    account.passive = !given("active");
    account.proxyType = *proxy;
    account.remoteDir = value("remote-dir");
    // Without --security, the word for TlsRequired is used.
    const auto security = ParseSecurityWord(value("security", SecurityWord(FtpSecurity::TlsRequired)));
    if (!security)
        return fail(QStringLiteral("--security takes none, try or require"));
    account.security = *security;
    // The port is checked after security, so when both are wrong only security is reported.
    if (!isPort(account.port))
        return fail(QStringLiteral("--port takes a number from 1 to 65535"));
    QTextStream in(stdin);
    // One line read from standard input is the password, without its newline. It is read only
    // after the option checks above, so a refused command line leaves stdin unread.
    const QString password = in.readLine();
    if (viaProxy) {
        account.destination.server = value("destination-server");
        account.destination.port = value("destination-port", QStringLiteral("21"));
        account.destination.userName = value("destination-user");
        account.destination.password = password;
        if (!isPort(account.destination.port))
            return fail(QStringLiteral("--destination-port takes a number from 1 to 65535"));
    } else {
        account.password = password;
    }
    if (const QString refusal = AccountRefusal(account); !refusal.isEmpty())
        return fail(refusal);

    AccountFile file = openAccounts(context);
    // An existing name is refused, not replaced, so names stay unique in the file.
    if (file.indexOf(name) >= 0)
        return fail(QStringLiteral("an account named \"%1\" exists already in %2").arg(name, file.path()));
    file.append(account);
    return saveAccounts(file);
}

}

int VerbAccount(CliContext &context)
{
    const QString action = context.args.value(0);
    // Each action also checks its argument count; a mismatch falls through to the usage message
    // with exit 2.
    if (action == QLatin1String("list") && context.args.size() == 1) {
        const AccountFile file = openAccounts(context);
        // Names are printed before the damage check, so the readable accounts are listed even when
        // the exit is 1.
        for (const QString &name : file.names())
            printLine(stdout, name);
        if (!file.damage().isEmpty())
            return fail(QStringLiteral("%1: the account file is damaged: %2").arg(file.path(), file.damage()));
        return 0;
    }
    if (action == QLatin1String("delete") && context.args.size() == 2) {
        AccountFile file = openAccounts(context);
        const int index = file.indexOf(context.args.at(1));
        if (index < 0)
            return fail(QStringLiteral("no account named \"%1\"").arg(context.args.at(1)));
        file.remove(index);
        return saveAccounts(file);
    }
    if (action == QLatin1String("add") && context.args.size() == 2)
        return addAccount(context, context.args.at(1));
    printLine(stderr, QStringLiteral("kelmo-cli: account takes add NAME, list or delete NAME"));
    return 2;
}

int VerbPublish(CliContext &context)
{
    const QHash<QString, QString> &values = context.options;
    const QString projectFile = QFileInfo(context.args.at(0)).absoluteFilePath();
    if (!QFileInfo(projectFile).isFile())
        return fail(QStringLiteral("%1: no such project file").arg(projectFile));
    // The album folder comes from the project file; an empty or missing folder stops the verb
    // before any account is read.
    const QString album = ProjectAlbumFolder(projectFile);
    if (album.isEmpty() || !QFileInfo(album).isDir())
        return fail(QStringLiteral("%1: the album folder \"%2\" does not exist").arg(projectFile, album));

    const QString name = values.value(QStringLiteral("account"));
    const AccountFile accounts = openAccounts(context);
    const auto account = accounts.account(accounts.indexOf(name));
    if (!account)
        return fail(QStringLiteral("no readable account named \"%1\" in %2").arg(name, accounts.path()));

    AlbumPublisher publisher(projectFile, album, name, AlbumPublisher::Target::ofAccount(*account));
    // --offline is accepted only with --dry-run, and the plan is then made without connecting.
    if (values.contains(QStringLiteral("offline"))) {
        if (!values.contains(QStringLiteral("dry-run")))
            return fail(QStringLiteral("--offline is for a --dry-run; publishing needs the server"));
        return printPlan(publisher.plan(), publisher);
    }
    PublishOptions options;
    options.replaceExisting = values.contains(QStringLiteral("replace-existing"));
    options.verify = values.contains(QStringLiteral("verify"));

    FtpClient client;
    // Connection errors are printed as they happen; when connectTo fails, the verb exits 1 with no
    // further message.
    client.events.error = [](const QString &message) { printLine(stderr, message); };
    if (!client.connectTo(FtpLogin::fromAccount(*account)))
        return 1;
    // From here on the summary tells every failure once.
    client.events.error = nullptr;
    if (values.contains(QStringLiteral("dry-run"))) {
        // A dry run checks against the server; a non-empty stopReason means the check could not
        // finish, and it is reported instead of the plan.
        const PublishPlan plan = publisher.check(client, options);
        client.disconnect();
        if (!plan.stopReason.isEmpty())
            return fail(plan.stopReason);
        return printPlan(plan, publisher);
    }
    TerminalPrompts &prompts = context.prompts;
    bool begun = false;
    const PublishSummary summary = publisher.run(client, options, nullptr, [&](const QString &file, int index, int total) {
        // Progress begins at the first callback, because the total is known only then; a run that
        // reports no file never begins or ends it.
        if (!begun)
            prompts.progressBegin(total, QStringLiteral("Publishing"));
        begun = true;
        prompts.progressStep(index, file);
    });
    if (begun)
        prompts.progressEnd();
    client.disconnect();
    printLine(stdout, summary.text());
    // Files left in place because they are not ours, or were changed on the server, get the
    // --replace-existing hint.
    if (!summary.notOurs.isEmpty() || !summary.changedOnServer.isEmpty())
        printLine(stdout, kReplaceHint);
    return summary.complete() ? 0 : 1;
}
