#include "LifecycleFixture.h"

#include "commands/WizardSetup.h"
#include "core/IniFile.h"
#include "site/ThemeFile.h"

#include <QFileInfo>

using namespace kelmo;

TEST_F(LifecycleTest, WizardDefaultsSurviveARoundTrip)
{
    const QString file = folders().wizardDefaultsFile;
    const WizardDefaults fresh = WizardDefaults::read(file);
    EXPECT_TRUE(fresh.name.isEmpty());
    EXPECT_FALSE(fresh.addShort);
    EXPECT_TRUE(fresh.copyright);
    EXPECT_TRUE(fresh.addExtra);

    WizardDefaults changed;
    changed.name = QStringLiteral("Åsa Berg");
    changed.email = QStringLiteral("asa@example.org");
    changed.addExif = true;
    changed.copyright = false;
    changed.albumFolder = path("albums/");
    ASSERT_TRUE(changed.write(file).ok());
    const WizardDefaults read = WizardDefaults::read(file);
    EXPECT_EQ(read.name, changed.name);
    EXPECT_EQ(read.email, changed.email);
    EXPECT_TRUE(read.addExif);
    EXPECT_FALSE(read.copyright);
    EXPECT_EQ(read.albumFolder, changed.albumFolder);
    EXPECT_TRUE(DecodeTextFile(readBytes(file)).startsWith(QStringLiteral("[Wiz]\r\nName=Åsa Berg\r\nURL=\r\nEMail=")));
}

TEST(WizardCopyright, NeedsBothNameAndAddress)
{
    EXPECT_EQ(ComposeCopyright(QStringLiteral("Ann"), QStringLiteral("ann@x.org")),
              QStringLiteral("Copyright Ann<br><a href=\"mailto:ann@x.org\">mail to: Ann</a>"));
    EXPECT_TRUE(ComposeCopyright(QStringLiteral("Ann"), QString()).isEmpty());
    EXPECT_TRUE(ComposeCopyright(QString(), QStringLiteral("ann@x.org")).isEmpty());
}

TEST(WizardPictures, ChosenFilesJoinOnceAndSortOrAppend)
{
    WizardPictureList list;
    list.addSorted({"/p/c.jpg", "/p/A.jpg"});
    list.addSorted({"/p/a.JPG", "/p/b.jpg", "/p/C.jpg"});
    EXPECT_EQ(list.paths(), QStringList({"/p/A.jpg", "/p/b.jpg", "/p/c.jpg"}));

    list.append({"/q/z.jpg", "/P/B.JPG", "/q/y.jpg"});
    EXPECT_EQ(list.paths(), QStringList({"/p/A.jpg", "/p/b.jpg", "/p/c.jpg", "/q/z.jpg", "/q/y.jpg"}));
    list.remove({"/p/b.jpg", "/q/z.jpg"});
    EXPECT_EQ(list.paths(), QStringList({"/p/A.jpg", "/p/c.jpg", "/q/y.jpg"}));
}

TEST_F(LifecycleTest, FinishBuildsTheWholeProject)
{
    StyleSettings theme;
    theme.setText(keys::indexBackgroundColour, QStringLiteral("#335577"));
    ASSERT_TRUE(WriteThemeFile(theme, folders().dataFolder + QStringLiteral("Harbour.dtf")).ok());
    WizardChoices choices;
    choices.projectName = QStringLiteral(" Summer ");
    choices.albumFolder = path("web/summer");
    choices.albumTitle = QStringLiteral("Summer 2025");
    choices.theme = QStringLiteral("Harbour");
    choices.pictures = {path("photos/b.jpg"), path("photos/a.jpg")};
    choices.addShort = false;
    choices.maxSize = 40;
    ASSERT_TRUE(lifecycle->finishWizard(choices, QStringLiteral("Copyright Ann")));

    const QString file = folders().projectsFolder + QStringLiteral("Summer.dps");
    const QString album = path("web/summer/");
    EXPECT_EQ(project().state.path(), file);
    EXPECT_FALSE(project().state.isModified());
    EXPECT_EQ(settings().recentProjects.value(0), file);
    for (const char *made : {"thumbs/th_a.jpg", "thumbs/th_b.jpg", "images/a.jpg", "images/b.jpg", "index.html", "maincss.css"})
        EXPECT_TRUE(QFileInfo(album + QLatin1String(made)).isFile()) << made;

    const Utf16IniFile saved(file);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("aMap"), QString()), album);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("MaxPHotoSize"), QString()), QStringLiteral("40"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("withcap"), QString()), QStringLiteral("0"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("title"), QString()), QStringLiteral("Summer 2025"));
    EXPECT_EQ(saved.readString(QStringLiteral("Framed"), QStringLiteral("Title"), QString()), QStringLiteral("Summer 2025"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("copyr"), QString()), QStringLiteral("Copyright Ann"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("bgcolor"), QString()), QStringLiteral("#335577"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("theme"), QString()), QStringLiteral("Harbour"));
    EXPECT_EQ(saved.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QString()), path("photos/b.jpg"));
    // The web image's size rewrote the line, with the picture's position.
    EXPECT_EQ(saved.readString(QStringLiteral("Descr"), QStringLiteral("Des0"), QString()), QStringLiteral("0,\"b\",\"\",30,40"));
    EXPECT_EQ(saved.readString(QStringLiteral("ImName"), QStringLiteral("In1"), QString()), QStringLiteral("a.jpg"));
    EXPECT_EQ(saved.readString(QStringLiteral("Screens"), QStringLiteral("lang"), QString()), LanguageTagOf(QLocale::system()));
}

TEST(WizardLanguage, SystemLocaleGivesTheTag)
{
    EXPECT_EQ(LanguageTagOf(QLocale::c()), QStringLiteral("en"));
    EXPECT_EQ(LanguageTagOf(QLocale(QLocale::German, QLocale::Switzerland)), QStringLiteral("de-CH"));
    EXPECT_EQ(LanguageTagOf(QLocale(QLocale::Japanese, QLocale::Japan)), QStringLiteral("ja"));
}

TEST_F(LifecycleTest, FinishKeepsTheCopyrightWithoutAComposedOne)
{
    const QString before = project().style.text(keys::copyright);
    WizardChoices choices;
    choices.projectName = QStringLiteral("x");
    choices.albumFolder = path("web/x");
    choices.albumTitle = QStringLiteral("X");
    choices.pictures = {path("photos/a.jpg")};
    ASSERT_TRUE(lifecycle->finishWizard(choices, QString()));
    EXPECT_EQ(project().style.text(keys::copyright), before);
}

TEST_F(LifecycleTest, FinishRefusesMissingPicturesAndNamesOutsideTheProjectsFolder)
{
    WizardChoices choices;
    choices.albumFolder = path("web/x");
    choices.projectName = QStringLiteral("x");
    EXPECT_FALSE(lifecycle->finishWizard(choices, QString()));
    choices.pictures = {path("photos/a.jpg")};
    choices.projectName = QStringLiteral("../outside");
    EXPECT_FALSE(lifecycle->finishWizard(choices, QString()));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Select Images for your Project"));
    EXPECT_EQ(prompts.shown[1].kind, MessageKind::Warning);
    EXPECT_FALSE(QFileInfo::exists(folders().projectsFolder + QStringLiteral("../outside.dps")));
    EXPECT_FALSE(QFileInfo::exists(path("web/x")));
}

TEST_F(LifecycleTest, NewProjectSetsUpFoldersPicturesAndFile)
{
    writeBytes(path("full/existing.txt"), "x");
    prompts.folderChoices << path("full") << path("fresh");
    prompts.answers.enqueue(Answer::No);
    EXPECT_FALSE(lifecycle->newProject());
    EXPECT_EQ(prompts.texts(), QStringList({"Folder is NOT empty,\nare you sure to use this Folder?"}));

    prompts.fileChoices.enqueue({{path("photos/a.jpg"), path("photos/b.jpg")}, 0});
    prompts.fileChoices.enqueue({{folders().projectsFolder + QStringLiteral("fresh.dps")}, 0});
    ASSERT_TRUE(lifecycle->newProject());
    EXPECT_EQ(project().state.path(), folders().projectsFolder + QStringLiteral("fresh.dps"));
    EXPECT_FALSE(project().state.isModified());
    ASSERT_EQ(project().images.size(), 2u);
    EXPECT_EQ(project().shortDescription(1), QStringLiteral("b"));
    EXPECT_TRUE(QFileInfo(path("fresh/thumbs/th_a.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(path("fresh/images/b.jpg")).isFile());
    EXPECT_EQ(project().style.text(keys::pageLanguage), LanguageTagOf(QLocale::system()));
}
