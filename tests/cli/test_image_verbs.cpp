/*
 * Runs the picture verbs of the CLI (create-thumbnails, resize-images, add-images, transform and
 * create-all) against a two-picture project written in SetUp. Each test checks the files on disk,
 * the values saved back into the project and what the run prints to stderr. Every verb runs as its
 * own process, and the project is then reloaded, so only what the tool saved is seen. The sizes
 * the tests expect follow from the limits set in SetUp: 110 pixels for thumbnails and 200 for web
 * images.
 */
#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/ProjectFile.h"
#include "imaging/ExifText.h"
#include "imaging/PictureIO.h"

#include "CliFixture.h"
#include "PictureFiles.h"
#include "ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <exiv2/exiv2.hpp>

using namespace kelmo;

// The image verbs of kelmo-cli, run as a user would run them, on a project file written here.
class ImageVerbsTest : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        album = path("album/");
        writePicture(path("photos/a.jpg"), 320, 240);
        writePicture(path("photos/b.jpg"), 240, 320);
        AlbumProject project = albumProject();
        project.style.setFlag(keys::resizeImages, true);
        project.style.setInteger(keys::imageMaxSize, 200);
        project.style.setInteger(keys::thumbnailMaxSize, 110);
        for (const char *name : {"a.jpg", "b.jpg"})
            project.images.push_back(project.entryFor(path(QStringLiteral("photos/") + name)));
        // If the project cannot be written, SetUp stops and no test body runs.
        ASSERT_TRUE(WriteProject(project, projectFile()).ok());
    }
    AlbumProject reload() { return reloadProject(projectFile(), path("data/")); }

    QString album;
};

TEST_F(ImageVerbsTest, ThumbnailsWebImagesAndAddedPicturesAreSaved)
{
    const CliRun thumbnails = cli({"create-thumbnails", projectFile()});
    ASSERT_EQ(thumbnails.exitCode, 0) << thumbnails.err.toStdString();
    // 320x240 fitted to 110 gives 110 wide and 240*110/320 = 82.5 high, stored as 82.
    EXPECT_EQ(sizeOf(album + "thumbs/th_a.jpg"), (imaging::Size{110, 82}));
    // Making thumbnails also reads each picture's EXIF text and saves it into the project.
    EXPECT_FALSE(reload().images[1].exifText.isEmpty());

    const CliRun resized = cli({"resize-images", projectFile()});
    ASSERT_EQ(resized.exitCode, 0) << resized.err.toStdString();
    AlbumProject project = reload();
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("a.jpg"));
    // The recorded widths are those of the web images. 320x240 fitted to 200 gives 200x150, and
    // the upright 240x320 gives 150x200, hence "150" for the second picture.
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("200"));
    EXPECT_EQ(project.images[1].descriptions.width(), QStringLiteral("150"));

    writePicture(path("photos/c.jpg"), 100, 50);
    writeBytes(path("photos/d.jpg"), "no picture");
    // A.JPG is never written, so it fails along with d.jpg, which holds no picture. c.jpg is the
    // only one taken, so it must not appear among the failures.
    const CliRun added = cli({"add-images", projectFile(), path("photos/c.jpg"), path("photos/d.jpg"), path("photos/A.JPG")});
    // The readable picture is added; the others are left out, said with their reasons, and fail the run.
    EXPECT_EQ(added.exitCode, 1) << added.err.toStdString();
    EXPECT_TRUE(added.err.contains("Added 1 thumbnails"));
    EXPECT_TRUE(added.err.contains(path("photos/d.jpg") + ": ")) << added.err.toStdString();
    EXPECT_TRUE(added.err.contains("They were not added to the project."));
    EXPECT_TRUE(added.err.contains(path("photos/A.JPG")));
    EXPECT_FALSE(added.err.contains(path("photos/c.jpg")));
    project = reload();
    ASSERT_EQ(project.images.size(), 3u);
    EXPECT_EQ(project.images[2].fileName, QStringLiteral("c.jpg"));
    // The short description is the file name without its extension.
    EXPECT_EQ(project.images[2].descriptions.shortDescription(), QStringLiteral("c"));
}

TEST_F(ImageVerbsTest, TransformRewritesTheOriginalAndItsFiles)
{
    // Web images are made first, so the transform has a web image and a thumbnail to redo besides
    // the original.
    ASSERT_EQ(cli({"resize-images", projectFile()}).exitCode, 0);
    const QByteArray before = readBytes(path("photos/a.jpg"));
    const CliRun turned = cli({"transform", projectFile(), "0", "rotate90"});
    ASSERT_EQ(turned.exitCode, 0) << turned.err.toStdString();
    // rotate90 rewrites the original file itself. 320x240 turned a quarter becomes 240x320, and
    // the recorded web size (150x200) and the thumbnail (82x110) follow it.
    EXPECT_NE(readBytes(path("photos/a.jpg")), before);
    EXPECT_EQ(sizeOf(path("photos/a.jpg")), (imaging::Size{240, 320}));
    AlbumProject project = reload();
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("150"));
    EXPECT_EQ(project.images[0].descriptions.height(), QStringLiteral("200"));
    EXPECT_EQ(sizeOf(album + "thumbs/th_a.jpg"), (imaging::Size{82, 110}));

    // Index 7 is past the two pictures and fails with exit 1. An unknown operation name fails as
    // bad usage with exit 2.
    for (const QStringList &args : {QStringList{"transform", projectFile(), "7", "fliph"}})
        EXPECT_EQ(cli(args).exitCode, 1);
    EXPECT_EQ(cli({"transform", projectFile(), "0", "spin"}).exitCode, 2);

    // b.jpg now holds bytes no decoder reads. The failed flip must leave them untouched.
    writeBytes(path("photos/b.jpg"), "damaged since");
    const QByteArray damaged = readBytes(path("photos/b.jpg"));
    EXPECT_EQ(cli({"transform", projectFile(), "1", "flipv"}).exitCode, 1);
    EXPECT_EQ(readBytes(path("photos/b.jpg")), damaged) << "a failed transform leaves the original alone";
}

// The picture turns as it is shown: a photo whose tag turns it a quarter clockwise, turned a quarter
// clockwise more, is stored upside down with its tag gone. A refusal names the file in a sentence.
TEST_F(ImageVerbsTest, TransformTurnsThePictureAsShownAndRefusalsNameTheFile)
{
    const QString photo = path("photos/a.jpg");
    {
        // The orientation tag is set with Exiv2 inside a block, so the image handle is released
        // before the CLI opens the file.
        auto image = Exiv2::ImageFactory::open(photo.toStdString());
        image->readMetadata();
        image->exifData()["Exif.Image.Orientation"] = std::uint16_t{6};
        image->writeMetadata();
    }
    imaging::ImagingContext context;
    const imaging::Bitmap before = imaging::LoadPicture(context, FsPath(photo)).bitmap;
    const CliRun turned = cli({"transform", projectFile(), "0", "rotate90"});
    ASSERT_EQ(turned.exitCode, 0) << turned.err.toStdString();
    const QByteArray bytes = readBytes(photo);
    // After the turn the tag reads 1, so the whole turn is now in the stored pixels.
    EXPECT_EQ(imaging::ReadOrientation(
                  imaging::ByteView(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()))),
              1);
    const imaging::Bitmap after = imaging::LoadPicture(context, FsPath(photo)).bitmap;
    ASSERT_EQ(after.size(), before.size());
    // Before and after must have the same size and be a half turn of each other. Each sample 4
    // pixels in from an edge is compared with its point reflected through the centre: with
    // 320x240, after (315,4) must match before (4,235). A margin of 12 per channel allows for
    // small JPEG decoding differences.
    for (const auto &[x, y] : {std::pair{4, 4}, std::pair{before.width - 5, 4}, std::pair{4, before.height - 5}}) {
        const std::uint8_t *was = before.at(before.width - 1 - x, before.height - 1 - y);
        const std::uint8_t *now = after.at(x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(now[channel], was[channel], 12) << x << "," << y;
    }

    // 68 is not a multiple of 16, since four blocks cover only 64 rows. A lossless quarter turn is
    // therefore refused and the file is kept.
    writePicture(path("photos/b.jpg"), 100, 68);
    const CliRun refused = cli({"transform", projectFile(), "1", "rotate90"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Cannot transform " + path("photos/b.jpg") +
                                     ": its height of 68 pixels is not a whole number of its 16-pixel JPEG blocks"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("a lossless transform is not possible. The file was left as it was."));
}

TEST_F(ImageVerbsTest, CreateAllMakesThePicturesAndTheSiteAndSaves)
{
    const CliRun all = cli({"create-all", projectFile()});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // Three pages are expected: the index, plus one photo page per picture, numbered from foto0.
    for (const char *file : {"thumbs/th_a.jpg", "thumbs/th_b.jpg", "images/a.jpg", "images/b.jpg", "index.html", "maincss.css",
                             "images/foto0.html", "images/foto1.html"})
        EXPECT_TRUE(QFile::exists(album + file)) << file;
    const AlbumProject project = reload();
    EXPECT_EQ(project.images[1].descriptions.width(), QStringLiteral("150"));
    EXPECT_FALSE(project.images[0].exifText.isEmpty());
    const QByteArray index = readBytes(album + "index.html");
    EXPECT_TRUE(index.contains("thumbs/th_b.jpg")) << index.constData();

    // Without a terminal: a line per phase and the summary, no progress bar.
    for (const char *line : {"\nResize thumbs and images ... 2/2 (", "\nCreate all pages ... 1/1 ("})
        EXPECT_TRUE((u'\n' + all.err).contains(line)) << line << "\n" << all.err.toStdString();
    EXPECT_TRUE(all.err.contains(
        QStringLiteral(
            "\nSummary: 2 pictures, 2 thumbnails, 2 web images, 3 pages written, 0 files up to date, 0 failed; album ") +
        album + QStringLiteral("; ")))
        << all.err.toStdString();
    // No escape character: captured output is not a terminal, so the run draws no progress bar.
    EXPECT_FALSE(all.err.contains(u'\x1b'));
}

TEST_F(ImageVerbsTest, CreateAllAgainWritesOnlyThePagesUnlessFull)
{
    ASSERT_EQ(cli({"create-all", projectFile()}).exitCode, 0);
    const QStringList pictures = {album + "thumbs/th_a.jpg", album + "thumbs/th_b.jpg", album + "images/a.jpg",
                                  album + "images/b.jpg"};
    // Collects the four picture files' modification times, to compare before and after the next
    // runs.
    const auto times = [&] {
        QList<qint64> found;
        for (const QString &file : pictures)
            found.append(QFileInfo(file).lastModified().toMSecsSinceEpoch());
        return found;
    };
    const QList<qint64> first = times();
    const QString indexPage = album + "index.html", photoPage = album + "images/foto1.html";
    const QByteArray page = readBytes(photoPage);
    const qint64 index = QFileInfo(indexPage).lastModified().toMSecsSinceEpoch();
    // A page edited since (its size unchanged), and one of a picture no longer in the album.
    writeBytes(photoPage, QByteArray(page).replace("<title>", "<TITLE>"));
    // foto7.html belongs to no picture in the project, and the run must remove it.
    writeBytes(album + "images/foto7.html", page);
    // The pause makes any file rewritten by the next run get a later modification time than those
    // recorded above.
    QThread::msleep(20);

    const CliRun again = cli({"create-all", projectFile()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(times(), first) << "pictures up to date are left alone";
    EXPECT_EQ(readBytes(photoPage), page) << "every page is made again";
    // The index is generated again but comes out identical, so it is not rewritten and keeps its
    // time.
    EXPECT_EQ(QFileInfo(indexPage).lastModified().toMSecsSinceEpoch(), index) << "one that comes out the same stays";
    EXPECT_FALSE(QFileInfo::exists(album + "images/foto7.html"));
    // Only the edited page is written; its two pictures' four files and two pages stay.
    EXPECT_TRUE(
        again.err.contains("Summary: 2 pictures, 0 thumbnails, 0 web images, 1 pages written, 6 files up to date, 0 failed"))
        << again.err.toStdString();
    // The EXIF text stays in the project even when the run rewrote no picture.
    EXPECT_FALSE(reload().images[0].exifText.isEmpty());

    // --full redoes every picture, so each time must be later than before. The pages come out
    // identical, so none is written and all three count as up to date.
    const CliRun full = cli({"create-all", "--full", projectFile()});
    ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
    const QList<qint64> last = times();
    for (int i = 0; i < pictures.size(); ++i)
        EXPECT_GT(last[i], first[i]) << pictures[i].toStdString();
    EXPECT_TRUE(full.err.contains("Summary: 2 pictures, 2 thumbnails, 2 web images, 0 pages written, 3 files up to date"))
        << full.err.toStdString();
}

TEST_F(ImageVerbsTest, APictureThatFailsFailsTheRun)
{
    writeBytes(path("photos/b.jpg"), "damaged since");
    const CliRun all = cli({"create-all", projectFile()});
    // One damaged picture makes the run exit 1 and is named in the output. The other picture and
    // the index are still produced.
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.err.contains(path("photos/b.jpg"))) << all.err.toStdString();
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_a.jpg")) << "the other pictures are made";
    EXPECT_TRUE(QFile::exists(album + "index.html"));
}
