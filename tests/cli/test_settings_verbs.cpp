/*
 * Checks the get, set, themes and apply-theme verbs on a project file that SetUp writes with one
 * picture and three index columns. get prints SECTION.KEY=VALUE lines, each optionally led by a
 * readable name and a tab. set takes SECTION.KEY=VALUE or NAME=VALUE, normalizes each value, and
 * saves either all of them or none, keeping the previous file as album.bak. Applying a theme
 * copies its values, and setting one of those values by hand detaches the project from the theme.
 * Unknown names and refused values exit 2 with a suggestion or a reason.
 */
#include "core/AlbumProject.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"

#include "CliFixture.h"
#include "PictureFiles.h"

#include <QFileInfo>

using namespace kelmo;

// get, set, themes and theme names, on a project file written here.
class SettingsVerbsTest : public CliFixture {
protected:
    // Writes a 64 by 48 picture and an 8 by 8 background, then a project with indexColumns 3 and
    // that picture as its only image. The background file is what MainPage.ImTP is later set to.
    void SetUp() override
    {
        CliFixture::SetUp();
        writePicture(path("photos/a.jpg"), 64, 48);
        writePicture(path("background.jpg"), 8, 8);
        AlbumProject project = albumProject();
        project.style.setInteger(keys::indexColumns, 3);
        project.images.push_back(project.entryFor(path("photos/a.jpg")));
        project.images.back().webImageName = QStringLiteral("a.jpg");
        ASSERT_TRUE(WriteProject(project, projectFile()).ok());
    }
    // Runs get for one name and returns what follows the first '=' with the newline cut off. For
    // example, "MainPage.copyr=a=b<br>c" plus a newline gives "a=b<br>c", because the key itself
    // holds no '='.
    QString get(const QString &name)
    {
        const CliRun run = cli({"get", projectFile(), name});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.mid(run.out.indexOf(u'=') + 1).chopped(1);
    }
};

TEST_F(SettingsVerbsTest, GetShowsEverySettingOrTheOnesNamed)
{
    const CliRun all = cli({"get", projectFile()});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // Counts the keys stored in the project file that are not of type ProjectPath; get with no
    // names must print exactly one line for each.
    int settings = 0;
    for (const StyleKeyInfo &info : kStyleKeys)
        settings += info.inProjectFile && info.type != ValueType::ProjectPath ? 1 : 0;
    EXPECT_EQ(all.out.count(u'\n'), settings);
    // Options.aMap comes first and holds the album folder with its trailing slash.
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("Options.aMap=") + path("album/") + u'\n')) << all.out.toStdString();
    EXPECT_TRUE(all.out.contains(QStringLiteral("\nMainPage.col=3\n")));
    EXPECT_FALSE(all.out.contains(QStringLiteral("cName"))) << "the file's own path is no setting";

    // Section and key match regardless of case and come out in canonical spelling, in the order
    // asked. Options.nwidth shows 240 although SetUp never set it.
    const CliRun some = cli({"get", projectFile(), "--drop-missing", "mainpage.COL", "Options.nwidth"});
    ASSERT_EQ(some.exitCode, 0) << some.err.toStdString();
    EXPECT_EQ(some.out, QStringLiteral("MainPage.col=3\nOptions.nwidth=240\n"));

    // Both names are unknown: nothing goes to stdout, the exit code is 2, and each name gets its
    // own suggestions.
    const CliRun unknown = cli({"get", projectFile(), "MainPage.bgcolr", "Options.nwidht"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.contains(QStringLiteral(
        "There is no setting \"MainPage.bgcolr\"; did you mean MainPage.bgcolor, PhotoPage.bgcolor, Framed.BGcolor?")))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("did you mean Options.nwidth?"))) << unknown.err.toStdString();
}

// A setting is also named by its readable name alone, letter case ignored; get --names puts that
// name and a tab before each line, and the rest of the line is what set takes back.
TEST_F(SettingsVerbsTest, ReadableNamesServeGetAndSet)
{
    const struct {
        QStringList args;
        const char *out;
    } gets[] = {
        {{"thumbnailMaxSize"}, "Options.nwidth=240\n"},
        {{"THUMBNAILmaxsize", "MainPage.col"}, "Options.nwidth=240\nMainPage.col=3\n"},
        {{"--names", "indexColumns", "Options.nwidth"}, "indexColumns\tMainPage.col=3\nthumbnailMaxSize\tOptions.nwidth=240\n"},
    };
    for (const auto &c : gets) {
        const CliRun run = cli(QStringList{"get", projectFile()} + c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.out)) << c.args.join(u' ').toStdString();
    }

    // --names may also come before the project file.
    const CliRun plain = cli({"get", projectFile()});
    const CliRun named = cli({"get", "--names", projectFile()});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    QStringList withoutNames;
    // Each --names line is NAME, a tab, then SECTION.KEY=VALUE. Asking get for NAME alone must
    // print the rest of that line, and with the names cut off, the lines must equal plain get in
    // the same order.
    for (const QString &line : named.out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        ASSERT_GT(tab, 0) << line.toStdString();
        EXPECT_EQ(cli({"get", projectFile(), line.left(tab)}).out, line.mid(tab + 1) + u'\n');
        withoutNames << line.mid(tab + 1);
    }
    EXPECT_EQ(withoutNames.join(u'\n') + u'\n', plain.out);

    const CliRun set = cli({"set", projectFile(), "thumbnailMaxSize=150", "indexcolumns=5"});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(get("Options.nwidth"), QStringLiteral("150"));
    EXPECT_EQ(get("MainPage.col"), QStringLiteral("5"));

    const CliRun line = cli({"get", "--names", projectFile(), "indexColumns"});
    // Takes the SECTION.KEY=VALUE part of "indexColumns<tab>MainPage.col=5" and turns it into
    // MainPage.col=6; replace() changes every 5, and this line holds only one.
    const QString takenBack = line.out.mid(line.out.indexOf(u'\t') + 1).chopped(1).replace(u'5', u'6');
    ASSERT_EQ(cli({"set", projectFile(), takenBack}).exitCode, 0) << takenBack.toStdString();
    EXPECT_EQ(get("indexColumns"), QStringLiteral("6"));

    // A misspelled readable name exits 2 with a suggestion and leaves the earlier 150 in place.
    const CliRun unknown = cli({"set", projectFile(), "thumbnailMaxSise=150"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("There is no setting \"thumbnailMaxSise\"; did you mean thumbnailMaxSize")))
        << unknown.err.toStdString();
    EXPECT_EQ(get("thumbnailMaxSize"), QStringLiteral("150"));

    const CliRun help = cli({"help", "get"});
    EXPECT_TRUE(help.out.contains(QStringLiteral("--names"))) << help.out.toStdString();
}

TEST_F(SettingsVerbsTest, SetStoresValuesByTheLoadersRules)
{
    QDir().mkpath(path("elsewhere/thumbs"));
    // Each assignment is paired with the value get shows afterwards: the colour upper-cased,
    // Options.iname lower-cased, Framed.Title trimmed, everything after the first '=' kept whole,
    // folder and file names turned into full paths (the folder with a trailing slash), and
    // albumAddress stored as Screens.albumUrl.
    const struct {
        const char *assignment;
        const char *name;
        QString stored;
    } cases[] = {
        {"MainPage.col=7", "MainPage.col", "7"},
        {"mainpage.bgcolor=#a0b1c2", "MainPage.bgcolor", "#A0B1C2"},
        {"Options.iname=Album.HTML", "Options.iname", "album.html"},
        {"Framed.Title=  Our Trip  ", "Framed.Title", "Our Trip"},
        {"MainPage.copyr=a=b<br>c", "MainPage.copyr", "a=b<br>c"},
        {"PhotoPage.navposh=2", "PhotoPage.navposh", "2"},
        {"PhotoPage.navposv=-1", "PhotoPage.navposv", "-1"},
        {"Options.SetPhotoSize=0", "Options.SetPhotoSize", "0"},
        {"Options.tMap=ELSEWHERE", "Options.tMap", path("elsewhere/thumbs/")},
        {"MainPage.ImTP=BACKGROUND", "MainPage.ImTP", path("background.jpg")},
        {"PhotoPage.ImPP=[none]", "PhotoPage.ImPP", "[none]"},
        {"albumAddress= https://photos.example.org/walk ", "Screens.albumUrl", "https://photos.example.org/walk"},
    };
    // All assignments go into one set call; ELSEWHERE and BACKGROUND are first replaced by
    // absolute paths under the test folder.
    QStringList args{"set", projectFile()};
    for (const auto &c : cases) {
        args << QString::fromUtf8(c.assignment)
                    .replace(QStringLiteral("ELSEWHERE"), path("elsewhere/thumbs"))
                    .replace(QStringLiteral("BACKGROUND"), path("background.jpg"));
    }
    const CliRun set = cli(args);
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(get(QString::fromLatin1(c.name)), c.stored) << c.assignment;

    // Saved through the lifecycle: the file holds the values, the backup the file before.
    EXPECT_EQ(Utf16IniFile(projectFile()).readString("MainPage", "col", {}), QStringLiteral("7"));
    EXPECT_EQ(Utf16IniFile(path("album.bak")).readString("MainPage", "col", {}), QStringLiteral("3"));
    // The image list written by SetUp survives the save.
    EXPECT_EQ(Utf16IniFile(projectFile()).readString("Thumbs", "Thumb0", {}), path("photos/a.jpg"));
}

TEST_F(SettingsVerbsTest, OneRefusedValueChangesNothing)
{
    const QByteArray before = readBytes(projectFile());
    // Each run pairs the valid MainPage.row=2 with one bad assignment, and the bad one must refuse
    // the whole run.
    const struct {
        QString assignment;
        const char *message;
    } cases[] = {
        {"MainPage.col=101", "\"MainPage.col=101\" is refused: MainPage.col takes a whole number from 1 to 100"},
        {"MainPage.col=seven", "MainPage.col takes a whole number from 1 to 100"},
        {"MainPage.col=", "MainPage.col takes a whole number from 1 to 100"},
        {"MainPage.bgcolor=red", "MainPage.bgcolor takes a colour #RRGGBB"},
        {"MainPage.bgcolor=#12345678", "MainPage.bgcolor takes a colour #RRGGBB"},
        {"Options.startpage=2", "Options.startpage takes 1 or 0"},
        {"PhotoPage.navposh=3", "PhotoPage.navposh takes one of -1 (none), 0 (left), 1 (center), 2 (right)"},
        {"Options.tMap=" + path("no/such/folder"), "Options.tMap takes an existing folder"},
        {"Options.tMap=", "Options.tMap takes an existing folder"},
        {"MainPage.ImTP=" + path("no.png"), "MainPage.ImTP takes an existing file or [none]"},
        {"Framed.Title=two\nlines", "Framed.Title takes one line of text"},
        {"MainPage.bgcolr=#000000",
         "There is no setting \"MainPage.bgcolr\"; did you mean MainPage.bgcolor, PhotoPage.bgcolor, Framed.BGcolor?"},
        {"Options.cName=x", "There is no setting \"Options.cName\""},
        {"MainPage.theme=Sandstone", "MainPage.theme follows the project's theme; apply-theme changes it"},
        {"MainPage.col", "Expected SECTION.KEY=VALUE or NAME=VALUE, not \"MainPage.col\""},
        {"Screens.albumUrl=javascript:alert(1)",
         "Cannot use the album address:\njavascript:alert(1)\nit is not an absolute http:// or https:// address"},
        {"albumAddress=https://photos.example.org/our walk/",
         "Cannot use the album address:\nhttps://photos.example.org/our walk/\nit holds spaces, quotes or control characters"},
    };
    for (const auto &c : cases) {
        const CliRun run = cli({"set", projectFile(), "MainPage.row=2", c.assignment});
        EXPECT_EQ(run.exitCode, 2) << c.assignment.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)))
            << c.assignment.toStdString() << ": " << run.err.toStdString();
        // The file is byte-for-byte unchanged, so MainPage.row=2 was not saved either.
        EXPECT_EQ(readBytes(projectFile()), before) << c.assignment.toStdString();
    }
    // No backup is made when nothing is saved.
    EXPECT_FALSE(QFileInfo::exists(path("album.bak")));
}

TEST_F(SettingsVerbsTest, ThemesAreListedAndNamedWithoutRegardToCase)
{
    const CliRun themes = cli({"themes"});
    ASSERT_EQ(themes.exitCode, 0);
    // Installed themes are printed one per line, sorted by name.
    EXPECT_EQ(themes.out, QStringLiteral("Forest Walk\nGallery White\nNight Exhibit\nSandstone\nSea Breeze\n"));

    const QByteArray before = readBytes(projectFile());
    // "Sand Stone" differs from Sandstone by more than case, so it is refused with exit 1 and the
    // list of installed themes, and the file is left alone.
    const CliRun wrong = cli({"apply-theme", projectFile(), "Sand Stone"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral(
        "There is no theme \"Sand Stone\". Installed themes: Forest Walk, Gallery White, Night Exhibit, Sandstone, Sea Breeze")))
        << wrong.err.toStdString();
    EXPECT_EQ(readBytes(projectFile()), before);

    // Matching ignores case: SANDSTONE applies Sandstone, including its background colour #EFE3CC.
    const CliRun applied = cli({"apply-theme", projectFile(), "SANDSTONE"});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_EQ(get("MainPage.theme"), QStringLiteral("Sandstone"));
    EXPECT_EQ(get("MainPage.bgcolor"), QStringLiteral("#EFE3CC"));

    // A value the theme does not hold leaves the theme in place; a theme value set by hand would
    // be undone by the theme at the next load, so the project leaves the theme and keeps it.
    ASSERT_EQ(cli({"set", projectFile(), "MainPage.col=2"}).exitCode, 0);
    EXPECT_EQ(get("MainPage.theme"), QStringLiteral("Sandstone"));
    // bgcolor is a value the theme holds. set still exits 0 but warns on stderr and sets
    // MainPage.theme to [none], while the col set before keeps its value.
    const CliRun own = cli({"set", projectFile(), "MainPage.bgcolor=#123456"});
    ASSERT_EQ(own.exitCode, 0) << own.err.toStdString();
    EXPECT_TRUE(own.err.contains(QStringLiteral("no longer follows the theme \"Sandstone\""))) << own.err.toStdString();
    EXPECT_EQ(get("MainPage.bgcolor"), QStringLiteral("#123456"));
    EXPECT_EQ(get("MainPage.theme"), QStringLiteral("[none]"));
    EXPECT_EQ(get("MainPage.col"), QStringLiteral("2"));
}
