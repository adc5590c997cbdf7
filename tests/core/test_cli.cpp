/*
 * Runs the command-line front end against the test's own user data folder and checks three things:
 * the version line, the folder report and the settings file it leaves behind, and that an unknown
 * command, no command or extra arguments each exit with code 2 and a usage text on standard error.
 */
#include "TestSupport.h"

class CliTest : public TempDirTest {
protected:
    // Every run is given the fixture's temporary user data folder, so anything the tool creates
    // stays inside the test directory.
    CliRun run(const QStringList &args) { return runCli(args, userDataFolder()); }
};

TEST_F(CliTest, VersionFoldersAndUsage)
{
    const CliRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("Kelmo 3.4\n"));

    const CliRun folders = run({QStringLiteral("folders")});
    EXPECT_EQ(folders.exitCode, 0);
    const QString data = userDataFolder() + QStringLiteral("/Tarvel/Kelmo/");
    EXPECT_TRUE(folders.out.contains(QStringLiteral("\ndata: ") + data + u'\n')) << folders.out.toStdString();
    EXPECT_TRUE(folders.out.contains(QStringLiteral("\nprojects: ") + data + QStringLiteral("Projects/\n")));
    EXPECT_TRUE(folders.out.endsWith(QStringLiteral("mode: Default Mode\n")));
    EXPECT_FALSE(readBytes(data + QStringLiteral("Kelmo.ini")).isEmpty()) << "settings are written at the end";

    for (const QStringList &args : {QStringList{QStringLiteral("frobnicate")}, QStringList{},
                                    QStringList{QStringLiteral("folders"), QStringLiteral("extra")}}) {
        const CliRun bad = run(args);
        EXPECT_EQ(bad.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(bad.err.startsWith(QStringLiteral("usage: kelmo-cli")));
    }
}
