/*
 * Exercises how the data and projects folders are settled and switched. In normal mode they live
 * under the user data folder; in portable mode they live beside the program. SettleFolders fills a
 * ProgramFolders from a FolderSources pair, which is the program folder and then the user data
 * folder, and reports problems through ScriptedPrompts, whose shown list the tests inspect.
 * ProgramSession wraps this with start, startupDone, togglePortableMode and finish; a toggle only
 * acts after startupDone. The last test checks AlbumFolderRefusal, which returns an empty text for
 * a usable album folder and a sentence ending in the reason otherwise.
 */
#include "core/IniFile.h"
#include "core/ProgramFolders.h"
#include "core/ProgramSession.h"
#include "core/ProjectState.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace kelmo;

class FoldersTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The program folder is created up front so portable mode finds a writable place. The
        // fallback test points somewhere else to get an unwritable one.
        QDir().mkpath(programFolder());
    }
    QString programFolder() const { return path("prog") + u'/'; }
    FolderSources sources() const { return {programFolder(), userDataFolder()}; }
    QString normalData() const { return userDataFolder() + QStringLiteral("/Tarvel/Kelmo/"); }

    // Records each message with its kind and text, plus the busy-cursor depth, so tests can assert
    // on what a user would have seen.
    ScriptedPrompts prompts;
    ProjectState project;
};

TEST_F(FoldersTest, NormalModeLivesUnderTheUserDataFolder)
{
    ProgramFolders folders;
    ASSERT_TRUE(SettleFolders(folders, sources(), prompts, project));
    EXPECT_FALSE(folders.portable);
    EXPECT_EQ(folders.programFolder, programFolder());
    EXPECT_EQ(folders.dataFolder, normalData());
    EXPECT_EQ(folders.projectsFolder, normalData() + "Projects/");
    EXPECT_EQ(folders.settingsFile, normalData() + "Kelmo.ini");
    EXPECT_EQ(folders.wizardDefaultsFile, normalData() + "wiz.ini");
    EXPECT_TRUE(QDir(folders.projectsFolder).exists());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(FoldersTest, PortableModeLivesBesideTheProgramAndLeavesNoProbe)
{
    ProgramFolders folders;
    folders.portable = true;
    ASSERT_TRUE(SettleFolders(folders, sources(), prompts, project));
    EXPECT_TRUE(folders.portable);
    EXPECT_EQ(folders.dataFolder, programFolder() + "Data/");
    EXPECT_EQ(folders.projectsFolder, programFolder() + "Projects/");
    EXPECT_TRUE(QDir(folders.dataFolder).exists());
    // Portable mode checks that it may write in the program folder, and the probe file it writes
    // for that must be gone afterwards.
    EXPECT_FALSE(QFile::exists(programFolder() + "Kelmo.ina"));
}

TEST_F(FoldersTest, UnwritableProgramFolderFallsBackToNormalMode)
{
    // A plain file named file makes file/prog a path whose parent is not a folder. Portable mode
    // is therefore refused with a warning, not an error, and normal mode is used.
    writeBytes(path("file"), "x");
    ProgramFolders folders;
    folders.portable = true;
    ASSERT_TRUE(SettleFolders(folders, {path("file/prog"), userDataFolder()}, prompts, project));
    EXPECT_FALSE(folders.portable);
    EXPECT_EQ(folders.dataFolder, normalData());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("You don't have rights to set Kelmo in Portable Mode"));
}

TEST_F(FoldersTest, FailuresToFindOrCreateFolders)
{
    ProgramFolders folders;
    // An empty user data folder leaves normal mode with no location at all, so settling fails with
    // exactly one error.
    EXPECT_FALSE(SettleFolders(folders, {programFolder(), QString()}, prompts, project));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.shown[0].text.startsWith("Your computer does not support\n"));

    prompts.shown.clear();
    writeBytes(path("blocker"), "x");
    ProgramFolders blocked;
    // A file sits where the user data folder should be. Settling still succeeds, but it shows one
    // error per folder it could not create: the data folder first, then the projects folder.
    EXPECT_TRUE(SettleFolders(blocked, {programFolder(), path("blocker")}, prompts, project));
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown[0].text,
              "Cannot create folder:\n" + blocked.dataFolder + "\nMaybe you don't have rights to do this?");
    EXPECT_EQ(prompts.shown[1].text,
              "Cannot create folder:\n" + blocked.projectsFolder + "\nMaybe you don't have rights to do this?");
}

TEST_F(FoldersTest, SwitchingCopiesMatchingFilesBothWays)
{
    ProgramSession session(prompts, sources());
    ASSERT_TRUE(session.start());
    session.startupDone();
    const QString data = session.folders().dataFolder;
    const QString projects = session.folders().projectsFolder;
    // The checks below show which of these files are copied. The listed image, theme, scheme and
    // page files are copied, with extensions matched regardless of case as b.BMP shows. A .dps
    // file in the data folder and the subfolder are not copied, and from the projects folder only
    // .dps and .bak files go.
    for (const char *name : {"a.gif", "t.dtf", "s.scc", "Kelmo.ini", "page.html", "p.htm", "b.BMP"})
        writeBytes(data + name, name);
    writeBytes(data + "kept.dps", "not a data file");
    writeBytes(data + "sub/inner.gif", "subfolders stay");
    writeBytes(projects + "album.dps", "project");
    writeBytes(projects + "album.bak", "backup");
    writeBytes(projects + "notes.txt", "not a project file");

    session.togglePortableMode();
    ASSERT_TRUE(session.folders().portable);
    const QString portableData = programFolder() + "Data/";
    const QString portableProjects = programFolder() + "Projects/";
    for (const char *name : {"a.gif", "t.dtf", "s.scc", "page.html", "p.htm", "b.BMP"})
        EXPECT_EQ(readBytes(portableData + name), QByteArray(name)) << name;
    EXPECT_FALSE(QFile::exists(portableData + "kept.dps"));
    EXPECT_FALSE(QFile::exists(portableData + "sub"));
    EXPECT_EQ(readBytes(portableProjects + "album.dps"), QByteArray("project"));
    EXPECT_EQ(readBytes(portableProjects + "album.bak"), QByteArray("backup"));
    EXPECT_FALSE(QFile::exists(portableProjects + "notes.txt"));
    // Switching copies and never moves, so the folder being left keeps its files.
    EXPECT_TRUE(QFile::exists(data + "a.gif")) << "nothing is moved";
    EXPECT_EQ(session.projectState().caption(), QStringLiteral("Kelmo 3.4 [none]"));
    EXPECT_EQ(session.modeText(), QStringLiteral("Portable Mode"));
    EXPECT_EQ(session.portableActionCaption(), QStringLiteral("Deactivate Portable Mode"));

    // Switching back copies the other way, so a change made while portable reaches the normal data
    // folder and overwrites the older copy there.
    writeBytes(portableData + "a.gif", "changed while portable");
    session.togglePortableMode();
    EXPECT_FALSE(session.folders().portable);
    EXPECT_EQ(readBytes(data + "a.gif"), QByteArray("changed while portable"));
    EXPECT_EQ(session.modeText(), QStringLiteral("Default Mode"));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(FoldersTest, SwitchingRepointsAnOpenProject)
{
    ProgramSession session(prompts, sources());
    ASSERT_TRUE(session.start());
    session.startupDone();
    // The open project lies outside the projects folder and is marked modified. After the switch
    // it points at the same file name in the new projects folder and is no longer modified.
    session.projectState().set(path("elsewhere/holiday.dps"), true);
    session.togglePortableMode();
    EXPECT_EQ(session.projectState().path(), programFolder() + "Projects/holiday.dps");
    EXPECT_FALSE(session.projectState().isModified());
    EXPECT_EQ(session.projectState().caption(), QStringLiteral("Kelmo 3.4 holiday.dps"));
}

TEST_F(FoldersTest, ACopyFailureStopsCopyingButKeepsTheNewMode)
{
    ProgramSession session(prompts, sources());
    ASSERT_TRUE(session.start());
    session.startupDone();
    writeBytes(session.folders().dataFolder + "a.gif", "a");
    writeBytes(session.folders().projectsFolder + "p.dps", "p");
    // A folder placed where the first data file must go makes that copy fail. The error names the
    // data folder, nothing reaches the projects folder, the mode still changes and the busy cursor
    // is restored.
    QDir().mkpath(programFolder() + "Data/a.gif"); // a folder where the file must go
    session.togglePortableMode();
    EXPECT_TRUE(session.folders().portable);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompts.shown[0].text, "You don't have rights to copy files to:\n" + programFolder() + "Data/");
    EXPECT_FALSE(QFile::exists(programFolder() + "Projects/p.dps"));
    EXPECT_EQ(prompts.busyDepth, 0);
}

TEST_F(FoldersTest, ToggleDuringStartUpDoesNothing)
{
    ProgramSession session(prompts, sources());
    ASSERT_TRUE(session.start());
    // Without startupDone the toggle is ignored, and the folders stay in normal mode.
    session.togglePortableMode();
    EXPECT_FALSE(session.folders().portable);
    EXPECT_EQ(session.folders().dataFolder, normalData());
}

TEST_F(FoldersTest, TheMarkerDecidesTheModeAndIsWrittenAtTheEnd)
{
    EXPECT_FALSE(ReadPortableMarker(programFolder()));
    // A marker file in the program folder holding portable=1 makes start choose portable mode.
    writeBytes(programFolder() + "_pini.dat", "[options]\r\nportable=1\r\n");
    {
        ProgramSession session(prompts, sources());
        ASSERT_TRUE(session.start());
        EXPECT_TRUE(session.folders().portable);
        session.startupDone();
        // Toggling back to normal mode here means the marker ends up with portable=0 once the
        // session is over.
        session.togglePortableMode();
        // finish removes this temporary page from the data folder and saves the open project's
        // path under Options/prj in the settings file.
        writeBytes(session.folders().dataFolder + "__temp.html", "<html>");
        session.projectState().set(path("p/x.dps"), false);
        ASSERT_TRUE(session.finish().ok());
        EXPECT_FALSE(QFile::exists(session.folders().dataFolder + "__temp.html"));
        EXPECT_EQ(AnsiIniFile(session.folders().settingsFile).readString("Options", "prj", ""), path("p/x.dps"));
    }
    EXPECT_EQ(readBytes(programFolder() + "_pini.dat"), QByteArray("[options]\r\nportable=0\r\n"));
    EXPECT_FALSE(ReadPortableMarker(programFolder()));
}

TEST_F(FoldersTest, AnEmptyThemeHistoryListsTheThemeFiles)
{
    // Theme files already in the data folder seed an empty theme history by base name, together
    // with the shipped themes, in sorted order. Files with other extensions are skipped.
    writeBytes(normalData() + "Sunset.dtf", "");
    writeBytes(normalData() + "Autumn Leaves.dtf", "");
    writeBytes(normalData() + "notes.txt", "");
    ProgramSession session(prompts, sources());
    ASSERT_TRUE(session.start());
    // The shipped themes are in the data folder before the history is filled.
    const QStringList history = session.settings().themeHistory;
    EXPECT_TRUE(history.contains("Autumn Leaves") && history.contains("Sunset") && history.contains("Gallery White"));
    EXPECT_FALSE(history.contains("notes"));
    QStringList sorted = history;
    sorted.sort();
    EXPECT_EQ(history, sorted);

    // Once the settings file names a history, a later start uses that list instead of scanning the
    // folder.
    writeBytes(normalData() + "Kelmo.ini", "[ThemeFiles]\r\nCount=1\r\nTF0=Chosen\r\n");
    ASSERT_TRUE(session.start());
    EXPECT_EQ(session.settings().themeHistory, QStringList{"Chosen"});
}

TEST_F(FoldersTest, FoldersThatCanNeverHoldAnAlbum)
{
    ProgramFolders folders;
    ASSERT_TRUE(SettleFolders(folders, sources(), prompts, project));
    // HOME is pointed into the temporary folder so the home-folder rules have a known target, and
    // the old value is put back at the end.
    const QByteArray oldHome = qgetenv("HOME");
    QDir().mkpath(path("home/ann/photos"));
    qputenv("HOME", path("home/ann").toLocal8Bit());
    // These links show that paths are compared after resolving links. A link to home counts as
    // home, a link to a file is not a folder, and a link to nothing is not a folder either, even
    // with a subfolder added.
    ASSERT_TRUE(QFile::link(path("home/ann"), path("link-to-home")));
    writeBytes(path("notes.txt"), "the user's");
    ASSERT_TRUE(QFile::link(path("notes.txt"), path("link-to-notes")));
    ASSERT_TRUE(QFile::link(path("gone"), path("link-to-nothing")));
    const struct {
        QString folder;
        const char *reason; // nullptr: the folder may hold an album
    } cases[] = {
        {QString(), "No folder was given for the album"},
        {QStringLiteral("  "), "No folder was given for the album"},
        {QStringLiteral("album/"), "it is not an absolute path"},
        {QStringLiteral("/"), "it is the file system's root"},
        {path("home/ann/"), "it is your home folder"},
        {path("home/ann/../ann"), "it is your home folder"},
        {path("link-to-home/"), "it is your home folder"},
        {path("home/"), "it holds your home folder"},
        {folders.dataFolder, "it is Kelmo's data folder"},
        {folders.projectsFolder, "it is Kelmo's projects folder"},
        {userDataFolder(), "it holds Kelmo's data folder"},
        {path("notes.txt"), "notes.txt is not a folder"},
        {path("notes.txt/album/"), "notes.txt is not a folder"},
        {path("link-to-notes/"), "link-to-notes is not a folder"},
        {path("link-to-nothing/album/"), "link-to-nothing is not a folder"},
        {path("home/ann/photos/"), nullptr},
        {path("home/ann/album-to-be/"), nullptr},
        {folders.projectsFolder + QStringLiteral("trip/"), nullptr},
        {path("home/annex/"), nullptr},
    };
    // Each refusal must end in the row's reason and quote the folder, except for blank input,
    // which has no folder to quote. The home/annex row passing shows that home is matched by whole
    // path parts, not as a text prefix.
    for (const auto &c : cases) {
        const QString refusal = AlbumFolderRefusal(c.folder, folders);
        if (!c.reason)
            EXPECT_EQ(refusal, QString()) << c.folder.toStdString();
        else
            EXPECT_TRUE(refusal.endsWith(QLatin1String(c.reason)) && (c.folder.trimmed().isEmpty() || refusal.contains(c.folder)))
                << refusal.toStdString();
    }
    qputenv("HOME", oldHome);
}
