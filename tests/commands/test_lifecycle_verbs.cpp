/*
 * Runs the command-line verbs one after another against a temporary user data folder. The sequence
 * is: build a project and album from a photo folder, save a theme from it and apply others,
 * repoint the pictures after their folder is renamed, and rebuild a deleted thumbnail. Each step
 * reads the project file left by the steps before it. A second test checks which incomplete `new`
 * commands are usage errors (exit 2) and which fail while running (exit 1).
 */
#include "core/IniFile.h"

#include "PictureFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

// The lifecycle verbs of kelmo-cli, run one after another as a user would: a new album, a theme
// saved from it and applied again, the originals moved, the album updated.
class LifecycleVerbsTest : public TempDirTest {
protected:
    // The user data folder is passed on every run, so projects and saved themes land under the
    // test's temporary folder.
    CliRun cli(const QStringList &args) { return runCli(args, userDataFolder()); }
    QString dataFolder() const { return userDataFolder() + QStringLiteral("/Tarvel/Kelmo/"); }
};

TEST_F(LifecycleVerbsTest, NewThemeMoveAndUpdateRoundTrip)
{
    writePicture(path("photos/B.jpg"), 64, 48);
    writePicture(path("photos/a.jpg"), 48, 64);
    // The text file is not a picture and is skipped, which is why Count is expected to be 2.
    writeBytes(path("photos/notes.txt"), "not a picture");

    const CliRun made = cli({"new", "--photos", path("photos"), "--album", path("web/trip"), "--project", "trip",
                             "--title", "Our Trip", "--theme", "Sandstone", "--name", "Ann", "--email", "ann@x.org"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString project = dataFolder() + QStringLiteral("Projects/trip.dps");
    EXPECT_EQ(made.out.trimmed(), project);
    {
        const kelmo::TWIniFile saved(project);
        // a.jpg comes before B.jpg, so the order is not a plain byte-wise sort, where uppercase B
        // would sort first.
        EXPECT_EQ(saved.readString("Thumbs", "Thumb0", QString()), path("photos/a.jpg"));
        EXPECT_EQ(saved.readString("Thumbs", "Count", QString()), QStringLiteral("2"));
        EXPECT_EQ(saved.readString("MainPage", "theme", QString()), QStringLiteral("Sandstone"));
        // The background colour comes from the Sandstone theme named on the command line.
        EXPECT_EQ(saved.readString("MainPage", "bgcolor", QString()), QStringLiteral("#EFE3CC"));
        EXPECT_TRUE(saved.readString("MainPage", "copyr", QString()).startsWith(QStringLiteral("Copyright Ann<br>")));
    }
    EXPECT_TRUE(QFileInfo(path("web/trip/index.html")).isFile());

    ASSERT_EQ(cli({"save-theme", project, "my.copy"}).exitCode, 0);
    // The dot in "my.copy" is dropped from the saved theme's file name.
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("mycopy.dtf")).isFile());
    // A theme name with parent-folder steps is refused with exit code 1.
    EXPECT_EQ(cli({"save-theme", project, "../../evil"}).exitCode, 1);
    EXPECT_EQ(cli({"apply-theme", project, "Night Exhibit"}).exitCode, 0);
    // Applying a theme rewrites the project's colour on disk.
    EXPECT_EQ(kelmo::TWIniFile(project).readString("MainPage", "bgcolor", QString()), QStringLiteral("#1A1A1A"));
    EXPECT_EQ(cli({"apply-theme", project, "No Such Theme"}).exitCode, 1);

    ASSERT_TRUE(QDir().rename(path("photos"), path("moved")));
    // Only the folder changes, so Thumb1 keeps B.jpg's file name under the new folder.
    ASSERT_EQ(cli({"set-image-path", project, path("moved")}).exitCode, 0);
    EXPECT_EQ(kelmo::TWIniFile(project).readString("Thumbs", "Thumb1", QString()), path("moved/B.jpg"));

    // With one thumbnail deleted, update must make it again.
    QFile::remove(path("web/trip/thumbs/th_a.jpg"));
    const CliRun updated = cli({"update", project});
    ASSERT_EQ(updated.exitCode, 0) << updated.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("web/trip/thumbs/th_a.jpg")).isFile());
}

TEST_F(LifecycleVerbsTest, NewNeedsItsThreeFoldersAndBothOfNameAndEmail)
{
    // No --project and a name without an email are both usage errors (exit 2), before any folder
    // is read.
    EXPECT_EQ(cli({"new", "--photos", path("photos"), "--album", path("web")}).exitCode, 2);
    EXPECT_EQ(cli({"new", "--photos", path("p"), "--album", path("w"), "--project", "x", "--name", "Ann"}).exitCode, 2);
    QDir().mkpath(path("empty"));
    const CliRun none = cli({"new", "--photos", path("empty"), "--album", path("w"), "--project", "x"});
    // A photo folder with no pictures gets past parsing but fails with exit 1 and the wizard's
    // message.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("Select Images for your Project")));
}
