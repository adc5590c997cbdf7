/*
 * Gtest cases drive the LifecycleTest fixture's `lifecycle` through opening, editing, saving,
 * closing, dropping, updating, theming and deleting projects, then check project(), settings(),
 * the files on disk and the scripted prompts. Each case writes its project files with
 * savedProject. It queues answers, file choices or folder choices before the call that asks for
 * them, and reads prompts.shown or prompts.texts() afterwards to see which questions and messages
 * appeared. Many cases clear prompts.shown between steps so that only the next call's messages are
 * checked. File contents are compared as raw bytes with readBytes, or read back through
 * Utf16IniFile.
 */
#include "LifecycleFixture.h"
#include "core/WrittenFiles.h"

#include "core/IniFile.h"
#include "site/ThemeFile.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

using namespace kelmo;

namespace {

// A UTF-16 project file's lines, sorted: equal for files holding the same keys and values.
QStringList sortedLines(const QString &file)
{
    // Empty pieces are dropped so blank lines do not count, and sorting means two saves that write
    // the same entries in a different order still compare equal.
    QStringList lines = DecodeTextFile(readBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}

// Follows the state icon, the modified panel text and the caption from no project, through open,
// edit and save, to close.
TEST_F(LifecycleTest, ProjectStatesFollowOpenEditSaveAndClose)
{
    const QString file = savedProject(QStringLiteral("trip"));
    EXPECT_EQ(StateIconOf(project().state), StateIcon::NoProject);

    ASSERT_TRUE(lifecycle->openRecent(file));
    EXPECT_EQ(project().state.path(), file);
    EXPECT_EQ(StateIconOf(project().state), StateIcon::Saved);
    // A saved project shows a single space in the panel, not an empty string.
    EXPECT_EQ(ModifiedPanelText(project().state), QStringLiteral(" "));
    EXPECT_EQ(project().state.caption(), QStringLiteral("Kelmo 3.4 trip.dps"));

    // The opened project has pictures, so a title edit marks it modified, which a title edit
    // without pictures does not (see the edit-rule cases below).
    EXPECT_TRUE(lifecycle->noteEdit(keys::indexTitle));
    EXPECT_EQ(StateIconOf(project().state), StateIcon::Modified);
    EXPECT_EQ(ModifiedPanelText(project().state), QStringLiteral("Modified"));
    // The session's project state has to carry the same modified mark as project().state.
    EXPECT_TRUE(session->projectState().isModified());

    ASSERT_TRUE(lifecycle->save());
    EXPECT_FALSE(project().state.isModified());

    // An edit after the save makes close ask; the queued No lets it close without storing that
    // edit.
    lifecycle->noteEdit(keys::indexColumns);
    prompts.answers.enqueue(Answer::No);
    lifecycle->close();
    EXPECT_EQ(prompts.texts(), QStringList({"Save changes to current project"}));
    EXPECT_FALSE(project().state.isOpen());
    EXPECT_TRUE(project().images.empty());
    // Once closed, the session reports the text "[none]" as its path.
    EXPECT_EQ(session->projectState().path(), QStringLiteral("[none]"));
}

// Every way of loading another file (here: a drop) offers the open project's changes for saving first.
TEST_F(LifecycleTest, ModifiedProjectIsOfferedForSavingBeforeALoadReplacesIt)
{
    const QString trip = savedProject(QStringLiteral("trip"));
    const QString other = savedProject(QStringLiteral("other"));
    // Reads the title from the file on disk rather than from project(), to see whether the drop's
    // save question wrote it.
    const auto storedTitle = [&] {
        return Utf16IniFile(trip).readString(QStringLiteral("MainPage"), QStringLiteral("title"), QString());
    };
    // No comes first, so the file still holds its old title when the Yes pass edits and saves a
    // different one.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ASSERT_TRUE(lifecycle->load(trip));
        // Distinct titles per pass mean a title left over from the No pass can never satisfy the
        // Yes check.
        const QString title = answer == Answer::Yes ? QStringLiteral("Saved title") : QStringLiteral("Dropped title");
        project().style.setText(keys::indexTitle, title);
        lifecycle->markModified();
        // Cleared so that shown[0] is the question raised by this drop and not by an earlier step.
        prompts.shown.clear();
        prompts.answers.enqueue(answer);
        ASSERT_EQ(lifecycle->drop({other}), DropResult::Opened);
        ASSERT_FALSE(prompts.shown.isEmpty());
        EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Save changes to current project"));
        EXPECT_EQ(prompts.shown[0].buttons, Buttons::YesNo);
        // The file holds the edited title exactly when the answer was Yes: with No the drop
        // replaces the project and the edit is lost.
        EXPECT_EQ(storedTitle() == title, answer == Answer::Yes);
        EXPECT_EQ(project().state.path(), other);
    }

    // Without pictures there is nothing to save, so nothing is asked.
    project().images.clear();
    // The mark is set while there are no pictures, and the load must still show no prompt.
    project().state.setModified(true);
    prompts.shown.clear();
    ASSERT_TRUE(lifecycle->load(trip));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(LifecycleTest, EditsFollowTheirModifiedRule)
{
    // Each case gives the edited key, whether one picture is present, whether project().loading is
    // set, and the expected modified and themeChanged flags after noteEdit.
    struct Case {
        StyleKey key;
        bool withPictures;
        bool loading;
        bool modified;
        bool themeChanged;
    };
    // For example, indexBackgroundColour without pictures sets both flags, the same key while
    // loading with pictures sets neither, and largestThumbnailWidth with pictures leaves the
    // project unmodified.
    const Case cases[] = {
        {keys::indexTitle, false, false, false, false},           {keys::indexTitle, true, false, true, false},
        {keys::thumbnailQuality, true, false, true, false},       {keys::indexBackgroundColour, false, false, true, true},
        {keys::indexBackgroundColour, true, true, false, false},  {keys::menuSide, false, false, true, false},
        {keys::largestThumbnailWidth, true, false, false, false},
    };
    // Pictures, the mark, the loading flag and themeChanged are reset for every case, so one
    // case's result cannot carry into the next.
    for (const Case &c : cases) {
        project().images.clear();
        if (c.withPictures)
            project().images.push_back(project().entryFor(path("photos/a.jpg")));
        project().state.setModified(false);
        project().loading = c.loading;
        lifecycle->themes().setThemeChanged(false);
        lifecycle->noteEdit(c.key);
        // The key's name is streamed so that a failure names the case.
        EXPECT_EQ(project().state.isModified(), c.modified) << c.key.info().key;
        EXPECT_EQ(lifecycle->themes().themeChanged(), c.themeChanged) << c.key.info().key;
    }
}

// Sixteen projects are opened; the list keeps fifteen, newest first.
TEST_F(LifecycleTest, RecentListKeepsFifteenAndForgetsMissingFiles)
{
    QStringList files;
    for (int i = 0; i < 16; ++i)
        files << savedProject(QStringLiteral("p%1").arg(i), {QStringLiteral("a.jpg")});
    for (const QString &file : files)
        ASSERT_TRUE(lifecycle->openRecent(file));
    // mid(1) drops p0, the oldest, which was pushed out by the sixteenth open; reversing puts p15
    // first.
    QStringList expected = files.mid(1);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(settings().recentProjects, expected);

    const QList<RecentMenuItem> menu = RecentMenu(settings().recentProjects);
    // Two items come before the fifteen entries and three after, the last being the obsolete-items
    // command.
    EXPECT_EQ(menu.size(), 2 + 15 + 3);
    // menu[2] is the first entry: numbered 1 and showing the newest file name, p15.dps.
    EXPECT_EQ(menu[2].caption, QStringLiteral("1 - p15.dps"));
    EXPECT_EQ(menu.last().caption, QStringLiteral("Remove Obsolete Items"));

    QFile::remove(files[7]);
    prompts.shown.clear();
    // Opening a missing file fails without any message and takes the file off the list.
    EXPECT_FALSE(lifecycle->openRecent(files[7]));
    EXPECT_FALSE(settings().recentProjects.contains(files[7]));
    EXPECT_FALSE(project().state.isOpen());
    EXPECT_TRUE(prompts.shown.isEmpty());

    QFile::remove(files[3]);
    lifecycle->removeObsoleteRecent();
    // Fifteen entries, minus p7 dropped by the failed open and p3 dropped as obsolete, leaves 13.
    EXPECT_EQ(settings().recentProjects.size(), 13);
    lifecycle->removeAllRecent();
    EXPECT_FALSE(lifecycle->recentMenuEnabled());
}

// The first save copies the file as it was before into trip.bak in the projects folder.
TEST_F(LifecycleTest, SaveKeepsThePreviousFileAsBackup)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QString backup = folders().projectsFolder + QStringLiteral("trip.bak");
    const QByteArray original = readBytes(file);
    ASSERT_TRUE(lifecycle->openRecent(file));
    project().setShortDescription(0, QStringLiteral("Harbour"));
    lifecycle->markModified();
    ASSERT_TRUE(lifecycle->save());
    EXPECT_EQ(readBytes(backup), original);
    EXPECT_TRUE(DecodeTextFile(readBytes(file)).contains(QStringLiteral("Harbour")));

    // Save succeeds even though nothing was marked, and the backup now holds the first save's
    // content, which has the same entries as the file.
    ASSERT_TRUE(lifecycle->save());
    EXPECT_EQ(sortedLines(backup), sortedLines(file));
}

// The project file is deleted while open: save writes it again, makes no trip.bak and clears the
// mark.
TEST_F(LifecycleTest, ADeletedProjectFileIsWrittenAgainWithoutBackup)
{
    const QString file = savedProject(QStringLiteral("trip"));
    ASSERT_TRUE(lifecycle->openRecent(file));
    QFile::remove(file);
    lifecycle->markModified();
    ASSERT_TRUE(lifecycle->save());
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(QFileInfo::exists(folders().projectsFolder + QStringLiteral("trip.bak")));
    EXPECT_FALSE(project().state.isModified());
}

// A non-empty folder named trip.bak stops the backup, and then the save must leave the project
// file and the mark untouched.
TEST_F(LifecycleTest, ABackupThatCannotBeWrittenLeavesTheProjectFileAndTheMark)
{
    const QString file = savedProject(QStringLiteral("trip"));
    ASSERT_TRUE(lifecycle->openRecent(file));
    const QByteArray before = readBytes(file);
    // mkpath with a child folder makes trip.bak a folder that holds something, not just an empty
    // one.
    QDir().mkpath(folders().projectsFolder + QStringLiteral("trip.bak/in the way"));
    project().setShortDescription(0, QStringLiteral("Harbour"));
    lifecycle->markModified();
    EXPECT_FALSE(lifecycle->save());
    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(project().state.isModified());
    // Exactly one message appears, an error whose text begins with "Cannot save project".
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("Cannot save project")));
}

// With no pictures, save and saveAs each show "Nothing to do" and return false.
TEST_F(LifecycleTest, SaveWithoutPicturesDoesNothing)
{
    EXPECT_FALSE(lifecycle->save());
    EXPECT_FALSE(lifecycle->saveAs());
    EXPECT_EQ(prompts.texts(), QStringList({"Nothing to do", "Nothing to do"}));
}

// A project with a picture but no file makes save ask for one; the chosen name "fresh" gets ".dps"
// appended.
TEST_F(LifecycleTest, SaveOfANewProjectAsksForItsFile)
{
    project().images.push_back(project().entryFor(path("photos/a.jpg")));
    prompts.fileChoices.enqueue({{folders().projectsFolder + QStringLiteral("fresh")}, 0});
    ASSERT_TRUE(lifecycle->save());
    EXPECT_EQ(project().state.path(), folders().projectsFolder + QStringLiteral("fresh.dps"));
    EXPECT_TRUE(QFileInfo(project().state.path()).isFile());
}

// The window's New sets a project up as the wizard does: with the extra code it has after a load.
TEST_F(LifecycleTest, NewProjectHoldsTheExtraCodeItHasAfterALoad)
{
    // Choices are queued in the order newProject asks for them: the picture first, then the
    // project file, then the folder.
    prompts.fileChoices.enqueue({{path("photos/a.jpg")}, 0});
    prompts.fileChoices.enqueue({{folders().projectsFolder + QStringLiteral("fresh.dps")}, 0});
    prompts.folderChoices << path("fresh");
    ASSERT_TRUE(lifecycle->newProject());
    // Keeps extraLines as newProject set them up, to compare with what a load of the saved file
    // produces.
    const QStringList asSetUp = project().extraLines;
    EXPECT_TRUE(asSetUp.isEmpty()) << "a new project has no example code";
    ASSERT_TRUE(lifecycle->load(project().state.path()));
    EXPECT_EQ(project().extraLines, asSetUp);
}

TEST_F(LifecycleTest, UpdateRemakesEveryPictureFileOfTheProject)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QString album = path("albums/trip/");
    // Pictures an earlier run wrote go; the user's own pictures in the same folders stay.
    writeBytes(album + QStringLiteral("images/stray.png"), "old");
    writeBytes(album + QStringLiteral("thumbs/old_thumb.JPG"), "old");
    // One record per folder, each naming its file and the kind of picture written.
    for (const auto &[folder, name, kind] : {std::tuple{"images", "stray.png", WrittenKind::WebImage},
                                             std::tuple{"thumbs", "old_thumb.JPG", WrittenKind::Thumbnail}}) {
        WrittenFiles written(album + QLatin1String(folder));
        written.add(QLatin1String(name), kind);
        ASSERT_TRUE(written.store().ok());
    }
    // These files are in no record, so the update must leave their bytes as they are.
    writeBytes(album + QStringLiteral("images/notes.txt"), "mine");
    writeBytes(album + QStringLiteral("images/holiday.png"), "mine");
    writeBytes(album + QStringLiteral("thumbs/th_mine.jpg"), "mine");
    ASSERT_TRUE(lifecycle->openRecent(file));
    ASSERT_TRUE(lifecycle->updateCurrentProject());
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("images/stray.png")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("thumbs/old_thumb.JPG")));
    for (const char *kept : {"images/notes.txt", "images/holiday.png", "thumbs/th_mine.jpg"})
        EXPECT_EQ(readBytes(album + QLatin1String(kept)), QByteArray("mine")) << kept;
    // The update writes a.jpg into images, th_b.jpg into thumbs and index.html, and leaves the
    // project unmodified.
    EXPECT_TRUE(QFileInfo(album + QStringLiteral("images/a.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(album + QStringLiteral("thumbs/th_b.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(album + QStringLiteral("index.html")).isFile());
    EXPECT_FALSE(project().state.isModified());
}

TEST_F(LifecycleTest, AFolderThatCannotBeMadeIsNamedWithItsKind)
{
    // A file where a folder's parent should be: no folder can be made below it.
    writeBytes(path("blocker"), "a file");
    const QString blocked = path("blocker/sub/");
    struct Case {
        StyleKey folder;
        // update picks updateCurrentProject; otherwise createThumbnails runs with a Yes queued for
        // its question about making the folder.
        bool update; // Update, or Create Thumbnails asking to make the folder
        QString heading;
        QString tail; // empty: the system's reason follows
    };
    // The thumbnails folder is tested both ways: update ends its message with a fixed line, while
    // Create Thumbnails appends the system's reason.
    const Case cases[] = {
        {keys::imagesFolder, true, QStringLiteral("Cannot create Images Folder:"),
         QStringLiteral("Impossible to update project")},
        {keys::thumbnailsFolder, true, QStringLiteral("Cannot create Thumbnail Folder:"),
         QStringLiteral("Impossible to update project")},
        {keys::thumbnailsFolder, false, QStringLiteral("Cannot create Thumbnail Folder:"), QString()},
    };
    const QString file = savedProject(QStringLiteral("trip"));
    for (const Case &c : cases) {
        ASSERT_TRUE(lifecycle->openRecent(file));
        project().style.setText(c.folder, blocked);
        prompts.shown.clear();
        if (c.update) {
            EXPECT_FALSE(lifecycle->updateCurrentProject());
        } else {
            prompts.answers.enqueue(Answer::Yes);
            lifecycle->imageCommands().createThumbnails();
        }
        // Each message starts with its heading line, then the folder path, each followed by a
        // newline.
        const QString start = c.heading + QStringLiteral("\n") + blocked + QStringLiteral("\n");
        // Takes the first error, since other prompts may come before it.
        const auto shown = std::find_if(prompts.shown.begin(), prompts.shown.end(),
                                        [](const ScriptedPrompts::Shown &s) { return s.kind == MessageKind::Error; });
        ASSERT_NE(shown, prompts.shown.end()) << c.heading.toStdString();
        if (c.tail.isEmpty()) {
            EXPECT_TRUE(shown->text.startsWith(start)) << shown->text.toStdString();
            // Longer than the start, so some reason text follows the path.
            EXPECT_GT(shown->text.size(), start.size()) << "the reason follows";
        } else {
            EXPECT_EQ(shown->text, start + c.tail);
        }
        // If the project was marked modified, a No is queued for close's save question so the file
        // stays as saved for the next case.
        if (project().state.isModified())
            prompts.answers.enqueue(Answer::No);
        lifecycle->close();
    }
}

TEST_F(LifecycleTest, DropsOpenOneProjectOrOfferTheWizard)
{
    const QString file = savedProject(QStringLiteral("trip"));
    // A project dropped together with a picture is ignored, as is a picture alone, and neither
    // shows a message or opens anything.
    EXPECT_EQ(lifecycle->drop({file, path("photos/a.jpg")}), DropResult::Ignored);
    EXPECT_EQ(lifecycle->drop({path("photos/a.jpg")}), DropResult::Ignored);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(project().state.isOpen());

    EXPECT_EQ(lifecycle->drop({file}), DropResult::Opened);
    EXPECT_EQ(project().state.path(), file);

    // A folder drop asks first: Cancel gives Declined, and Ok gives StartWizard.
    prompts.answers << Answer::Cancel << Answer::Ok;
    EXPECT_EQ(lifecycle->drop({path("photos")}), DropResult::Declined);
    EXPECT_EQ(lifecycle->drop({path("photos")}), DropResult::StartWizard);
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("OK, start a new Project?"));
}

TEST_F(LifecycleTest, StartReopensTheLastProjectAndTheCommandLineNeedsADpsFile)
{
    const QString file = savedProject(QStringLiteral("trip"));
    settings().lastProject = file;
    // With openLastProject off, start does not reopen the last project even though lastProject is
    // set.
    settings().openLastProject = false;
    EXPECT_FALSE(lifecycle->reopenAtStart());
    EXPECT_FALSE(project().state.isOpen());
    settings().openLastProject = true;
    EXPECT_TRUE(lifecycle->reopenAtStart());
    EXPECT_EQ(project().state.path(), file);

    const QString picture = path("photos/a.jpg");
    // A command line naming a picture is refused with "Cannot open file:" and its path, and the
    // open project stays.
    EXPECT_FALSE(lifecycle->openCommandLine(picture));
    EXPECT_EQ(prompts.texts(), QStringList({QStringLiteral("Cannot open file:\n") + picture}));
    EXPECT_EQ(project().state.path(), file);
}

TEST_F(LifecycleTest, OpeningAProjectAppliesItsThemeOverItsValues)
{
    // The theme sets both a background colour and a title; the project file has its own values for
    // both.
    StyleSettings theme;
    theme.setText(keys::indexBackgroundColour, QStringLiteral("#224466"));
    theme.setText(keys::indexTitle, QStringLiteral("theme title"));
    const QString themeFile = folders().dataFolder + QStringLiteral("Deep.dtf");
    ASSERT_TRUE(WriteThemeFile(theme, themeFile).ok());
    const QString file = savedProject(QStringLiteral("trip"));
    {
        Utf16IniFile ini(file);
        ini.writeString(QStringLiteral("Mainpage"), QStringLiteral("themefile"), themeFile);
        ini.writeString(QStringLiteral("Mainpage"), QStringLiteral("theme"), QStringLiteral("Deep"));
        ini.writeString(QStringLiteral("MainPage"), QStringLiteral("bgcolor"), QStringLiteral("#FFFFFF"));
        ini.writeString(QStringLiteral("MainPage"), QStringLiteral("title"), QStringLiteral("own title"));
    }
    ASSERT_TRUE(lifecycle->openRecent(file));
    // The background comes from the theme, while the title stays the project's own.
    EXPECT_EQ(project().style.text(keys::indexBackgroundColour), QStringLiteral("#224466"));
    EXPECT_EQ(project().style.text(keys::indexTitle), QStringLiteral("own title"));
    EXPECT_EQ(lifecycle->themes().chooserText(), QStringLiteral("Deep"));
    // Applying the theme while opening leaves both the modified mark and themeChanged unset.
    EXPECT_FALSE(project().state.isModified());
    EXPECT_FALSE(lifecycle->themes().themeChanged());
}

TEST_F(LifecycleTest, ChoosingAThemeWritesThePagesAndSavesItsNameWithTheProject)
{
    // A theme holding default style settings is written to the data folder as Plain.dtf.
    ASSERT_TRUE(WriteThemeFile(StyleSettings(), folders().dataFolder + QStringLiteral("Plain.dtf")).ok());
    const QString file = savedProject(QStringLiteral("trip"));
    ASSERT_TRUE(lifecycle->openRecent(file));
    ASSERT_TRUE(lifecycle->chooseTheme(QStringLiteral("Plain")));
    // Choosing the theme writes maincss.css into the album folder and marks the project modified.
    EXPECT_TRUE(QFileInfo(path("albums/trip/maincss.css")).isFile());
    EXPECT_TRUE(project().state.isModified());
    ASSERT_TRUE(lifecycle->save());
    const Utf16IniFile saved(file);
    // The save stores both the theme's name and its file path in the MainPage section.
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("theme"), QString()), QStringLiteral("Plain"));
    EXPECT_EQ(saved.readString(QStringLiteral("MainPage"), QStringLiteral("themefile"), QString()),
              folders().dataFolder + QStringLiteral("Plain.dtf"));
}

TEST_F(LifecycleTest, ClosingAsksAboutTheThemeAndThenTheProject)
{
    // Fields are the theme flag, the modified flag, the answers queued, whether queryClose allows
    // closing, and how many questions it shows.
    struct Case {
        bool themeChanged;
        bool modified;
        QList<Answer> answers;
        bool closes;
        int questions;
    };
    // For example, {true, false, {No}, true, 1}: only the theme changed, one question is asked,
    // and No lets closing go ahead.
    const Case cases[] = {
        {false, false, {}, true, 0},
        {true, false, {Answer::No}, true, 1},
        {true, false, {Answer::Cancel}, false, 1},
        {false, true, {Answer::Cancel}, false, 1},
        {true, true, {Answer::Cancel, Answer::No}, true, 2},
        {true, true, {Answer::No, Answer::Cancel}, false, 2},
    };
    const QString file = savedProject(QStringLiteral("trip"));
    ASSERT_TRUE(lifecycle->openRecent(file));
    // All cases run on the same open project, each setting both flags and its answers fresh.
    for (const Case &c : cases) {
        prompts.shown.clear();
        lifecycle->themes().setThemeChanged(c.themeChanged);
        project().state.setModified(c.modified);
        for (Answer answer : c.answers)
            prompts.answers.enqueue(answer);
        EXPECT_EQ(lifecycle->queryClose(), c.closes);
        EXPECT_EQ(prompts.shown.size(), c.questions);
    }
}

TEST_F(LifecycleTest, NewPathForOriginalsRewritesThePicturePaths)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QString moved = path("moved/");
    // Yes answers the confirmation that shows the project, old path and new path.
    prompts.answers.enqueue(Answer::Yes);
    ASSERT_TRUE(lifecycle->setNewPathForOriginalImages(file, moved));
    const QString question = prompts.texts().first();
    EXPECT_TRUE(question.startsWith(QStringLiteral("Project to Correct: ") + file + QStringLiteral("\nOld Path: ") +
                                    path("photos/") + QStringLiteral("\nNew Path: ") + moved));
    const Utf16IniFile corrected(file);
    // The photos folder is replaced in each picture path, so Thumb1 becomes moved/b.jpg.
    EXPECT_EQ(corrected.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb1"), QString()),
              moved + QStringLiteral("b.jpg"));

    prompts.shown.clear();
    // An empty new path shows "Nothing to do" and returns false.
    EXPECT_FALSE(lifecycle->setNewPathForOriginalImages(file, QString()));
    EXPECT_EQ(prompts.texts(), QStringList({"Nothing to do"}));
}

TEST_F(LifecycleTest, NewPathForTheOpenProjectKeepsItsSavedChanges)
{
    const QString file = savedProject(QStringLiteral("trip"));
    ASSERT_TRUE(lifecycle->openRecent(file));
    project().setShortDescription(0, QStringLiteral("Harbour"));
    lifecycle->markModified();
    // The first Yes confirms the path change; the second answers the save question that follows
    // for the open, modified project.
    prompts.answers << Answer::Yes << Answer::Yes;
    ASSERT_TRUE(lifecycle->setNewPathForOriginalImages(file, path("moved")));
    EXPECT_EQ(prompts.texts().value(1), QStringLiteral("Save changes to current project"));
    // The open project is closed, and the file holds both the saved description and the new paths.
    EXPECT_FALSE(project().state.isOpen());
    const Utf16IniFile corrected(file);
    // "moved" has no trailing slash, yet the stored path is moved/a.jpg.
    EXPECT_EQ(corrected.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QString()), path("moved/a.jpg"));
    EXPECT_TRUE(
        corrected.readString(QStringLiteral("Descr"), QStringLiteral("Des0"), QString()).contains(QStringLiteral("Harbour")));
}

TEST_F(LifecycleTest, DeleteSendsAlbumAndProjectFileToTheTrash)
{
    const QString file = savedProject(QStringLiteral("trip"));
    // A user's file in the album folder goes to the trash along with the rest of the album.
    writeBytes(path("albums/trip/mine.txt"), "user file");
    ASSERT_TRUE(lifecycle->openRecent(file));
    prompts.answers.enqueue(Answer::Yes);
    ASSERT_TRUE(lifecycle->deleteProject());
    EXPECT_TRUE(
        prompts.texts().first().startsWith(QStringLiteral("Are you sure to delete project: trip.dps\nwith\nall Thumbs in: ")));
    EXPECT_FALSE(QFileInfo::exists(path("albums/trip")));
    EXPECT_FALSE(QFileInfo::exists(file));
    // Items land under the user data folder's Trash/files, keeping the album folder's name.
    EXPECT_TRUE(QFileInfo(userDataFolder() + QStringLiteral("/Trash/files/trip/mine.txt")).isFile());
    EXPECT_FALSE(project().state.isOpen());
}

TEST_F(LifecycleTest, ProjectsWhoseFoldersCanNeverHoldAnAlbumAreNotOpened)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QByteArray before = readBytes(file);
    // HOME is pointed at a test folder so that the home-folder cases name a known path.
    const QByteArray oldHome = qgetenv("HOME");
    QDir().mkpath(path("home/ann"));
    qputenv("HOME", path("home/ann").toLocal8Bit());
    const QString home = path("home/ann/");
    // Each case writes one folder key into Options and gives the reason the open must report.
    const struct {
        const char *key;
        QString folder;
        const char *reason;
    } cases[] = {
        {"aMap", folders().dataFolder, "it is Kelmo's data folder"},
        {"tMap", folders().projectsFolder, "it is Kelmo's projects folder"},
        {"iMap", QStringLiteral("/"), "it is the file system's root"},
        {"aMap", home, "it is your home folder"},
        {"iMap", path("home/"), "it holds your home folder"},
        {"tMap", path("xdg/"), "it holds Kelmo's data folder"},
        {"aMap", QStringLiteral("relative/album/"), "it is not an absolute path"},
    };
    // Every check in the loop is an EXPECT, so the loop always finishes and HOME is restored
    // below.
    for (const auto &c : cases) {
        {
            Utf16IniFile ini(file);
            ini.writeString(QStringLiteral("Options"), QLatin1String(c.key), c.folder);
        }
        // Taken after the write, so the check below proves the failed open does not write the
        // file.
        const QByteArray changed = readBytes(file);
        prompts.shown.clear();
        EXPECT_FALSE(lifecycle->openRecent(file)) << c.key << " " << c.folder.toStdString();
        const QStringList texts = prompts.texts();
        // The message gives the folder and then the reason, one per line.
        EXPECT_TRUE(texts.contains(QStringLiteral("This folder cannot hold an album:\n") + c.folder + QStringLiteral("\n") +
                                   QLatin1String(c.reason)))
            << texts.join(u'|').toStdString();
        EXPECT_FALSE(project().state.isOpen());
        EXPECT_TRUE(project().images.empty());
        EXPECT_EQ(readBytes(file), changed);
        // The original bytes and an empty recent list put each case back to the same start.
        writeBytes(file, before);
        settings().recentProjects.clear();
    }
    qputenv("HOME", oldHome);
}

TEST_F(LifecycleTest, MissingOriginalsAreStoredOnlyWhenTheUserSaves)
{
    // gone.jpg has no file, so two of the three pictures load.
    const QString file = savedProject(QStringLiteral("trip"), {"a.jpg", "gone.jpg", "b.jpg"});
    const QByteArray before = readBytes(file);
    ASSERT_TRUE(lifecycle->openRecent(file));
    EXPECT_EQ(project().images.size(), 2u);
    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Not found: 1 original images\n") + path("photos/gone.jpg")));
    // The drop of the missing picture marks the project modified.
    EXPECT_TRUE(project().state.isModified());

    // Structural changes follow, each with its automatic save: none of them stores the file.
    lifecycle->imageCommands().createThumbnails();
    lifecycle->autoSave();
    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(project().state.isModified());

    ASSERT_TRUE(lifecycle->save());
    // The user's save stores the count of 2.
    EXPECT_EQ(Utf16IniFile(file).readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 2);
    // left(size - 3) strips "dps" but keeps the dot, so this reads trip.bak.
    EXPECT_EQ(readBytes(file.left(file.size() - 3) + QStringLiteral("bak")), before) << "the backup keeps the third picture";
    project().images.pop_back();
    // After one save, an automatic save writes as usual: one picture is removed and the count
    // becomes 1.
    lifecycle->autoSave();
    EXPECT_EQ(Utf16IniFile(file).readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0), 1)
        << "saved once, stored as usual";
}

TEST_F(LifecycleTest, ATruncatedProjectLoadsWhatItCanAndIsNotStoredOver)
{
    const QString file = savedProject(QStringLiteral("trip"));
    QByteArray bytes = readBytes(file);
    // The file is cut a few bytes into the Thumb1 entry, so that only the first picture's entry is
    // whole.
    bytes.truncate(bytes.indexOf(utf16le(QStringLiteral("Thumb1")).mid(2)) + 6);
    writeBytes(file, bytes);
    ASSERT_TRUE(lifecycle->openRecent(file));
    EXPECT_EQ(project().images.size(), 1u);
    // The load records damage, shows it first as "The project file is damaged:" with the path, and
    // loads one picture.
    EXPECT_FALSE(lifecycle->lastLoad().damage.isEmpty());
    EXPECT_TRUE(prompts.texts().first().startsWith(QStringLiteral("The project file is damaged:\n") + file));
    // Thumbnail work must not write over the damaged file, and the mark stays set.
    lifecycle->imageCommands().createThumbnails();
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_TRUE(project().state.isModified());
}

TEST_F(LifecycleTest, AReadOnlyProjectFileStaysAsItIs)
{
    const QString file = savedProject(QStringLiteral("trip"));
    const QByteArray before = readBytes(file);
    ASSERT_TRUE(lifecycle->openRecent(file));
    // Only read bits are set; the permissions read back are kept to check that nothing changes
    // them.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(file, readOnly));
    const QFile::Permissions kept = QFile::permissions(file);
    prompts.shown.clear();
    lifecycle->markModified();
    EXPECT_FALSE(lifecycle->save());
    // The only message names the file and gives the read-only reason.
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Cannot save project\n") + file + QStringLiteral("\nthe file is read-only")});
    // Nor does an automatic save write the file, change its permissions or make a backup.
    lifecycle->autoSave();
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(QFile::permissions(file), kept);
    EXPECT_TRUE(project().state.isModified());
    EXPECT_FALSE(QFileInfo::exists(file.left(file.size() - 3) + QStringLiteral("bak")));
}

TEST_F(LifecycleTest, ThePictureWorkLeavesTheProjectFileToTheSave)
{
    const QString file = savedProject(QStringLiteral("trip"));
    {
        Utf16IniFile ini(file);
        // A hand-typed EXIF text in the file must survive the picture commands.
        ini.writeString(QStringLiteral("EXIF"), QStringLiteral("I0"), QStringLiteral("typed by hand"));
    }
    const QByteArray before = readBytes(file);
    ASSERT_TRUE(lifecycle->openRecent(file));
    // Thumbnails and resizing run without a save, and the project file's bytes must stay as they
    // were.
    ImageCommands commands = lifecycle->imageCommands();
    commands.createThumbnails();
    commands.resizeImages();
    EXPECT_EQ(readBytes(file), before) << "a run killed here leaves every EXIF text in the file";
}
