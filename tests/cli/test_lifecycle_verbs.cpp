/*
 * Runs the project lifecycle verbs of the CLI (new, get, save-theme, apply-theme, set-image-path
 * and update) as separate processes. The saved project is then read back as a UTF-16 INI file to
 * check what was recorded. The tests cover a full round trip, the arguments and folder entries
 * that new refuses, how a theme is chosen, the names and links that cannot be kept, the footer
 * built from the contact details given, and a new project's default sizes. new prints the
 * project's path on stdout, saves the project under the data folder's Projects folder and builds
 * the album at once; many checks rely on all three.
 */
#include "core/IniFile.h"

#include "CliFixture.h"
#include "PictureFiles.h"

#include <QDir>
#include <QFileInfo>

#include <fstream>

#include <sys/stat.h>

// The lifecycle verbs of kelmo-cli, run one after another as a user would: a new album, a theme
// saved from it and applied again, the originals moved, the album updated.
class LifecycleVerbsTest : public CliFixture { };

TEST_F(LifecycleVerbsTest, NewThemeMoveAndUpdateRoundTrip)
{
    // B.jpg is upper case and a.jpg lower case, yet a.jpg must be saved first, so names are
    // compared without regard to case; a plain byte order would put B first. notes.txt is skipped
    // without failing the run, leaving a count of 2.
    writePicture(path("photos/B.jpg"), 64, 48);
    writePicture(path("photos/a.jpg"), 48, 64);
    writeBytes(path("photos/notes.txt"), "not a picture");

    // The theme is given in mixed case. It must be matched to Sandstone, recorded under that
    // spelling, and give that theme's background colour.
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
    // A new album has the viewer.
    for (const char *name : {"photoswipe.umd.min.js", "photoswipe.css", "kelmo-viewer.js", "kelmo-viewer.css", "kelmo-album.js"})
        EXPECT_TRUE(QFileInfo(path("web/trip/") + QLatin1String(name)).isFile()) << name;
    // The index links each thumbnail to its photo page, and data-pic carries that page's number.
    EXPECT_TRUE(readBytes(path("web/trip/index.html")).contains("<a href=\"./images/foto1.html\" data-pic=\"1\">"));
    // A new project hides descriptions that only repeat the file name, and its footer links nowhere.
    const CliRun screens = cli({"get", project, "Screens.hideNameCaptions", "Screens.plainFooter"});
    EXPECT_EQ(screens.out, QStringLiteral("Screens.hideNameCaptions=1\nScreens.plainFooter=1\n")) << screens.err.toStdString();
    const QString photoPage = QString::fromUtf8(readBytes(path("web/trip/images/foto0.html")));
    // With hideNameCaptions, the title stays empty because the description would only repeat the
    // file name.
    EXPECT_TRUE(photoPage.contains(QStringLiteral("<title></title>"))) << photoPage.toStdString();
    // With plainFooter, the footer is plain text in a div rather than a link.
    EXPECT_TRUE(photoPage.contains(QStringLiteral("<div class=\"recl\">Kelmo 3.4</div>"))) << photoPage.toStdString();

    // The dot in "my.copy" is dropped from the saved theme file's name. A name that climbs out of
    // the folder is refused with exit 1.
    ASSERT_EQ(cli({"save-theme", project, "my.copy"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("mycopy.dtf")).isFile());
    EXPECT_EQ(cli({"save-theme", project, "../../evil"}).exitCode, 1);
    EXPECT_EQ(cli({"apply-theme", project, "Night Exhibit"}).exitCode, 0);
    // Applying a theme replaces the project's background colour with that theme's.
    EXPECT_EQ(kelmo::Utf16IniFile(project).readString("MainPage", "bgcolor", QString()), QStringLiteral("#1A1A1A"));
    const CliRun noTheme = cli({"apply-theme", project, "No Such Theme"});
    EXPECT_EQ(noTheme.exitCode, 1);
    // The theme saved above now appears in the list of installed themes.
    EXPECT_TRUE(noTheme.err.contains(
        QStringLiteral("Installed themes: Forest Walk, Gallery White, Night Exhibit, Sandstone, Sea Breeze, mycopy")))
        << noTheme.err.toStdString();

    // The folder is renamed outside the tool. set-image-path then points each picture to the new
    // folder and keeps its file name.
    ASSERT_TRUE(QDir().rename(path("photos"), path("moved")));
    ASSERT_EQ(cli({"set-image-path", project, path("moved")}).exitCode, 0);
    EXPECT_EQ(kelmo::Utf16IniFile(project).readString("Thumbs", "Thumb1", QString()), path("moved/B.jpg"));

    // update makes the deleted thumbnail again.
    QFile::remove(path("web/trip/thumbs/th_a.jpg"));
    const CliRun updated = cli({"update", project});
    ASSERT_EQ(updated.exitCode, 0) << updated.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("web/trip/thumbs/th_a.jpg")).isFile());
}

TEST_F(LifecycleVerbsTest, NewRefusesBadArgumentsAndFailsOnADroppedPicture)
{
    // Each case gives the arguments, the expected exit code and a text the error must contain. A
    // missing required option exits with 2, and the other refusals exit with 1.
    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{"new", "--photos", path("photos"), "--album", path("web")}, 2, "--project is required"},
        {{"new", "--photos", path("p"), "--album", path("w"), "--project", "x", "--theme", "Sandston"},
         1,
         "There is no theme \"Sandston\". Installed themes: Forest Walk, Gallery White, Night Exhibit, Sandstone, Sea Breeze"},
        {{"new", "--photos", path("empty"), "--album", path("w"), "--project", "x"}, 1, "Select Images for your Project"},
    };
    // The empty folder gives the third case no pictures to take.
    QDir().mkpath(path("empty"));
    for (const auto &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // No refused run may create the album folder.
        EXPECT_FALSE(QFileInfo::exists(path("w"))) << c.message;
    }

    writePicture(path("photos/a.jpg"), 64, 48);
    // b.jpg holds no picture. new still saves the project with a.jpg alone and prints its path,
    // but exits 1 and names b.jpg.
    writeBytes(path("photos/b.jpg"), "no picture");
    const CliRun made = cli({"new", "--photos", path("photos"), "--album", path("web"), "--project", "two"});
    EXPECT_EQ(made.exitCode, 1) << made.err.toStdString();
    EXPECT_EQ(made.out.trimmed(), dataFolder() + QStringLiteral("Projects/two.dps"));
    EXPECT_TRUE(made.err.contains(path("photos/b.jpg"))) << made.err.toStdString();
    EXPECT_EQ(kelmo::Utf16IniFile(made.out.trimmed()).readString("Thumbs", "Count", QString()), QStringLiteral("1"));
}

TEST_F(LifecycleVerbsTest, NewListsTheFolderEntriesItCannotTake)
{
    writePicture(path("photos/a.jpg"), 64, 48);
    // A name in another encoding, a device and a FIFO named like pictures.
    const QByteArray folder = QFile::encodeName(path("photos/"));
    // The name is built from the encoded folder path plus a raw byte that is not valid UTF-8,
    // written through std::ofstream so it reaches the file system as it is.
    std::ofstream((folder + "caf\xE9.jpg").constData()) << "a name no UTF-8 decoder reads";
    ASSERT_EQ(::mkfifo((folder + "pipe.png").constData(), 0600), 0);
    // The link to /dev/zero is reported as a character device, so an entry is judged by what the
    // link points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("photos/zero.jpg")));
    const CliRun made = cli({"new", "--photos", path("photos"), "--album", path("web"), "--project", "odd"});
    EXPECT_EQ(made.exitCode, 1) << made.err.toStdString();
    // The undecodable byte shows as the Unicode replacement character in the message.
    for (const QString &line : {path("photos/caf") + QChar::ReplacementCharacter + ".jpg: the name is not valid UTF-8",
                                path("photos/pipe.png") + ": it is a FIFO, not a regular file",
                                path("photos/zero.jpg") + ": it is a character device, not a regular file"})
        EXPECT_TRUE(made.err.contains(line)) << line.toStdString() << "\n" << made.err.toStdString();
    // Only a.jpg is kept from the folder.
    EXPECT_EQ(kelmo::Utf16IniFile(dataFolder() + "Projects/odd.dps").readString("Thumbs", "Count", QString()),
              QStringLiteral("1"));
}

// Without --theme, new takes the theme the theme list shows, as the wizard takes the list's entry:
// the theme the project records is the one its pages are made with.
TEST_F(LifecycleVerbsTest, NewMakesItsPagesWithTheThemeItRecords)
{
    writePicture(path("photos/a.jpg"), 64, 48);
    ASSERT_EQ(
        cli({"new", "--project", "first", "--photos", path("photos"), "--album", path("web/first"), "--theme", "Sea Breeze"})
            .exitCode,
        0);
    const CliRun made = cli({"new", "--project", "second", "--photos", path("photos"), "--album", path("web/second")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const kelmo::Utf16IniFile first(dataFolder() + QStringLiteral("Projects/first.dps"));
    const kelmo::Utf16IniFile second(dataFolder() + QStringLiteral("Projects/second.dps"));
    // The second project, made without --theme after the first chose Sea Breeze, must record Sea
    // Breeze and its theme file in the data folder.
    EXPECT_EQ(second.readString("MainPage", "theme", QString()), QStringLiteral("Sea Breeze"));
    EXPECT_EQ(second.readString("MainPage", "themefile", QString()), dataFolder() + QStringLiteral("Sea Breeze.dtf"));
    EXPECT_EQ(second.readString("MainPage", "bgcolor", QString()), first.readString("MainPage", "bgcolor", QString()));
    // The identical stylesheets show that the second album's pages were built with the theme it
    // records.
    EXPECT_EQ(readBytes(path("web/second/maincss.css")), readBytes(path("web/first/maincss.css")));
}

// What new cannot keep is refused before anything is written: the run names the path and the reason.
TEST_F(LifecycleVerbsTest, NewRefusesWhatItCouldNotKeep)
{
    writePicture(path("photos/a.jpg"), 64, 48);
    // The linked-to folder holds files named as the album would name a.jpg's thumbnail and web
    // image.
    writeBytes(path("userdocs/th_a.jpg"), "the user's");
    writeBytes(path("userdocs/a.jpg"), "the user's");
    QDir().mkpath(path("linked/thumbs-album"));
    QDir().mkpath(path("linked/images-album"));
    ASSERT_TRUE(QFile::link(path("userdocs"), path("linked/thumbs-album/thumbs")));
    ASSERT_TRUE(QFile::link(path("userdocs"), path("linked/images-album/images")));
    // 248 characters plus ".dps" is refused as too long a file name, while a name of 244
    // characters still saves.
    const QString longName(248, u'n');
    const struct {
        const char *name;
        QString album;
        QString project;
        QString message;
    } cases[] = {
        {"thumbnails folder is a link", path("linked/thumbs-album"), QStringLiteral("t"),
         QStringLiteral("This folder cannot hold the album's pictures:\n") + path("linked/thumbs-album/thumbs") +
             QStringLiteral("\nit is a link to ") + path("userdocs")},
        {"images folder is a link", path("linked/images-album"), QStringLiteral("i"),
         QStringLiteral("This folder cannot hold the album's pictures:\n") + path("linked/images-album/images") +
             QStringLiteral("\nit is a link to ") + path("userdocs")},
        {"name too long", path("web/long"), longName,
         QStringLiteral("Cannot save project\n") + dataFolder() + QStringLiteral("Projects/") + longName +
             QStringLiteral(".dps\nFile name too long")},
    };
    for (const auto &c : cases) {
        // --force is passed, yet every case must still be refused.
        const CliRun run = cli({"new", "--project", c.project, "--photos", path("photos"), "--album", c.album, "--force"});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        // Nothing may be written: neither the project file nor the album's index page.
        EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("Projects/") + c.project + QStringLiteral(".dps")))
            << c.name;
        EXPECT_FALSE(QFileInfo::exists(c.album + QStringLiteral("/index.html"))) << c.name;
    }
    // The linked-to folder keeps exactly its two files, with their bytes.
    EXPECT_EQ(QDir(path("userdocs")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.jpg", "th_a.jpg"}));
    EXPECT_EQ(readBytes(path("userdocs/th_a.jpg")), QByteArray("the user's"));
    EXPECT_EQ(readBytes(path("userdocs/a.jpg")), QByteArray("the user's"));
    // The longest name whose save's temporary file still fits.
    EXPECT_EQ(cli({"new", "--project", QString(244, u'n'), "--photos", path("photos"), "--album", path("web/longest")}).exitCode,
              0);
}

// A picture whose name a project file cannot hold as a web image's is left out with the reason, so
// the next load finds only names it accepts.
TEST_F(LifecycleVerbsTest, NewKeepsOnlyNamesTheNextLoadAccepts)
{
    // A backslash, a tab and a leading space are characters the project file cannot keep in a web
    // image's name.
    const QString refused[] = {path("photos/back\\slash.jpg"), path("photos/tab\there.jpg"), path("photos/ space.jpg")};
    for (const QString &picture : refused)
        writePicture(picture, 32, 24);
    writePicture(path("photos/plain.jpg"), 32, 24);
    const CliRun made = cli({"new", "--project", "names", "--photos", path("photos"), "--album", path("web")});
    EXPECT_EQ(made.exitCode, 1);
    for (const QString &picture : refused)
        EXPECT_TRUE(made.err.contains(picture + QStringLiteral(": a project cannot keep its name: it ")))
            << made.err.toStdString();
    const QString project = dataFolder() + QStringLiteral("Projects/names.dps");
    // Only plain.jpg is kept.
    EXPECT_EQ(kelmo::Utf16IniFile(project).readString("Thumbs", "Count", QString()), QStringLiteral("1"));

    // create-all on the saved project succeeds without complaining about file names, so the load
    // accepts every name that was kept.
    const CliRun again = cli({"create-all", project});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_FALSE(again.err.contains(QStringLiteral("not plain file names"))) << again.err.toStdString();
}

// The pages of a new album name its maker only as the user gave it, and carry no example text: no
// example name, address, home page or extra code. A home page that is not an http or https address
// is refused before anything is written.
TEST_F(LifecycleVerbsTest, NewPublishesOnlyWhatTheUserGave)
{
    writePicture(path("photos/a.jpg"), 64, 48);
    const char *const refusal = "\nit is not an absolute http:// or https:// address";
    const struct {
        const char *project;
        QStringList options;
        const char *copyright; // the copyright block's text; nullptr: no block
        const char *refused = nullptr; // the refused home page, named in the message
    } cases[] = {
        {"nothing", {}, nullptr},
        {"name", {"--name", "Ann <&> \"Co\""}, "Copyright Ann &lt;&amp;&gt; &quot;Co&quot;"},
        {"email", {"--email", "ann@x.org"}, "<a href=\"mailto:ann@x.org\">mail to: ann@x.org</a>"},
        {"all",
         {"--name", "Ann", "--email", "a\"n<n>@x.org", "--homepage", "https://ann.example/photos?a=1&b=2"},
         "Copyright Ann<br><a href=\"mailto:a&quot;n&lt;n&gt;@x.org\">mail to: Ann</a><br><a "
         "href=\"https://ann.example/photos?a=1&amp;b=2\">back to homepage</a>"},
        {"homepage-alone", {"--homepage", "http://ann.example/"}, "<a href=\"http://ann.example/\">back to homepage</a>"},
        {"script", {"--name", "Ann", "--homepage", "javascript:alert(1)"}, nullptr, "javascript:alert(1)"},
        {"ftp", {"--name", "Ann", "--homepage", "ftp://ann.example/"}, nullptr, "ftp://ann.example/"},
        {"relative", {"--email", "ann@x.org", "--homepage", "ann.example/photos"}, nullptr, "ann.example/photos"},
        {"no-host", {"--name", "Ann", "--homepage", "https:///photos"}, nullptr, "https:///photos"},
    };
    // Example texts that must not appear on any page, whatever options were given.
    const char *const placeholders[] = {"Your Name", "e-mail address", "Add here your extra code", "tarvel.example",
                                        "<!-- begin extra data -->"};
    for (const auto &c : cases) {
        const QString album = path("web/") + QLatin1String(c.project);
        const CliRun run =
            cli(QStringList{"new", "--project", c.project, "--photos", path("photos"), "--album", album} + c.options);
        // A refused home page fails with exit 1, names the address and creates no album folder, so
        // there are no pages to check.
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 1) << c.project;
            EXPECT_TRUE(run.err.contains(QLatin1String(c.refused) + QLatin1String(refusal)))
                << c.project << ": " << run.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(album)) << c.project;
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << c.project << ": " << run.err.toStdString();
        // One picture gives exactly two pages: the index and one photo page.
        QStringList pages = {album + QStringLiteral("/index.html")};
        for (const QString &photoPage : QDir(album + QStringLiteral("/images")).entryList({"*.html"}))
            pages << album + QStringLiteral("/images/") + photoPage;
        ASSERT_EQ(pages.size(), 2) << c.project;
        for (const QString &page : pages) {
            // Latin-1 maps each byte to one character, so searching the page never trips on bytes
            // that are not valid UTF-8.
            const QString text = QString::fromLatin1(readBytes(page));
            for (const char *placeholder : placeholders)
                EXPECT_FALSE(text.contains(QLatin1String(placeholder))) << c.project << " " << placeholder;
            EXPECT_EQ(text.contains(QStringLiteral("<!-- begin copyright -->")), c.copyright != nullptr) << c.project;
            if (c.copyright) {
                // The block's paragraph may be written on one line or across CRLF line breaks, and
                // both forms are accepted.
                EXPECT_TRUE(text.contains(QStringLiteral("<p>") + QLatin1String(c.copyright) + QStringLiteral("</p>")) ||
                            text.contains(QStringLiteral("<p>\r\n") + QLatin1String(c.copyright) + QStringLiteral("\r\n</p>")))
                    << c.project << ": " << text.toStdString();
            }
        }
    }
}

// A new project gets today's picture sizes, high-density doubles and captions.
TEST_F(LifecycleVerbsTest, NewProjectsGetTodaysDefaults)
{
    // A 4000x3000 picture is large enough for every default size limit to take effect.
    writePicture(path("photos/a.jpg"), 4000, 3000);
    ASSERT_EQ(cli({"new", "--project", "today", "--photos", path("photos"), "--album", path("web")}).exitCode, 0);
    const QStringList names = {
        "Options.nwidth", "Options.compr",    "Options.MaxPHotoSize", "Options.UDCompressie", "Options.cbStretchFilter",
        "Screens.hiDpi",  "MainPage.withcap", "PhotoPage.addLD",      "Options.AddEXIF",      "Common.useCR",
        "Extra.add"};
    const CliRun got = cli(QStringList{"get", dataFolder() + QStringLiteral("Projects/today.dps")} + names);
    ASSERT_EQ(got.exitCode, 0) << got.err.toStdString();
    EXPECT_EQ(got.out,
              QStringLiteral("Options.nwidth=240\nOptions.compr=82\nOptions.MaxPHotoSize=1600\n"
                             "Options.UDCompressie=82\nOptions.cbStretchFilter=5\nScreens.hiDpi=1\n"
                             "MainPage.withcap=1\nPhotoPage.addLD=1\nOptions.AddEXIF=1\nCommon.useCR=0\nExtra.add=0\n"));
    // A 240 pixel wide thumbnail gives 3000*240/4000 = 180, and a 1600 pixel web image gives 1200.
    // The @2x files double these to 480x360 and 3200x2400, both still within the 4000x3000
    // original.
    EXPECT_EQ(sizeOf(path("web/thumbs/th_a.jpg")), (kelmo::imaging::Size{240, 180}));
    EXPECT_EQ(sizeOf(path("web/images/a.jpg")), (kelmo::imaging::Size{1600, 1200}));
    EXPECT_EQ(sizeOf(path("web/thumbs/th_a@2x.jpg")), (kelmo::imaging::Size{480, 360}));
    EXPECT_EQ(sizeOf(path("web/images/a@2x.jpg")), (kelmo::imaging::Size{3200, 2400}));
}
