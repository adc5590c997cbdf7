/*
 * Tests the theme library against a scratch data folder: saving, choosing, renaming, deleting and
 * listing theme files, and the save and load dialogs. Each test drives a ThemeLibrary bound to the
 * fixture's folders, settings and scripted prompts. It queues the answers the prompts should give,
 * then checks the ".dtf" files on disk, the theme history in the settings, the chooser text, the
 * changed flag and the project's modified state. Theme files sit directly in the data folder, and
 * so does the settings file.
 */
#include "core/IniFile.h"
#include "site/ThemeFile.h"
#include "site/ThemeLibrary.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace kelmo;

namespace {

// Gives every test its own data folder under the temporary folder, with a settings file inside it,
// and a library wired to that folder and to scripted prompts.
class ThemeLibraryTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The trailing slash is needed because themeFile and the settings path append names
        // straight onto this string.
        folders.dataFolder = path("data") + u'/';
        folders.settingsFile = folders.dataFolder + QStringLiteral("Kelmo.ini");
        // The folder must exist before any theme file is written into it.
        QDir().mkpath(folders.dataFolder);
    }
    QString themeFile(const QString &name) const { return folders.dataFolder + name + QStringLiteral(".dtf"); }
    // Writes a theme whose only setting is the index background colour, so a later read can be
    // told apart by that colour.
    void makeTheme(const QString &name, const QString &bgcolor)
    {
        StyleSettings style;
        style.setText(keys::indexBackgroundColour, bgcolor);
        ASSERT_TRUE(WriteThemeFile(style, themeFile(name)).ok());
    }
    // Lists the plain files of the temporary folder itself, one level above data/, where a theme
    // saved through "../" would land.
    QStringList filesOutsideData() const { return QDir(path(QString())).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    ProgramFolders folders;
    ProgramSettings settings;
    ScriptedPrompts prompts;
    AlbumProject project;
    // Declared last because members are built in declaration order, and the library takes the
    // three members above it.
    ThemeLibrary themes{folders, settings, prompts};
};

}

// The typed name "my.theme.blue" is stored as "mythemeblue", and the new name goes ahead of the
// older entry "old" in the history.
TEST_F(ThemeLibraryTest, SaveThemeDropsTheDotsOfTheTypedName)
{
    settings.themeHistory = {QStringLiteral("old")};
    themes.setThemeChanged(true);
    themes.setChooserText(QStringLiteral("my.theme.blue"));
    ASSERT_TRUE(themes.saveTheme(project.style));
    EXPECT_TRUE(QFileInfo::exists(themeFile(QStringLiteral("mythemeblue"))));
    EXPECT_EQ(themes.chooserText(), QStringLiteral("mythemeblue"));
    EXPECT_EQ(themes.names(), QStringList({"mythemeblue", "old"}));
    EXPECT_FALSE(themes.themeChanged());
}

TEST_F(ThemeLibraryTest, NamesThatWouldLeaveTheDataFolderAreRefused)
{
    // Each name must be refused with exactly one warning, and the changed flag must stay set. Once
    // its dots are dropped, as in the test above, "..." leaves nothing.
    for (const char *typed : {"../../escape", "sub/name", "...", ""}) {
        prompts.shown.clear();
        themes.setThemeChanged(true);
        themes.setChooserText(QString::fromLatin1(typed));
        EXPECT_FALSE(themes.saveTheme(project.style)) << typed;
        ASSERT_EQ(prompts.shown.size(), 1) << typed;
        EXPECT_EQ(prompts.shown[0].kind, MessageKind::Warning);
        EXPECT_TRUE(themes.themeChanged());
    }
    // themeFile("../Kelmo") would be data/../Kelmo.dtf, a file one level above the data folder.
    EXPECT_FALSE(themes.chooseTheme(project, QStringLiteral("../Kelmo"), ValueRules()));
    // The rename prompt's answer is queued now and is only taken when renameTheme asks for the new
    // name.
    prompts.textAnswers.enqueue(QStringLiteral("../../out"));
    makeTheme(QStringLiteral("mine"), QStringLiteral("#112233"));
    EXPECT_FALSE(themes.renameTheme(QStringLiteral("mine"), project));
    EXPECT_TRUE(QFileInfo::exists(themeFile(QStringLiteral("mine"))));
    // Nothing refused may reach the history, write a file above data/, or add a theme file next to
    // "mine.dtf".
    EXPECT_TRUE(settings.themeHistory.isEmpty());
    EXPECT_TRUE(filesOutsideData().isEmpty());
    EXPECT_EQ(QDir(folders.dataFolder).entryList({QStringLiteral("*.dtf")}, QDir::Files), QStringList({"mine.dtf"}));
}

// Choosing copies the file's settings into the project style and records the file's full path
// under keys::themeFile. It also shows the name in the chooser, clears the changed flag and marks
// the project modified.
TEST_F(ThemeLibraryTest, ChoosingAThemeReadsItRemembersItsFileAndMarksTheProject)
{
    makeTheme(QStringLiteral("Dusk"), QStringLiteral("#223344"));
    themes.setThemeChanged(true);
    ASSERT_TRUE(themes.chooseTheme(project, QStringLiteral("Dusk"), ValueRules()));
    EXPECT_EQ(project.style.text(keys::indexBackgroundColour), QStringLiteral("#223344"));
    EXPECT_EQ(project.style.text(keys::themeFile), themeFile(QStringLiteral("Dusk")));
    EXPECT_EQ(themes.chooserText(), QStringLiteral("Dusk"));
    EXPECT_FALSE(themes.themeChanged());
    EXPECT_TRUE(project.state.isModified());
    // The project's loading flag must not stay set after the theme has been read.
    EXPECT_FALSE(project.loading);
}

TEST_F(ThemeLibraryTest, ChoosingAMissingThemeOnlyTellsSo)
{
    const StyleSettings before = project.style;
    EXPECT_FALSE(themes.chooseTheme(project, QStringLiteral("Gone"), ValueRules()));
    // Choosing puts a line break between the path and "does not exist", unlike the rename message
    // further down, which uses a space.
    EXPECT_EQ(prompts.texts(), QStringList({themeFile(QStringLiteral("Gone")) + QStringLiteral("\ndoes not exist")}));
    EXPECT_EQ(project.style, before);
    EXPECT_FALSE(project.state.isModified());
}

// The answer "b.new" loses its dot, so the file becomes bnew.dtf, and the history entry is
// replaced in place, keeping its position between "x" and "y".
TEST_F(ThemeLibraryTest, RenameMovesTheFileAndTheHistoryEntry)
{
    makeTheme(QStringLiteral("a"), QStringLiteral("#010101"));
    settings.themeHistory = {QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("y")};
    prompts.textAnswers.enqueue(QStringLiteral("b.new"));
    ASSERT_TRUE(themes.renameTheme(QStringLiteral("a"), project));
    EXPECT_FALSE(QFileInfo::exists(themeFile(QStringLiteral("a"))));
    EXPECT_TRUE(QFileInfo::exists(themeFile(QStringLiteral("bnew"))));
    EXPECT_EQ(settings.themeHistory, QStringList({"x", "bnew", "y"}));
    EXPECT_TRUE(project.state.isModified());
    const AnsiIniFile stored(folders.settingsFile);
    // The renamed entry, second in the history, is read back from the settings file under key TF1
    // of section ThemeFiles.
    EXPECT_EQ(stored.readString(QStringLiteral("ThemeFiles"), QStringLiteral("TF1"), QString()), QStringLiteral("bnew"));
}

// Renaming "a" onto the existing "b" must leave both files byte for byte, the history and the
// project untouched.
TEST_F(ThemeLibraryTest, RenameOntoAnExistingThemeFailsAndChangesNothing)
{
    makeTheme(QStringLiteral("a"), QStringLiteral("#010101"));
    makeTheme(QStringLiteral("b"), QStringLiteral("#020202"));
    const QByteArray a = readBytes(themeFile(QStringLiteral("a")));
    const QByteArray b = readBytes(themeFile(QStringLiteral("b")));
    settings.themeHistory = {QStringLiteral("a"), QStringLiteral("b")};
    prompts.textAnswers.enqueue(QStringLiteral("b"));
    EXPECT_FALSE(themes.renameTheme(QStringLiteral("a"), project));
    EXPECT_EQ(prompts.texts(), QStringList({"Cannot rename theme file"}));
    EXPECT_EQ(readBytes(themeFile(QStringLiteral("a"))), a);
    EXPECT_EQ(readBytes(themeFile(QStringLiteral("b"))), b);
    EXPECT_EQ(settings.themeHistory, QStringList({"a", "b"}));
    EXPECT_FALSE(project.state.isModified());
}

// An empty name gets the same request to select a theme from both rename and delete. A name with
// no file gets its full path with " does not exist".
TEST_F(ThemeLibraryTest, RenameAndDeleteNeedASelectedExistingTheme)
{
    EXPECT_FALSE(themes.renameTheme(QString(), project));
    EXPECT_FALSE(themes.deleteTheme(QString()));
    EXPECT_FALSE(themes.renameTheme(QStringLiteral("ghost"), project));
    EXPECT_EQ(prompts.texts(),
              QStringList({"Please select a Kelmo theme file", "Please select a Kelmo theme file",
                           themeFile(QStringLiteral("ghost")) + QStringLiteral(" does not exist")}));
}

// The first delete is answered No and keeps the file. The second is answered Yes. Only the entry
// "a" leaves the history, and "b" stays even though it has no file.
TEST_F(ThemeLibraryTest, DeleteAsksAndRemovesFileAndEntry)
{
    makeTheme(QStringLiteral("a"), QStringLiteral("#010101"));
    settings.themeHistory = {QStringLiteral("a"), QStringLiteral("b")};
    prompts.answers << Answer::No << Answer::Yes;
    EXPECT_FALSE(themes.deleteTheme(QStringLiteral("a")));
    EXPECT_TRUE(QFileInfo::exists(themeFile(QStringLiteral("a"))));
    ASSERT_TRUE(themes.deleteTheme(QStringLiteral("a")));
    EXPECT_FALSE(QFileInfo::exists(themeFile(QStringLiteral("a"))));
    EXPECT_EQ(settings.themeHistory, QStringList({"b"}));
    EXPECT_EQ(prompts.texts().first(), QStringLiteral("Delete the selected theme: a"));
}

// Listing replaces the history with the ".dtf" names found in the data folder, sorted, so "Amber"
// comes before "Zest". The stale entry and notes.txt are left out.
TEST_F(ThemeLibraryTest, GetAllThemeFilesListsTheDataFolder)
{
    makeTheme(QStringLiteral("Zest"), QStringLiteral("#010101"));
    makeTheme(QStringLiteral("Amber"), QStringLiteral("#010101"));
    writeBytes(folders.dataFolder + QStringLiteral("notes.txt"), "x");
    settings.themeHistory = {QStringLiteral("stale")};
    themes.getAllThemeFiles();
    EXPECT_EQ(themes.names(), QStringList({"Amber", "Zest"}));
}

// saveThemeFile appends ".dtf", adds "Pick" to the names and clears the changed flag. saveThemeAs
// writes the file but leaves the names and the flag as they were.
TEST_F(ThemeLibraryTest, SaveDialogsWriteAnyFileAndOnlyTheButtonNamesIt)
{
    // Each queued choice is the picked paths and the filter index; index 1 in the second choice is
    // what RecallFilterIndex reads back under "fithms".
    prompts.fileChoices.enqueue({{path("elsewhere/Pick")}, 0});
    QDir().mkpath(path("elsewhere"));
    themes.setThemeChanged(true);
    ASSERT_TRUE(themes.saveThemeFile(project.style));
    EXPECT_TRUE(QFileInfo::exists(path("elsewhere/Pick.dtf")));
    EXPECT_EQ(themes.names(), QStringList({"Pick"}));
    EXPECT_FALSE(themes.themeChanged());

    themes.setThemeChanged(true);
    prompts.fileChoices.enqueue({{path("elsewhere/Other.dtf")}, 1});
    ASSERT_TRUE(themes.saveThemeAs(project.style));
    EXPECT_TRUE(QFileInfo::exists(path("elsewhere/Other.dtf")));
    EXPECT_EQ(themes.names(), QStringList({"Pick"}));
    EXPECT_TRUE(themes.themeChanged());
    EXPECT_EQ(RecallFilterIndex(folders.settingsFile, QStringLiteral("fithms")), 1);
}

// Loading through the dialog reads the colour but records "[none]" as the theme file and leaves
// the changed flag set, so the result counts as an unsaved edit.
TEST_F(ThemeLibraryTest, LoadThemeReadsTheChosenFileAsAnEdit)
{
    makeTheme(QStringLiteral("Dusk"), QStringLiteral("#223344"));
    prompts.fileChoices.enqueue({{themeFile(QStringLiteral("Dusk"))}, 0});
    ASSERT_TRUE(themes.loadTheme(project, ValueRules()));
    EXPECT_EQ(project.style.text(keys::indexBackgroundColour), QStringLiteral("#223344"));
    EXPECT_EQ(project.style.text(keys::themeFile), QStringLiteral("[none]"));
    EXPECT_TRUE(themes.themeChanged());
    EXPECT_TRUE(project.state.isModified());
}
