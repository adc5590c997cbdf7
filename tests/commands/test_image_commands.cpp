/*
 * Checks ImageCommands against a project whose thumbnails and web images go to album/thumbs/ and
 * album/images/. Covered are rebuilding thumbnails, making and copying web images, adding and
 * selecting pictures, and the limits on names, sizes and output paths. Each command reports
 * through ScriptedPrompts: messages, status and progress texts, queued answers and the busy depth.
 * failures() lists the original paths a command left unprocessed. Pictures that fail are kept in
 * the project, and a new picture is not added if it fails.
 */
#include "commands/ImageCommands.h"
#include "core/AlbumProject.h"
#include "core/WrittenFiles.h"

#include "PictureFiles.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace kelmo;

// Thumbnails fit their longer side to 110. The prefix "  th_ " gives names like th_wide.jpg, as
// the rebuild test checks.
class ImageCommandsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        album = path("album/");
        project.style.setText(keys::albumFolder, album);
        project.style.setText(keys::thumbnailsFolder, album + "thumbs/");
        project.style.setText(keys::imagesFolder, album + "images/");
        project.style.setInteger(keys::thumbnailMaxSize, 110);
        setChoice(project.style, keys::thumbnailRatio, ThumbnailRatio::LongerSideIsMaxSize);
        project.style.setText(keys::thumbnailPrefix, "  th_ ");
        QDir().mkpath(album + "images");
        QDir().mkpath(album + "thumbs");
    }

    // Gives the picture a description line of its index and its name without extension, with the
    // other fields empty.
    void addPicture(const QString &file)
    {
        ImageEntry entry = project.entryFor(file);
        entry.descriptions = PictureDescriptions::fromLine(QString::number(project.images.size()) + ",\"" +
                                                           NameWithoutExtensionOf(file) + "\",,,");
        project.images.push_back(entry);
    }
    // completeBaseName keeps everything up to the last dot, so "a.b.jpg" gives "a.b".
    static QString NameWithoutExtensionOf(const QString &file) { return QFileInfo(file).completeBaseName(); }

    QString album;
    AlbumProject project;
    ScriptedPrompts prompts;
};

TEST_F(ImageCommandsTest, RebuildMakesEveryThumbnailInOrderAndKeepsFailedPictures)
{
    // Shapes differ per picture so that a picture getting another's data would show.
    const struct {
        const char *name;
        int width, height;
        int thumbWidth, thumbHeight;
    } pictures[] = {
        {"wide.jpg", 400, 300, 110, 82}, // 82.5 rounds to the even 82
        {"tall.jpg", 300, 400, 82, 110},
        {"square.jpg", 200, 200, 110, 110},
        {"small.jpg", 60, 40, 110, 73},
    };
    for (const auto &p : pictures)
        writePicture(path(QStringLiteral("photos/") + p.name), p.width, p.height);
    writeBytes(path("photos/broken.jpg"), "not a picture");
    for (const auto &p : pictures)
        addPicture(path(QStringLiteral("photos/") + p.name));
    // The broken file sits at index 2, between good pictures, so data shifted by one index would
    // show.
    project.images.insert(project.images.begin() + 2, project.entryFor(path("photos/broken.jpg")));
    project.style.setFlag(keys::resizeImages, false);
    ImageCommands commands(project, prompts, path("data/"));

    // Rebuilding gives false once any picture fails, yet it still makes the thumbnails of the
    // rest.
    EXPECT_FALSE(commands.rebuildThumbnails());
    ASSERT_EQ(project.images.size(), 5u) << "a picture the project held stays";
    EXPECT_EQ(project.images[2].fileName, QStringLiteral("broken.jpg"));
    // With the broken entry gone, the indexes line up with the pictures array again.
    project.deletePicture(2);
    for (std::size_t i = 0; i < 4; ++i) {
        const ImageEntry &entry = project.images[i];
        EXPECT_EQ(entry.fileName, QLatin1String(pictures[i].name));
        EXPECT_EQ(entry.thumbnailPath, album + "thumbs/th_" + entry.fileName);
        EXPECT_EQ(sizeOf(entry.thumbnailPath), (imaging::Size{pictures[i].thumbWidth, pictures[i].thumbHeight}))
            << entry.fileName.toStdString();
        // Photo size off: the web image is the original, so its size is the original's.
        EXPECT_EQ(entry.descriptions.width(), QString::number(pictures[i].width));
        EXPECT_EQ(entry.descriptions.height(), QString::number(pictures[i].height));
    }
    EXPECT_EQ(commands.failures(), QStringList{path("photos/broken.jpg")});
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().kind, MessageKind::Error);
    EXPECT_TRUE(prompts.shown.last().text.startsWith("the following images are not processed, because an error occured:\n" +
                                                     path("photos/broken.jpg") + ": "))
        << prompts.shown.last().text.toStdString();
    // The count still includes the broken picture, since it stays in the project.
    EXPECT_TRUE(prompts.statusTexts.last().startsWith("5 thumbnails in project [total: "));
    EXPECT_TRUE(prompts.progressTexts.contains("Resize thumbs ... "));
    // Every busy state opened was closed again.
    EXPECT_EQ(prompts.busyDepth, 0);
}

TEST_F(ImageCommandsTest, RebuildRefusesWithoutPicturesOrAlbumAndAsksForTheFolder)
{
    ImageCommands commands(project, prompts, path("data/"));
    EXPECT_FALSE(commands.rebuildThumbnails());
    EXPECT_EQ(prompts.texts(), QStringList{"Please select some images"});

    writePicture(path("photos/a.jpg"), 40, 30);
    addPicture(path("photos/a.jpg"));
    project.style.setText(keys::thumbnailsFolder, album + "new/thumbs/");
    project.style.setText(keys::imagesFolder, album + "new/images/");
    // Answering No leaves the new thumbs folder unmade and the rebuild refused; the Yes below
    // makes both new folders.
    prompts.answers.enqueue(Answer::No);
    EXPECT_FALSE(commands.rebuildThumbnails());
    EXPECT_EQ(prompts.shown.last().text, "Thumbs map:\n" + album + "new/thumbs/\ndoes not exist, creat it?");
    EXPECT_FALSE(QDir(album + "new/thumbs").exists());

    prompts.answers.enqueue(Answer::Yes);
    EXPECT_TRUE(commands.rebuildThumbnails());
    EXPECT_TRUE(QFile::exists(album + "new/thumbs/th_a.jpg"));
    EXPECT_TRUE(QDir(album + "new/images").exists());

    // An empty album folder is refused even though pictures and folders exist.
    project.style.setText(keys::albumFolder, QString());
    EXPECT_FALSE(commands.rebuildThumbnails());
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Please select an album folder for your project"));
}

TEST_F(ImageCommandsTest, WebImagesFollowTheSizeRulesAndNames)
{
    writePicture(path("photos/big.ppm"), 1000, 600);
    addPicture(path("photos/big.ppm"));
    project.style.setFlag(keys::resizeImages, true);
    project.style.setInteger(keys::imageMaxSize, 800);
    setChoice(project.style, keys::imageRatio, ImageRatio::WidthIsMaxSize);
    project.style.setFlag(keys::resizeOnlyLarger, true);
    ImageCommands commands(project, prompts, path("data/"));

    ASSERT_TRUE(commands.makeWebImage(0));
    // A .ppm original gets a .jpg web image name.
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("big.jpg"));
    EXPECT_EQ(sizeOf(album + "images/big.jpg"), (imaging::Size{1000, 600})) << "600 is not greater than 800";

    project.style.setFlag(keys::resizeOnlyLarger, false);
    ASSERT_TRUE(commands.makeWebImage(0));
    // Fitting the width of 1000x600 to 800 gives 800x480, and those values are written into the
    // picture's descriptions.
    EXPECT_EQ(sizeOf(album + "images/big.jpg"), (imaging::Size{800, 480}));
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("800"));
    EXPECT_EQ(project.images[0].descriptions.height(), QStringLiteral("480"));
    EXPECT_EQ(prompts.statusTexts.last(), QStringLiteral("#0 big.jpg"));

    project.style.setFlag(keys::jpeg2000, true);
    ASSERT_TRUE(commands.makeWebImage(0));
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("big.jp2"));
    // With JPEG 2000 the name ends in .jp2, and the status text shows the full path, not just "#0
    // big.jpg".
    EXPECT_EQ(prompts.statusTexts.last(), "#0 " + album + "images/big.jp2");

    project.style.setFlag(keys::resizeImages, false);
    // makeWebImage refuses while photo size is off.
    EXPECT_FALSE(commands.makeWebImage(0));
}

TEST_F(ImageCommandsTest, ResizeWithoutPhotoSizeCopiesOriginalsAndSparesOriginalsInTheFolder)
{
    writePicture(path("photos/p.ppm"), 64, 48);
    writePicture(album + "images/kept.jpg", 32, 32); // the user keeps this original here
    writePicture(album + "images/stale.jpg", 10, 10);
    writePicture(album + "images/mine.jpg", 10, 10);
    writeBytes(album + "images/notes.txt", "not a picture");
    // The earlier record marks only stale.jpg as a web image Kelmo wrote, so only it may be
    // removed. mine.jpg and notes.txt stay.
    WrittenFiles earlier(album + "images");
    earlier.add("stale.jpg", WrittenKind::WebImage);
    ASSERT_TRUE(earlier.store().ok());
    addPicture(path("photos/p.ppm"));
    // kept.jpg is itself an original of the project inside the images folder, so resizing must
    // leave it in place.
    addPicture(album + "images/kept.jpg");
    project.style.setFlag(keys::resizeImages, false);
    ImageCommands commands(project, prompts, path("data/"));

    commands.resizeImages();
    EXPECT_FALSE(QFile::exists(album + "images/stale.jpg"));
    EXPECT_TRUE(QFile::exists(album + "images/notes.txt"));
    EXPECT_TRUE(QFile::exists(album + "images/mine.jpg")) << "Kelmo did not write it";
    // With photo size off, the web image is a byte copy of the original with the original's own
    // extension.
    EXPECT_EQ(readBytes(album + "images/p.ppm"), readBytes(path("photos/p.ppm")));
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("p.ppm"));
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("64"));
    EXPECT_EQ(project.images[1].descriptions.height(), QStringLiteral("32"));
    EXPECT_TRUE(QFile::exists(album + "images/kept.jpg"));
    EXPECT_EQ(prompts.busyDepth, 0);
}

TEST_F(ImageCommandsTest, AddingSkipsKnownDoubledAndUnreadableFiles)
{
    writePicture(path("photos/first.jpg"), 80, 60);
    writePicture(path("photos/second.jpg"), 60, 80);
    writeBytes(path("photos/bad.jpg"), "garbage");
    addPicture(path("photos/first.jpg"));
    project.style.setFlag(keys::resizeImages, true);
    ImageCommands commands(project, prompts, path("data/"));

    // Of these four names only the first second.jpg is added; the upper-case name of the known
    // picture, the unreadable file and the repeat are not.
    const int added = commands.addImages(
        {path("photos/FIRST.JPG"), path("photos/second.jpg"), path("photos/bad.jpg"), path("photos/second.jpg")});
    commands.reportAdded(added);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(project.images.size(), 2u);
    const ImageEntry &entry = project.images[1];
    EXPECT_EQ(entry.originalPath, path("photos/second.jpg"));
    EXPECT_EQ(entry.descriptions.shortDescription(), QStringLiteral("second"));
    EXPECT_EQ(entry.webImageName, QStringLiteral("second.jpg"));
    EXPECT_EQ(entry.descriptions.width(), QStringLiteral("60"));
    EXPECT_FALSE(entry.exifText.isEmpty());
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_second.jpg"));
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Added 1 thumbnails"));

    // A name that differs from a project picture only in letter case is not added.
    EXPECT_EQ(commands.addImages({path("photos/Second.jpg")}), 0);
    commands.reportAdded(0);
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("No thumbnails added"));
}

TEST_F(ImageCommandsTest, ManyPicturesKeepTheirOwnDataThroughTheWorkers)
{
    project.style.setFlag(keys::resizeImages, true);
    project.style.setInteger(keys::imageMaxSize, 1000);
    // Every picture gets its own size, 40+i by 30+2i, so data landing on the wrong entry would
    // show; a maximum of 1000 leaves them all unscaled.
    for (int i = 0; i < 24; ++i) {
        const QString file = path(QStringLiteral("photos/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        writePicture(file, 40 + i, 30 + 2 * i);
        addPicture(file);
    }
    ImageCommands commands(project, prompts, path("data/"));
    commands.resizeImages();
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(project.images[std::size_t(i)].descriptions.width(), QString::number(40 + i));
        EXPECT_EQ(project.images[std::size_t(i)].descriptions.height(), QString::number(30 + 2 * i));
    }
    ASSERT_TRUE(commands.rebuildThumbnails());
    // The widest thumbnail is 110, because p00 (40x30) is wider than tall and fits its width to
    // 110.
    EXPECT_EQ(project.style.integer(keys::largestThumbnailWidth), 110);
}

TEST_F(ImageCommandsTest, SelectingReplacesThePicturesAndTheLimitRefusesHugeOnes)
{
    writePicture(path("photos/old.jpg"), 50, 50);
    writePicture(path("photos/one.jpg"), 40, 30);
    writePicture(path("photos/two.jpg"), 200, 60);
    // The header alone claims 100000x100000 pixels, with no pixel data.
    writeBytes(path("photos/claims-huge.ppm"), "P6\n100000 100000\n255\n");
    addPicture(path("photos/old.jpg"));
    ImageCommands commands(project, prompts, path("data/"));
    ASSERT_TRUE(commands.rebuildThumbnails());
    ASSERT_TRUE(QFile::exists(album + "thumbs/th_old.jpg"));

    // 40x30 = 1,200 passes, 200x60 = 12,000 and 100000x100000 do not.
    commands.pixelLimit = 10000;
    commands.selectImages({path("photos/two.jpg"), path("photos/one.jpg"), path("photos/claims-huge.ppm")});
    // Selecting replaces the whole list, so the old picture's thumbnail is removed.
    EXPECT_FALSE(QFile::exists(album + "thumbs/th_old.jpg"));
    ASSERT_EQ(project.images.size(), 1u) << "1,200 pixels pass, 12,000 and ten thousand million do not";
    EXPECT_EQ(project.images[0].fileName, QStringLiteral("one.jpg"));
    // Selected pictures start with an empty description line.
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral(",,,,"));
    EXPECT_EQ(commands.failures(), (QStringList{path("photos/two.jpg"), path("photos/claims-huge.ppm")}));
}

TEST_F(ImageCommandsTest, AddingRefusesNamesThatCannotBeKeptOrWouldShareOutputs)
{
    project.style.setFlag(keys::resizeImages, false);
    for (const char *name : {"photos/beach.jpg", "photos/Beach.jpg", "photos/same.jpg", "photos/same.ppm", "other/beach.jpg",
                             "photos/two\nlines.jpg"})
        writePicture(path(QString::fromUtf8(name)), 40, 30);
    addPicture(path("photos/beach.jpg"));
    ImageCommands commands(project, prompts, path("data/"));
    // The U+FFFD character in the path stands for a name that is not valid UTF-8.
    const QString invalid = path(QStringLiteral("photos/bad\uFFFDname.jpg"));

    const int added =
        commands.addImages({path("photos/Beach.jpg"), path("photos/same.jpg"), path("photos/same.ppm"), path("other/beach.jpg"),
                            path("photos/two\nlines.jpg"), invalid, path("photos/./beach.jpg")});
    commands.reportAdded(added);
    // On a file system that tells letter case apart, Beach.jpg is a picture of its own.
    EXPECT_EQ(added, 2);
    ASSERT_EQ(project.images.size(), 3u);
    EXPECT_EQ(project.images[1].fileName, QStringLiteral("Beach.jpg"));
    EXPECT_EQ(project.images[2].fileName, QStringLiteral("same.jpg"));
    EXPECT_EQ(commands.failures(),
              (QStringList{path("photos/same.ppm"), path("other/beach.jpg"), path("photos/two\nlines.jpg"), invalid}));
    // The refusal message is the one shown just before the last.
    const QString message = prompts.shown.at(prompts.shown.size() - 2).text;
    for (const QString &reason :
         {path("photos/same.ppm") + ": its thumbnail and web image would take the names of those of " + path("photos/same.jpg"),
          path("other/beach.jpg") + ": its thumbnail and web image would take the names of those of " + path("photos/beach.jpg"),
          path("photos/two\nlines.jpg") + ": the name holds a line break", invalid + ": the name is not valid UTF-8"})
        EXPECT_TRUE(message.contains(reason)) << reason.toStdString();
    EXPECT_TRUE(message.endsWith("They were not added to the project."));
    // Each kept its own thumbnail and web image.
    EXPECT_EQ(sizeOf(album + "thumbs/th_same.jpg"), (imaging::Size{110, 82}));
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_Beach.jpg"));
    EXPECT_FALSE(QFile::exists(album + "images/same.ppm"));
}

TEST_F(ImageCommandsTest, OutputsThatCannotBeWrittenKeepThePicturesAndSayWhy)
{
    project.style.setFlag(keys::resizeImages, true);
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        writePicture(path(QStringLiteral("photos/") + name), 64, 48);
        addPicture(path(QStringLiteral("photos/") + name));
    }
    // A folder in the way makes the write fail as a read-only folder or a full disk would.
    QDir().mkpath(album + "thumbs/th_b.jpg");
    QDir().mkpath(album + "images/c.jpg");
    ImageCommands commands(project, prompts, path("data/"));

    // Only b's thumbnail fails, yet all three pictures stay and the message names both the
    // original and the thumbnail path.
    EXPECT_FALSE(commands.rebuildThumbnails());
    EXPECT_EQ(project.images.size(), 3u);
    EXPECT_TRUE(prompts.shown.last().text.contains(path("photos/b.jpg") + ": cannot "))
        << prompts.shown.last().text.toStdString();
    EXPECT_TRUE(prompts.shown.last().text.contains(album + "thumbs/th_b.jpg"));

    commands.resizeImages();
    EXPECT_EQ(commands.failures(), QStringList{path("photos/c.jpg")});
    EXPECT_EQ(prompts.shown.last().kind, MessageKind::Error) << "web image failures are reported too";
    EXPECT_TRUE(prompts.shown.last().text.contains(path("photos/c.jpg") + ": cannot "));
    EXPECT_EQ(project.images.size(), 3u);

    // A newly chosen picture whose files cannot be written is not added.
    writePicture(path("photos/d.jpg"), 64, 48);
    // A new picture whose thumbnail cannot be written adds nothing.
    QDir().mkpath(album + "thumbs/th_d.jpg");
    EXPECT_EQ(commands.addImages({path("photos/d.jpg")}), 0);
    EXPECT_EQ(project.images.size(), 3u);
}

TEST_F(ImageCommandsTest, WebImagesAndThumbnailsNeverLandOnOriginals)
{
    project.style.setFlag(keys::resizeImages, true);
    project.style.setInteger(keys::imageMaxSize, 20);
    // The images folder is the photo folder; one thumbnail name is a link to another original.
    writePicture(album + "images/a.jpg", 64, 48);
    writePicture(path("photos/b.jpg"), 64, 48);
    addPicture(album + "images/a.jpg");
    addPicture(path("photos/b.jpg"));
    // Writing a's thumbnail through this link would replace photos/b.jpg.
    ASSERT_TRUE(QFile::link(path("photos/b.jpg"), album + "thumbs/th_a.jpg"));
    const QByteArray a = readBytes(album + "images/a.jpg");
    const QByteArray b = readBytes(path("photos/b.jpg"));
    ImageCommands commands(project, prompts, path("data/"));

    // a's thumbnail is refused because of the link, and a's web image because it would be a.jpg in
    // the images folder, the original itself; b's web image is still made.
    EXPECT_FALSE(commands.rebuildThumbnails());
    commands.resizeImages();
    EXPECT_EQ(readBytes(album + "images/a.jpg"), a);
    EXPECT_EQ(readBytes(path("photos/b.jpg")), b);
    EXPECT_EQ(commands.failures(), QStringList{album + "images/a.jpg"});
    EXPECT_TRUE(prompts.shown.last().text.contains("not written over " + album + "images/a.jpg"));
    EXPECT_EQ(project.images.size(), 2u);
    EXPECT_TRUE(QFile::exists(album + "images/b.jpg"));

    // Without web-size copies the original in the images folder is its own web image.
    project.style.setFlag(keys::resizeImages, false);
    // With photo size off, the original already in the images folder is used as its web image, so
    // nothing is written and nothing fails.
    commands.resizeImages();
    EXPECT_TRUE(commands.failures().isEmpty());
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("a.jpg"));
    EXPECT_EQ(readBytes(album + "images/a.jpg"), a);
}
