#include "core/IniFile.h"

#include "CliFixture.h"
#include "PictureFiles.h"

#include <QDir>
#include <QFileInfo>

// The lifecycle verbs of kelmo-cli, run one after another as a user would: a new album, a theme
// saved from it and applied again, the originals moved, the album updated.
class LifecycleVerbsTest : public CliFixture { };

TEST_F(LifecycleVerbsTest, NewThemeMoveAndUpdateRoundTrip)
{
    writePicture(path("photos/B.jpg"), 64, 48);
    writePicture(path("photos/a.jpg"), 48, 64);
    writeBytes(path("photos/notes.txt"), "not a picture");

    const CliRun made = cli({"new", "--project", "trip", "--photos", path("photos"), "--album", path("web/trip"), "--title",
                             "Our Trip", "--theme", "sandSTONE", "--name", "Ann", "--email", "ann@x.org"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString project = dataFolder() + QStringLiteral("Projects/trip.dps");
    EXPECT_EQ(made.out.trimmed(), project);
    {
        const kelmo::Utf16IniFile saved(project);
        EXPECT_EQ(saved.readString("Thumbs", "Thumb0", QString()), path("photos/a.jpg"));
        EXPECT_EQ(saved.readString("Thumbs", "Count", QString()), QStringLiteral("2"));
        EXPECT_EQ(saved.readString("MainPage", "theme", QString()), QStringLiteral("Sandstone"));
        EXPECT_EQ(saved.readString("MainPage", "bgcolor", QString()), QStringLiteral("#EFE3CC"));
        EXPECT_TRUE(saved.readString("MainPage", "copyr", QString()).startsWith(QStringLiteral("Copyright Ann<br>")));
    }
    EXPECT_TRUE(QFileInfo(path("web/trip/index.html")).isFile());

    ASSERT_EQ(cli({"save-theme", project, "my.copy"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("mycopy.dtf")).isFile());
    EXPECT_EQ(cli({"save-theme", project, "../../evil"}).exitCode, 1);
    EXPECT_EQ(cli({"apply-theme", project, "Night Exhibit"}).exitCode, 0);
    EXPECT_EQ(kelmo::Utf16IniFile(project).readString("MainPage", "bgcolor", QString()), QStringLiteral("#1A1A1A"));
    const CliRun noTheme = cli({"apply-theme", project, "No Such Theme"});
    EXPECT_EQ(noTheme.exitCode, 1);
    EXPECT_TRUE(noTheme.err.contains(
        QStringLiteral("Installed themes: Forest Walk, Gallery White, Night Exhibit, Sandstone, Sea Breeze, mycopy")))
        << noTheme.err.toStdString();

    ASSERT_TRUE(QDir().rename(path("photos"), path("moved")));
    ASSERT_EQ(cli({"set-image-path", project, path("moved")}).exitCode, 0);
    EXPECT_EQ(kelmo::Utf16IniFile(project).readString("Thumbs", "Thumb1", QString()), path("moved/B.jpg"));

    QFile::remove(path("web/trip/thumbs/th_a.jpg"));
    const CliRun updated = cli({"update", project});
    ASSERT_EQ(updated.exitCode, 0) << updated.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("web/trip/thumbs/th_a.jpg")).isFile());
}

TEST_F(LifecycleVerbsTest, NewRefusesBadArgumentsAndFailsOnADroppedPicture)
{
    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{"new", "--photos", path("photos"), "--album", path("web")}, 2, "--project is required"},
        {{"new", "--photos", path("p"), "--album", path("w"), "--project", "x", "--name", "Ann"},
         2,
         "--name and --email go together"},
        {{"new", "--photos", path("p"), "--album", path("w"), "--project", "x", "--theme", "Sandston"},
         1,
         "There is no theme \"Sandston\". Installed themes: Forest Walk, Gallery White, Night Exhibit, Sandstone, Sea Breeze"},
        {{"new", "--photos", path("empty"), "--album", path("w"), "--project", "x"}, 1, "Select Images for your Project"},
    };
    QDir().mkpath(path("empty"));
    for (const auto &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("w"))) << c.message;
    }

    writePicture(path("photos/a.jpg"), 64, 48);
    writeBytes(path("photos/b.jpg"), "no picture");
    const CliRun made = cli({"new", "--photos", path("photos"), "--album", path("web"), "--project", "two"});
    EXPECT_EQ(made.exitCode, 1) << made.err.toStdString();
    EXPECT_EQ(made.out.trimmed(), dataFolder() + QStringLiteral("Projects/two.dps"));
    EXPECT_TRUE(made.err.contains(path("photos/b.jpg"))) << made.err.toStdString();
    EXPECT_EQ(kelmo::Utf16IniFile(made.out.trimmed()).readString("Thumbs", "Count", QString()), QStringLiteral("1"));
}
