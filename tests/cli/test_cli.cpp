/*
 * Runs kelmo-cli as a separate process and checks what a user sees: the version line, the folders
 * it reports under the test's own data folder, help on stdout with exit 0, and usage errors that
 * exit with 2 and print a hinted message on stderr.
 */
#include "CliFixture.h"

#include <QFileInfo>

class CliTest : public CliFixture { };

TEST_F(CliTest, VersionFoldersAndUsage)
{
    const CliRun version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("Kelmo 3.4\n"));

    const CliRun folders = cli({QStringLiteral("folders")});
    EXPECT_EQ(folders.exitCode, 0);
    const QString data = dataFolder();
    EXPECT_TRUE(folders.out.contains(QStringLiteral("\ndata: ") + data + u'\n')) << folders.out.toStdString();
    EXPECT_TRUE(folders.out.contains(QStringLiteral("\nprojects: ") + data + QStringLiteral("Projects/\n")));
    EXPECT_TRUE(folders.out.endsWith(QStringLiteral("mode: Default Mode\n")));
    EXPECT_FALSE(readBytes(data + QStringLiteral("Kelmo.ini")).isEmpty()) << "settings are written at the end";

    // Usage errors: exit 2, the reason and where help is, on stderr; nothing is started.
    const struct {
        QStringList args;
        const char *hint;
    } usageErrors[] = {
        {{"frobnicate"}, "kelmo-cli --help"},
        {{}, "kelmo-cli --help"},
        {{"folders", "extra"}, "kelmo-cli help folders"},
        {{"create-all", "--frob", "a.dps"}, "kelmo-cli help create-all"},
    };
    for (const auto &c : usageErrors) {
        // Each bad run gets an otherwise unused data folder, so the check after the loop can tell
        // whether any of them created the program's folder there.
        const CliRun bad = runCli(c.args, path(QStringLiteral("unused")));
        EXPECT_EQ(bad.exitCode, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(bad.err.startsWith(QStringLiteral("kelmo-cli: "))) << bad.err.toStdString();
        // The hint is the last line of stderr: an error found after a verb points to that verb's
        // help, and any other error points to the program's --help.
        EXPECT_TRUE(bad.err.endsWith(QStringLiteral("\nTry \"%1\".\n").arg(QLatin1String(c.hint)))) << bad.err.toStdString();
        EXPECT_TRUE(bad.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("unused/Tarvel")))) << "a usage error starts nothing";

    // Help goes to stdout with exit 0.
    const CliRun help = cli({QStringLiteral("create-all"), QStringLiteral("--help")});
    // The same help text as "kelmo-cli help create-all" goes to stdout here, with nothing on
    // stderr.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: kelmo-cli create-all [options] PROJECT.dps\n")))
        << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());
    const CliRun programHelp = cli({QStringLiteral("--help")});
    EXPECT_EQ(programHelp.exitCode, 0);
    EXPECT_TRUE(programHelp.out.contains(QStringLiteral("\n  set-image-path  "))) << programHelp.out.toStdString();
}
