/*
 * Tests the album commands run through a ProjectLifecycle on the "trip" project that the fixture
 * saves to disk. Each test drives a command and then checks several things: the files in the
 * album's thumbs and images folders, the written-files record, the saved project file, the
 * project's modified state, and the order of the progress texts and messages the scripted prompts
 * recorded. Tests that must watch the prompt order start their own session and lifecycle over an
 * OrderedPrompts instead of the fixture's.
 */
#include "commands/AlbumCommands.h"
#include "core/WrittenFiles.h"

#include "LifecycleFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace kelmo;

// Adds opening the saved "trip" project through the fixture's lifecycle, and counting page runs by
// their progress texts.
class AlbumCommandsTest : public LifecycleTest {
protected:
    // The project "trip" opened, with its album folder.
    QString openTrip()
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void.
        const QString file = savedProject(QStringLiteral("trip"));
        EXPECT_TRUE(lifecycle->openRecent(file));
        album = path("albums/trip/");
        return file;
    }

    // The progress texts of the page runs so far: as many for each run of the same pages.
    int pageTexts() const { return int(prompts.progressTexts.filter(QStringLiteral("Create all pages")).size()); }

    // Empty until openTrip sets it; the tests build every output path from it.
    QString album;
};

// A command that runs saves the project even when one picture fails. A command declined before it
// runs leaves both the project file and the modified flag untouched.
TEST_F(AlbumCommandsTest, CreateThumbnailsSavesAfterItsRunEvenWithAFailureButNotWhenItCannotStart)
{
    const QString file = openTrip();
    // A folder in the way makes the write fail as a read-only folder would.
    QDir().mkpath(album + "thumbs/th_b.jpg");
    // The raw bytes of the project file are compared, so any save shows up as a difference.
    const QByteArray before = readBytes(file);

    const PicturesDone done = CreateThumbnails(*lifecycle);
    EXPECT_TRUE(done.done);
    EXPECT_EQ(done.failures, QStringList{path("photos/b.jpg")});
    EXPECT_NE(readBytes(file), before) << "saved";
    EXPECT_FALSE(project().state.isModified());

    project().style.setText(keys::thumbnailsFolder, album + "elsewhere/");
    lifecycle->markModified();
    // The queued No answers the question the command asks before it can start with the changed
    // thumbnails folder; declining stops the command before any picture is made.
    prompts.answers.enqueue(Answer::No);
    const QByteArray declined = readBytes(file);
    EXPECT_FALSE(CreateThumbnails(*lifecycle).done);
    EXPECT_EQ(readBytes(file), declined);
    EXPECT_TRUE(project().state.isModified()) << "nothing ran, so nothing was saved";
}

namespace {

// The progress phases begun and the messages shown, in the order they came.
class OrderedPrompts : public ScriptedPrompts {
public:
    // Message texts and progress-begin texts land in one list, so a test can check their order
    // across both kinds.
    QStringList events;

    // Records the text, then defers to the base class so its answers and its shown list keep
    // working.
    Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title = {}) override
    {
        events.append(text);
        return ScriptedPrompts::message(kind, text, buttons, title);
    }
    // Records the phase text, then defers to the base class so its progress texts stay recorded as
    // well.
    void progressBegin(int total, const QString &text) override
    {
        events.append(text);
        ScriptedPrompts::progressBegin(total, text);
    }
};

}

// The first block uses its own session so every prompt lands in one ordered list. d.jpg is not a
// picture, so it is reported. The report and the summary must both come after the page run.
TEST_F(AlbumCommandsTest, AddImagesWritesThePagesBeforeSayingWhatWasAdded)
{
    const QString file = savedProject(QStringLiteral("trip"));
    writePicture(path("photos/c.jpg"), 40, 30);
    writeBytes(path("photos/d.jpg"), "not a picture");
    {
        OrderedPrompts ordered;
        const std::unique_ptr<ProgramSession> own = startSession(ordered);
        ProjectLifecycle ownLifecycle(*own, rules);
        ASSERT_TRUE(ownLifecycle.openRecent(file));
        // Drops what opening the project recorded, so only AddImages's events are counted.
        ordered.events.clear();
        AddImages(ownLifecycle, {path("photos/c.jpg"), path("photos/d.jpg")});
        // On failure the joined events show what actually came, in order.
        ASSERT_EQ(ordered.events.size(), 4) << ordered.events.join(u'|').toStdString();
        EXPECT_EQ(ordered.events[0], QStringLiteral("Add thumbs ... "));
        EXPECT_EQ(ordered.events[1], QStringLiteral("Create all pages ... "));
        EXPECT_TRUE(ordered.events[2].startsWith(QStringLiteral("the following images are not processed")));
        EXPECT_EQ(ordered.events[3], QStringLiteral("Added 1 thumbnails"));
    }

    // The second half uses the fixture's lifecycle and its prompts, whose page progress texts
    // pageTexts counts.
    openTrip();
    writePicture(path("photos/e.jpg"), 40, 30);

    const PicturesDone added = AddImages(*lifecycle, {path("photos/e.jpg")});
    EXPECT_EQ(added.added, 1);
    // The number of page progress texts one run produces; later runs are measured in multiples of
    // it.
    const int onePageRun = pageTexts();
    EXPECT_GT(onePageRun, 0);
    EXPECT_TRUE(QFile::exists(album + "index.html"));
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Added 1 thumbnails"));

    // e.jpg is already in the project, so nothing is added, yet the pages run a second time.
    EXPECT_EQ(AddImages(*lifecycle, {path("photos/e.jpg")}).added, 0);
    EXPECT_EQ(pageTexts(), 2 * onePageRun) << "the pages are written whether or not anything was added";
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("No thumbnails added"));
}

// With high-density images on, each command that makes a kind of file makes its double with it
// and records both; a double that cannot be written is listed and its picture keeps the single size.
TEST_F(AlbumCommandsTest, PictureCommandsMakeAndRecordTheDoublesWithTheirFiles)
{
    openTrip();
    // Larger originals, so the thumbnail and web sizes are set by the size limits and not by the
    // pictures.
    writePicture(path("photos/a.jpg"), 640, 480);
    writePicture(path("photos/b.jpg"), 480, 640);
    project().style.setInteger(keys::thumbnailMaxSize, 110);
    project().style.setFlag(keys::highDensityImages, true);
    project().style.setFlag(keys::resizeImages, true);
    project().style.setInteger(keys::imageMaxSize, 200);
    // A folder at b's double web image path makes only that one write fail.
    QDir().mkpath(album + "images/b@2x.jpg");

    // In each case the first two files are picture a's single and double. The double is exactly
    // twice the single: a 640x480 original at a 110 limit gives 110x82, so its double is 220x164,
    // not the 220x165 that scaling straight to 220 would give.
    const struct {
        const char *command;
        std::function<PicturesDone()> run;
        QString folder;
        WrittenKind kind;
        QStringList files;
        imaging::Size single, doubled;
    } cases[] = {
        {"create thumbnails",
         [&] { return CreateThumbnails(*lifecycle); },
         album + "thumbs/",
         WrittenKind::Thumbnail,
         {"th_a.jpg", "th_a@2x.jpg", "th_b.jpg", "th_b@2x.jpg"},
         {110, 82},
         {220, 164}},
        {"resize images",
         [&] { return ResizeImages(*lifecycle); },
         album + "images/",
         WrittenKind::WebImage,
         {"a.jpg", "a@2x.jpg", "b.jpg"},
         {200, 150},
         {400, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const PicturesDone done = c.run();
        const WrittenFiles record(c.folder);
        for (const QString &name : c.files)
            EXPECT_TRUE(record.wrote(name, c.kind)) << name.toStdString();
        EXPECT_EQ(sizeOf(c.folder + c.files[0]), c.single);
        EXPECT_EQ(sizeOf(c.folder + c.files[1]), c.doubled);
        if (c.kind == WrittenKind::WebImage) {
            EXPECT_EQ(done.failures, QStringList{path("photos/b.jpg")}) << "its double could not be written";
            EXPECT_EQ(project().images[1].webImageName, QStringLiteral("b.jpg"));
        } else {
            EXPECT_TRUE(done.failures.isEmpty());
        }
    }
}

// The site is first built in full. Then picture a is rotated, which must remake its web image,
// thumbnail and both doubles at the turned sizes, and run the pages once more.
TEST_F(AlbumCommandsTest, ATransformRemakesThePicturesFilesAndDoublesThenThePages)
{
    openTrip();
    writePicture(path("photos/a.jpg"), 320, 240);
    project().style.setInteger(keys::thumbnailMaxSize, 110);
    project().style.setFlag(keys::highDensityImages, true);
    project().style.setFlag(keys::resizeImages, true);
    project().style.setInteger(keys::imageMaxSize, 100);
    // At a 100 limit the 320x240 original gives a 100x75 web image, so the double is 200x150.
    ASSERT_TRUE(RunSiteCommand(*lifecycle, *session, SiteCommand::All));
    ASSERT_EQ(sizeOf(album + "images/a@2x.jpg"), (imaging::Size{200, 150}));
    const int onePageRun = pageTexts();

    const PicturesDone done = TransformOriginal(*lifecycle, 0, imaging::JpegTransform::Rotate90);
    EXPECT_TRUE(done.done);
    // Rotate90 turns the original itself: 320x240 becomes 240x320.
    EXPECT_EQ(sizeOf(path("photos/a.jpg")), (imaging::Size{240, 320}));
    const struct {
        const char *file;
        imaging::Size size;
    } made[] = {
        {"images/a.jpg", {75, 100}},
        {"images/a@2x.jpg", {150, 200}},
        {"thumbs/th_a.jpg", {82, 110}},
        {"thumbs/th_a@2x.jpg", {164, 220}},
    };
    // After the turn the limits bind the height instead: 100 high gives 75 wide, and 110 high
    // gives 82 wide (240*110/320 = 82.5).
    for (const auto &file : made)
        EXPECT_EQ(sizeOf(album + file.file), file.size) << file.file;
    EXPECT_EQ(project().webImageWidth(0), QStringLiteral("75"));
    EXPECT_EQ(pageTexts(), 2 * onePageRun);

    // The project holds two pictures, so index 2 is out of range and the command does nothing.
    EXPECT_FALSE(TransformOriginal(*lifecycle, 2, imaging::JpegTransform::Rotate90).done) << "no such picture";
}

// Three commands each rebuild a project that holds one truncated and one non-picture file among
// good ones. Each must show exactly one error message, after the pages, that names each bad file
// once even though the doubles are decoded too.
TEST_F(AlbumCommandsTest, DamagedPicturesAreListedOnceWhenTheCommandEnds)
{
    const QStringList names = {"a.jpg", "b.jpg", "cut.jpg", "d.jpg", "broken.jpg", "e.jpg"};
    for (const char *good : {"cut.jpg", "d.jpg", "e.jpg"})
        writePicture(path(QStringLiteral("photos/") + QLatin1String(good)), 400, 300);
    // The end of cut.jpg is missing: it is made from what can be read. broken.jpg is no picture.
    QByteArray cut = readBytes(path("photos/cut.jpg"));
    // Keeps the first two thirds of the file's bytes, so the JPEG data ends early.
    cut.truncate(cut.size() * 2 / 3);
    writeBytes(path("photos/cut.jpg"), cut);
    writeBytes(path("photos/broken.jpg"), "not a picture");

    const struct {
        const char *command;
        std::function<void(ProjectLifecycle &, ProgramSession &)> run;
    } commands[] = {{"create all",
                     [](ProjectLifecycle &life, ProgramSession &s) {
                         // Everything is rebuilt so every picture is decoded, whatever files are
                         // already there.
                         RunSiteCommand(life, s, SiteCommand::All, PictureRebuild::Everything);
                     }},
                    {"update", [](ProjectLifecycle &life, ProgramSession &) { life.updateCurrentProject(); }},
                    {"wizard", [this](ProjectLifecycle &life, ProgramSession &) {
                         WizardChoices choices;
                         choices.projectName = QStringLiteral("fresh");
                         choices.albumFolder = path("web/fresh");
                         choices.albumTitle = QStringLiteral("Fresh");
                         for (const char *name : {"cut.jpg", "a.jpg", "broken.jpg"})
                             choices.pictures << path(QStringLiteral("photos/") + QLatin1String(name));
                         life.finishWizard(choices);
                     }}};
    for (const auto &command : commands) {
        SCOPED_TRACE(command.command);
        // Each command gets the project written again and its own session, so no run sees
        // another's outputs or prompts.
        const QString file = savedProject(QStringLiteral("trip"), names);
        OrderedPrompts ordered;
        const std::unique_ptr<ProgramSession> own = startSession(ordered);
        ProjectLifecycle ownLifecycle(*own, rules);
        ASSERT_TRUE(ownLifecycle.openRecent(file));
        // Turned on so each bad picture is met twice per run, for the single and for the double,
        // yet must still be listed only once.
        own->project().style.setFlag(keys::highDensityImages, true);
        ordered.events.clear();
        ordered.shown.clear();

        command.run(ownLifecycle, *own);
        ASSERT_EQ(ordered.shown.size(), 1) << ordered.events.join(u'|').toStdString();
        // The message being the last event shows it came after every progress phase, the page run
        // included.
        EXPECT_EQ(ordered.events.last(), ordered.shown[0].text) << "after the pages";
        EXPECT_EQ(ordered.shown[0].kind, MessageKind::Error);
        const QString text = ordered.shown[0].text;
        // Counting the path followed by a colon checks that each bad file has one entry, not one
        // per output size.
        EXPECT_EQ(text.count(path("photos/broken.jpg") + u':'), 1) << text.toStdString();
        EXPECT_EQ(text.count(path("photos/cut.jpg") + u':'), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("damaged JPEG data"))) << text.toStdString();
        // cut.jpg still gets both of its files, made from the data that could be read; only
        // broken.jpg has none.
        for (const ImageEntry &entry : own->project().images) {
            if (entry.fileName == QLatin1String("broken.jpg"))
                continue;
            EXPECT_TRUE(QFile::exists(entry.thumbnailPath)) << entry.fileName.toStdString();
            EXPECT_TRUE(QFile::exists(own->project().style.text(keys::imagesFolder) + entry.webImageName))
                << entry.fileName.toStdString();
        }
    }
}
