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
    if (plan.inTheWay().isEmpty())
        return 0;
    printLine(stdout, InTheWayText(plan.notOurs, plan.changedOnServer, plan.manifestFound, publisher.manifestFile()));
    printLine(stdout, QStringLiteral("They would be left as they are. ") + kReplaceHint);
    return 1;
}

AccountFile openAccounts(CliContext &context)
{
    const QString settings = context.session.folders().settingsFile;
    AccountFile file(AccountFilePath(settings), ScrambleKeys::fromSettings(settings));
    file.load();
    return file;
}

int saveAccounts(AccountFile &file)
{
    const FileResult stored = file.save();
    return stored.ok() ? 0 : fail(QStringLiteral("%1: %2").arg(file.path(), stored.error));
}

int addAccount(CliContext &context, const QString &name)
{
    const QHash<QString, QString> &values = context.options;
    if (!values.contains(QStringLiteral("server")) || !values.contains(QStringLiteral("user")) ||
        !values.contains(QStringLiteral("password-stdin"))) {
        printLine(stderr, QStringLiteral("kelmo-cli: account add needs --server, --user and --password-stdin"));
        return 2;
    }
    FtpAccount account;
    account.name = name;
    account.server = values.value(QStringLiteral("server"));
    account.userName = values.value(QStringLiteral("user"));
    account.port = values.value(QStringLiteral("port"), QStringLiteral("21"));
    account.passive = values.contains(QStringLiteral("passive"));
    account.remoteDir = values.value(QStringLiteral("remote-dir"));
    const auto security = ParseSecurityWord(values.value(QStringLiteral("security"), QStringLiteral("try")));
    if (!security)
        return fail(QStringLiteral("--security takes none, try or require"));
    account.security = *security;
    bool portOk = false;
    const int port = account.port.toInt(&portOk);
    if (!portOk || port <= 0 || port > 65535)
        return fail(QStringLiteral("--port takes a number from 1 to 65535"));
    QTextStream in(stdin);
    account.password = in.readLine();

    AccountFile file = openAccounts(context);
    if (file.indexOf(name) >= 0)
        return fail(QStringLiteral("an account named \"%1\" exists already in %2").arg(name, file.path()));
    file.append(account);
    return saveAccounts(file);
}

}

int VerbAccount(CliContext &context)
{
    const QString action = context.args.value(0);
    if (action == QLatin1String("list") && context.args.size() == 1) {
        for (const QString &name : openAccounts(context).names())
            printLine(stdout, name);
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
    const QString album = ProjectAlbumFolder(projectFile);
    if (album.isEmpty() || !QFileInfo(album).isDir())
        return fail(QStringLiteral("%1: the album folder \"%2\" does not exist").arg(projectFile, album));

    const QString name = values.value(QStringLiteral("account"));
    const AccountFile accounts = openAccounts(context);
    const auto account = accounts.account(accounts.indexOf(name));
    if (!account)
        return fail(QStringLiteral("no readable account named \"%1\" in %2").arg(name, accounts.path()));

    AlbumPublisher publisher(projectFile, album, name, AlbumPublisher::Target::ofAccount(*account));
    if (values.contains(QStringLiteral("offline"))) {
        if (!values.contains(QStringLiteral("dry-run")))
            return fail(QStringLiteral("--offline is for a --dry-run; publishing needs the server"));
        return printPlan(publisher.plan(), publisher);
    }
    PublishOptions options;
    options.replaceExisting = values.contains(QStringLiteral("replace-existing"));
    options.verify = values.contains(QStringLiteral("verify"));

    FtpClient client;
    client.events.error = [](const QString &message) { printLine(stderr, message); };
    if (!client.connectTo(FtpLogin::fromAccount(*account)))
        return 1;
    // From here on the summary tells every failure once.
    client.events.error = nullptr;
    if (values.contains(QStringLiteral("dry-run"))) {
        const PublishPlan plan = publisher.check(client, options);
        client.disconnect();
        if (!plan.stopReason.isEmpty())
            return fail(plan.stopReason);
        return printPlan(plan, publisher);
    }
    TerminalPrompts &prompts = context.prompts;
    bool begun = false;
    const PublishSummary summary = publisher.run(client, options, nullptr, [&](const QString &file, int index, int total) {
        if (!begun)
            prompts.progressBegin(total, QStringLiteral("Publishing"));
        begun = true;
        prompts.progressStep(index, file);
    });
    if (begun)
        prompts.progressEnd();
    client.disconnect();
    printLine(stdout, summary.text());
    if (!summary.notOurs.isEmpty() || !summary.changedOnServer.isEmpty())
        printLine(stdout, kReplaceHint);
    return summary.complete() ? 0 : 1;
}
