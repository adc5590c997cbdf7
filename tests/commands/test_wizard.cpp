#include "LifecycleFixture.h"

#include "commands/WizardSetup.h"
#include "core/IniFile.h"
#include "site/ThemeFile.h"

#include <QFile>
#include <QFileInfo>

using namespace kelmo;

TEST_F(LifecycleTest, WizardDefaultsSurviveARoundTrip)
{
    // No file exists at this path yet, so the first read gives the fresh defaults.
    const QString file = folders().wizardDefaultsFile;
    const WizardDefaults fresh = WizardDefaults::read(file);
    EXPECT_TRUE(fresh.name.isEmpty());
    EXPECT_TRUE(fresh.copyright);

    WizardDefaults changed;
    changed.name = QStringLiteral("Åsa Berg");
    changed.email = QStringLiteral("asa@example.org");
    changed.addExif = true;
    changed.copyright = false;
    changed.albumFolder = path("albums/");
    // write reports success through a status whose ok() is checked before the file is read back.
    ASSERT_TRUE(changed.write(file).ok());
    const WizardDefaults read = WizardDefaults::read(file);
    EXPECT_EQ(read.name, changed.name);
    EXPECT_EQ(read.email, changed.email);
    EXPECT_TRUE(read.addExif);
    EXPECT_FALSE(read.copyright);
    EXPECT_EQ(read.albumFolder, changed.albumFolder);
    // Checks the file on disk: the [Wiz] section comes first, keys follow in the order Name, URL,
    // EMail, and lines end in CRLF.
    EXPECT_TRUE(DecodeTextFile(readBytes(file)).startsWith(QStringLiteral("[Wiz]\r\nName=Åsa Berg\r\nURL=\r\nEMail=")));
}

// Without a wiz.ini the captions start on and the extra code off; a stored file keeps its values, and
// a key it lacks reads as it always did.
TEST_F(LifecycleTest, WizardDefaultsStartFreshOnlyWithoutAStoredFile)
{
    const QString file = folders().wizardDefaultsFile;
    const struct {
        const char *name;
        // An empty value means the case deletes the file and writes nothing.
        QByteArray stored; // empty: no file
        bool addShort, addLong, addExif, copyright, addExtra;
    } cases[] = {
        {"no file", {}, true, true, true, true, false},
        {"keys missing", "[Wiz]\r\nName=Ann\r\n", false, false, false, true, true},
        {"keys stored", "[Wiz]\r\nAddShort=0\r\nAddLong=1\r\nAddEXIF=0\r\nCopyRight=0\r\nAddExtra=1\r\n", false, true, false,
         false, true},
    };
    for (const auto &c : cases) {
        // Removed first so the previous case's file is never read.
        QFile::remove(file);
        if (!c.stored.isEmpty())
            writeBytes(file, c.stored);
        const WizardDefaults read = WizardDefaults::read(file);
        EXPECT_EQ(read.addShort, c.addShort) << c.name;
        EXPECT_EQ(read.addLong, c.addLong) << c.name;
        EXPECT_EQ(read.addExif, c.addExif) << c.name;
        EXPECT_EQ(read.copyright, c.copyright) << c.name;
        EXPECT_EQ(read.addExtra, c.addExtra) << c.name;
    }
}

TEST(WizardCopyright, HoldsOnlyWhatWasGivenEscaped)
{
    // Name, address and homepage are trimmed and left out when blank. HTML special characters are
    // escaped, and the mail link's text is the name, or the address when there is no name. The
    // homepage becomes a link only when it is absolute http or https, with scheme and host
    // lowercased. Otherwise it is dropped and the name stays.
    const struct {
        const char *name;
        const char *email;
        const char *homepage;
        const char *composed;
    } cases[] = {
        {"Ann", "ann@x.org", "", "Copyright Ann<br><a href=\"mailto:ann@x.org\">mail to: Ann</a>"},
        {" Ann ", "", "", "Copyright Ann"},
        {"", "ann@x.org", "", "<a href=\"mailto:ann@x.org\">mail to: ann@x.org</a>"},
        {"", "", "https://ann.example/", "<a href=\"https://ann.example/\">back to homepage</a>"},
        {" ", " ", "", ""},
        {"A<b>&\"", "a\"b@x.org", "",
         "Copyright A&lt;b&gt;&amp;&quot;<br><a href=\"mailto:a&quot;b@x.org\">mail to: A&lt;b&gt;&amp;&quot;</a>"},
        {"Ann", "", "https://ann.example/a?x=1&y=2",
         "Copyright Ann<br><a href=\"https://ann.example/a?x=1&amp;y=2\">back to homepage</a>"},
        {"Ann", "", "HTTP://Ann.Example", "Copyright Ann<br><a href=\"http://ann.example\">back to homepage</a>"},
        {"Ann", "", "javascript:alert(1)", "Copyright Ann"},
        {"Ann", "", "//ann.example/", "Copyright Ann"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComposeCopyright(QString::fromUtf8(c.name), QString::fromUtf8(c.email), QString::fromUtf8(c.homepage)),
                  QString::fromUtf8(c.composed))
            << c.name << " " << c.email << " " << c.homepage;
}

TEST(WizardCopyright, OnlyAbsoluteWebAddressesBecomeLinks)
{
    // Blank input gives no refusal, and neither does an absolute http or https address, even with
    // spaces around it.
    for (const char *good : {"http://ann.example", " https://ann.example/photos/?a=1#top ", "https://[::1]:8080/", "", "  "})
        EXPECT_EQ(HomepageRefusal(QString::fromUtf8(good)), QString()) << good;
    // Every other form (other schemes, relative or host-less paths, a space in the host, quote
    // characters) gets the same three-line message naming the address.
    for (const char *bad : {"javascript:alert(1)", "JavaScript://ann.example/%0Aalert(1)", "data:text/html,<b>x</b>",
                            "ftp://ann.example/", "ann.example", "/photos", "https:///photos", "http://ann example/",
                            "https://ann.example/\"><script>", "mailto:ann@x.org"})
        EXPECT_EQ(HomepageRefusal(QString::fromUtf8(bad)),
                  QStringLiteral("Cannot link to the home page:\n") + QString::fromUtf8(bad) +
                      QStringLiteral("\nit is not an absolute http:// or https:// address"))
            << bad;
}

TEST(WizardPictures, ChosenFilesJoinOnceAndSortOrAppend)
{
    WizardPictureList list;
    // addSorted keeps the list sorted and drops paths that differ from one already present only in
    // letter case. Of the second batch only b.jpg joins, and the first spelling of A.jpg and c.jpg
    // stays.
    list.addSorted({"/p/c.jpg", "/p/A.jpg"});
    list.addSorted({"/p/a.JPG", "/p/b.jpg", "/p/C.jpg"});
    EXPECT_EQ(list.paths(), QStringList({"/p/A.jpg", "/p/b.jpg", "/p/c.jpg"}));

    // append adds at the end in the given order, unsorted, and still skips the case-only duplicate
    // of b.jpg.
    list.append({"/q/z.jpg", "/P/B.JPG", "/q/y.jpg"});
    EXPECT_EQ(list.paths(), QStringList({"/p/A.jpg", "/p/b.jpg", "/p/c.jpg", "/q/z.jpg", "/q/y.jpg"}));
    // remove matches these exact paths.
    list.remove({"/p/b.jpg", "/q/z.jpg"});
    EXPECT_EQ(list.paths(), QStringList({"/p/A.jpg", "/p/c.jpg", "/q/y.jpg"}));
}

TEST_F(LifecycleTest, FinishBuildsTheWholeProject)
{
    StyleSettings theme;
    theme.setText(keys::indexBackgroundColour, QStringLiteral("#335577"));
    // The theme file must exist in the data folder for choices.theme to find it. Its colour is
    // checked in the saved project below.
    ASSERT_TRUE(WriteThemeFile(theme, folders().dataFolder + QStringLiteral("Harbour.dtf")).ok());
    WizardChoices choices;
    // Surrounding spaces are trimmed, so the file is Summer.dps.
    choices.projectName = QStringLiteral(" Summer ");
    choices.albumFolder = path("web/summer");
    choices.albumTitle = QStringLiteral("Summer 2025");
    choices.theme = QStringLiteral("Harbour");
    choices.pictures = {path("photos/b.jpg"), path("photos/a.jpg")};
    choices.addShort = false;
    choices.maxSize = 40;
    choices.ownerName = QStringLiteral("Ann");
    ASSERT_TRUE(lifecycle->finishWizard(choices));

    const QString file = folders().projectsFolder + QStringLiteral("Summer.dps");
    const QString album = path("web/summer/");
    EXPECT_EQ(project().state.path(), file);
    // After finishing, the project is saved, unmodified and first in the recent list.
    EXPECT_FALSE(project().state.isModified());
    EXPECT_EQ(settings().recentProjects.value(0), file);
    for (const char *made : {"thumbs/th_a.jpg", "thumbs/th_b.jpg", "images/a.jpg", "images/b.jpg", "index.html", "maincss.css"})
        EXPECT_TRUE(QFileInfo(album + QLatin1String(made)).isFile()) << made;

    // The project file is read as a UTF-16 INI file.
    const Utf16IniFile saved(file);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("aMap"), QString()), album);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("MaxPHotoSize"), QString()), QStringLiteral("40"));
    // addShort false is stored as withcap=0.
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("withcap"), QString()), QStringLiteral("0"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("title"), QString()), QStringLiteral("Summer 2025"));
    EXPECT_EQ(saved.readString(QStringLiteral("Framed"), QStringLiteral("Title"), QString()), QStringLiteral("Summer 2025"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("copyr"), QString()), QStringLiteral("Copyright Ann"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("bgcolor"), QString()), QStringLiteral("#335577"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("theme"), QString()), QStringLiteral("Harbour"));
    EXPECT_EQ(saved.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QString()), path("photos/b.jpg"));
    // The web image's size rewrote the line, with the picture's position.
    EXPECT_EQ(saved.readString(QStringLiteral("Descr"), QStringLiteral("Des0"), QString()), QStringLiteral("0,\"b\",\"\",30,40"));
    // In1 is a.jpg because the pictures keep the chosen order (b then a) and are not sorted.
    EXPECT_EQ(saved.readString(QStringLiteral("ImName"), QStringLiteral("In1"), QString()), QStringLiteral("a.jpg"));
    EXPECT_EQ(saved.readString(QStringLiteral("Screens"), QStringLiteral("lang"), QString()), LanguageTagOf(QLocale::system()));
}

TEST(WizardLanguage, SystemLocaleGivesTheTag)
{
    // The C locale gives "en". German in Switzerland keeps its region, but Japanese in Japan does
    // not.
    EXPECT_EQ(LanguageTagOf(QLocale::c()), QStringLiteral("en"));
    EXPECT_EQ(LanguageTagOf(QLocale(QLocale::German, QLocale::Switzerland)), QStringLiteral("de-CH"));
    EXPECT_EQ(LanguageTagOf(QLocale(QLocale::Japanese, QLocale::Japan)), QStringLiteral("ja"));
}

// A project made after one with a copyright and extra code takes neither over: without a name or an
// address it has no copyright, and it has no extra code, also when opened again.
TEST_F(LifecycleTest, FinishWithoutNameOrAddressLeavesNoCopyrightNorExtraCode)
{
    WizardChoices choices;
    choices.projectName = QStringLiteral("first");
    choices.albumFolder = path("web/first");
    choices.albumTitle = QStringLiteral("First");
    choices.pictures = {path("photos/a.jpg")};
    choices.ownerName = QStringLiteral("Ann");
    choices.ownerEmail = QStringLiteral("ann@x.org");
    ASSERT_TRUE(lifecycle->finishWizard(choices));
    ASSERT_TRUE(project().style.flag(keys::copyrightOnAllPages));
    // Extra code is put on the in-memory project so the test can show that the second finish does
    // not carry it over.
    project().extraLines = DefaultExtraLines();

    choices.projectName = QStringLiteral("second");
    choices.albumFolder = path("web/second");
    choices.ownerName.clear();
    choices.ownerEmail.clear();
    ASSERT_TRUE(lifecycle->finishWizard(choices));
    const QString file = folders().projectsFolder + QStringLiteral("second.dps");
    // Loading the file again checks what was saved, not only the state in memory.
    ASSERT_TRUE(lifecycle->load(file));
    const StyleSettings &style = project().style;
    EXPECT_EQ(style.text(keys::copyright), QString());
    EXPECT_FALSE(style.flag(keys::copyrightOnAllPages));
    EXPECT_FALSE(style.flag(keys::menuCopyright));
    EXPECT_TRUE(project().extraLines.isEmpty()) << project().extraLines.join(u'|').toStdString();
    const QByteArray index = readBytes(path("web/second/index.html"));
    EXPECT_FALSE(index.contains("<!-- begin copyright -->"));
    EXPECT_FALSE(index.contains("<!-- begin extra data -->"));
}

TEST_F(LifecycleTest, FinishRefusesMissingPicturesAndNamesOutsideTheProjectsFolder)
{
    WizardChoices choices;
    choices.albumFolder = path("web/x");
    choices.projectName = QStringLiteral("x");
    // With no pictures, the wizard is refused with the picture prompt.
    EXPECT_FALSE(lifecycle->finishWizard(choices));
    choices.pictures = {path("photos/a.jpg")};
    // A name with a parent-folder step would place the file outside the projects folder, so it is
    // refused with a warning.
    choices.projectName = QStringLiteral("../outside");
    EXPECT_FALSE(lifecycle->finishWizard(choices));
    choices.projectName = QStringLiteral("x");
    choices.homepage = QStringLiteral("javascript:alert(1)");
    EXPECT_FALSE(lifecycle->finishWizard(choices));
    // Each refusal shows exactly one prompt, three in all.
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Select Images for your Project"));
    EXPECT_EQ(prompts.shown[1].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.shown[2].text, HomepageRefusal(choices.homepage));
    // Nothing is written before a refusal: neither the project file nor the album folder exists.
    EXPECT_FALSE(QFileInfo::exists(folders().projectsFolder + QStringLiteral("../outside.dps")));
    EXPECT_FALSE(QFileInfo::exists(path("web/x")));
}

TEST_F(LifecycleTest, NewProjectSetsUpFoldersPicturesAndFile)
{
    writeBytes(path("full/existing.txt"), "x");
    // Folders are taken in order: "full" for this call, "fresh" for the next. Answering No to the
    // not-empty question cancels newProject.
    prompts.folderChoices << path("full") << path("fresh");
    prompts.answers.enqueue(Answer::No);
    EXPECT_FALSE(lifecycle->newProject());
    EXPECT_EQ(prompts.texts(), QStringList({"Folder is NOT empty,\nare you sure to use this Folder?"}));

    // The second call takes its pictures first, then the project file path, from the file queue in
    // that order.
    prompts.fileChoices.enqueue({{path("photos/a.jpg"), path("photos/b.jpg")}, 0});
    prompts.fileChoices.enqueue({{folders().projectsFolder + QStringLiteral("fresh.dps")}, 0});
    ASSERT_TRUE(lifecycle->newProject());
    EXPECT_EQ(project().state.path(), folders().projectsFolder + QStringLiteral("fresh.dps"));
    EXPECT_FALSE(project().state.isModified());
    ASSERT_EQ(project().images.size(), 2u);
    // A new picture's short description is its file name without the extension.
    EXPECT_EQ(project().shortDescription(1), QStringLiteral("b"));
    EXPECT_TRUE(QFileInfo(path("fresh/thumbs/th_a.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(path("fresh/images/b.jpg")).isFile());
    EXPECT_EQ(project().style.text(keys::pageLanguage), LanguageTagOf(QLocale::system()));
}

// The window's New keeps the project before's own copyright but takes no example text over.
TEST_F(LifecycleTest, NewTakesNoExampleTextOver)
{
    const struct {
        const char *name;
        QString copyright;
        bool kept;
    } cases[] = {
        {"reader's default", QString::fromUtf8(kCopyrightDefault), false},
        {"earlier start text",
         QStringLiteral("Your Name 2005<br><a href=\"mailto:your e-mail address\">mail me</a><br>"
                        "<a href=\"https://kelmo.tarvel.example/\">back to homepage</a>"),
         false},
        {"the user's own", QStringLiteral("&copy; Ann"), true},
    };
    int made = 0;
    for (const auto &c : cases) {
        project().style.setText(keys::copyright, c.copyright);
        project().style.setFlag(keys::copyrightOnAllPages, true);
        project().style.setFlag(keys::menuCopyright, true);
        project().extraLines = DefaultExtraLines();
        // Each case uses a fresh folder and file name (new1, new2, new3) so no run finds another's
        // files.
        const QString name = QStringLiteral("new%1").arg(++made);
        prompts.folderChoices << path(name);
        prompts.fileChoices.enqueue({{path("photos/a.jpg")}, 0});
        prompts.fileChoices.enqueue({{folders().projectsFolder + name + QStringLiteral(".dps")}, 0});
        ASSERT_TRUE(lifecycle->newProject()) << c.name;
        EXPECT_EQ(project().style.text(keys::copyright), c.kept ? c.copyright : QString()) << c.name;
        EXPECT_EQ(project().style.flag(keys::copyrightOnAllPages), c.kept) << c.name;
        EXPECT_EQ(project().style.flag(keys::menuCopyright), c.kept) << c.name;
        EXPECT_TRUE(project().extraLines.isEmpty()) << c.name;
    }
}
