#include "commands/ImageCommands.h"
#include "commands/PictureOrder.h"
#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/WrittenFiles.h"
#include "site/PageGenerator.h"
#include "site/ThumbnailSizes.h"

#include "PictureFiles.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <exiv2/exiv2.hpp>

#include <optional>

#include <sys/stat.h>

using namespace kelmo;

namespace {

// Sets EXIF values of a picture file in place, as a camera or photo manager would have.
void tag(const QString &path, const std::function<void(Exiv2::ExifData &)> &change)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    change(image->exifData());
    image->writeMetadata();
}

int gpsTags(const QString &path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    int count = 0;
    for (const auto &datum : image->exifData())
        count += datum.groupName() == "GPSInfo";
    return count;
}

}

// The pictures' side of the Screens switches, through the commands the window and kelmo-cli run.
class ScreenPicturesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        album = path("album/");
        setUpAlbum(project, album);
        // As a project file from before the switches reads: all off.
        for (const char *key : {"upright", "noGps", "hiDpi"})
            set(key, false);
        // A phone's portrait photo: stored on its side, with the tag that stands it up.
        writePicture(path("photos/turned.jpg"), 1600, 1200);
        tag(path("photos/turned.jpg"), [](Exiv2::ExifData &exif) {
            exif["Exif.Image.Orientation"] = std::uint16_t(6);
            exif["Exif.Image.Make"] = "Phone";
            exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
            exif["Exif.GPSInfo.GPSLatitude"] = "52/1 22/1 0/1";
        });
        writePicture(path("photos/plain.jpg"), 400, 300);
        for (const char *name : {"turned.jpg", "plain.jpg"})
            project.images.push_back(project.entryFor(path(QStringLiteral("photos/") + name)));
    }

    void set(std::string_view key, bool on)
    {
        project.style.setFlag(
            FindStyleKey(QStringLiteral("Screens"), QString::fromUtf8(key.data(), qsizetype(key.size()))).value(), on);
    }

    void run(const std::function<void(ImageCommands &)> &command)
    {
        ImageCommands commands(project, prompts, path("data/"));
        command(commands);
        EXPECT_TRUE(commands.failures().isEmpty()) << commands.failures().join(", ").toStdString();
    }
    void createAll()
    {
        run([](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Changed); });
    }
    QString pageSize(int index) const { return project.webImageWidth(index) + u'x' + project.webImageHeight(index); }

    QString album;
    AlbumProject project;
    ScriptedPrompts prompts;
};

TEST_F(ScreenPicturesTest, UprightPicturesAndTheirSizesEverywhere)
{
    // Off: as stored, as always.
    createAll();
    EXPECT_EQ(sizeOf(album + "thumbs/th_turned.jpg"), (imaging::Size{110, 82}));
    EXPECT_EQ(pageSize(0), QStringLiteral("800x600"));

    // On: the switch is part of what the files were made from, so both are remade upright.
    set("upright", true);
    createAll();
    EXPECT_EQ(sizeOf(album + "thumbs/th_turned.jpg"), (imaging::Size{82, 110}));
    EXPECT_EQ(sizeOf(album + "images/turned.jpg"), (imaging::Size{600, 800}));
    EXPECT_EQ(pageSize(0), QStringLiteral("600x800"));
    EXPECT_EQ(sizeOf(album + "thumbs/th_plain.jpg"), (imaging::Size{110, 82}));

    // The separate commands agree.
    run([](ImageCommands &c) {
        c.createThumbnails();
        c.resizeImages();
    });
    EXPECT_EQ(sizeOf(album + "thumbs/th_turned.jpg"), (imaging::Size{82, 110}));
    EXPECT_EQ(sizeOf(album + "images/turned.jpg"), (imaging::Size{600, 800}));

    // Photo size off: the original is published as it is, and browsers stand it up by its tag,
    // so the page gives the upright size; every path that copies says so.
    project.style.setFlag(keys::resizeImages, false);
    createAll();
    EXPECT_EQ(readBytes(album + "images/turned.jpg"), readBytes(path("photos/turned.jpg")));
    EXPECT_EQ(pageSize(0), QStringLiteral("1200x1600"));
    project.setWebImageSize(0, 1, 1);
    run([](ImageCommands &c) { c.resizeImages(); });
    EXPECT_EQ(pageSize(0), QStringLiteral("1200x1600"));
    project.setWebImageSize(0, 1, 1);
    run([](ImageCommands &c) { c.createThumbnails(); });
    EXPECT_EQ(pageSize(0), QStringLiteral("1200x1600"));
    EXPECT_EQ(sizeOf(path("photos/turned.jpg")), (imaging::Size{1600, 1200})) << "the original is never touched";
}

TEST_F(ScreenPicturesTest, CopiedOriginalsLeaveTheirLocationHome)
{
    project.style.setFlag(keys::resizeImages, false);
    const QByteArray original = readBytes(path("photos/turned.jpg"));
    ASSERT_GT(gpsTags(path("photos/turned.jpg")), 0);

    // Off: the copy is the original, byte for byte.
    createAll();
    EXPECT_EQ(readBytes(album + "images/turned.jpg"), original);

    // On: the copy is made again, without GPS tags and with the rest; a picture without them
    // stays a plain copy. Both ways of copying do it.
    set("noGps", true);
    for (const bool resize : {false, true}) {
        SCOPED_TRACE(resize ? "resize images" : "create all");
        if (resize)
            run([](ImageCommands &c) { c.resizeImages(); });
        else
            createAll();
        const QString copy = album + "images/turned.jpg";
        EXPECT_EQ(gpsTags(copy), 0);
        auto image = Exiv2::ImageFactory::open(copy.toStdString());
        image->readMetadata();
        EXPECT_EQ(image->exifData()["Exif.Image.Make"].toString(), "Phone");
        EXPECT_EQ(image->exifData()["Exif.Image.Orientation"].toLong(), 6);
        EXPECT_EQ(readBytes(album + "images/plain.jpg"), readBytes(path("photos/plain.jpg")));
        EXPECT_TRUE(WrittenFiles(album + "images/").wrote(QStringLiteral("turned.jpg"), WrittenKind::WebImage));
    }
    EXPECT_EQ(readBytes(path("photos/turned.jpg")), original) << "the original keeps its location";

    // Resized web images carry no metadata at all, whatever the switch.
    project.style.setFlag(keys::resizeImages, true);
    createAll();
    EXPECT_EQ(gpsTags(album + "images/turned.jpg"), 0);
}

TEST_F(ScreenPicturesTest, DoublesForHighDensityScreensAreRecordedAndCleanedUp)
{
    set("hiDpi", true);
    createAll();
    EXPECT_EQ(sizeOf(album + "thumbs/th_plain@2x.jpg"), (imaging::Size{220, 164})) << "twice the thumbnail";
    EXPECT_EQ(sizeOf(album + "images/turned@2x.jpg"), (imaging::Size{1600, 1200}));
    EXPECT_FALSE(QFile::exists(album + "images/plain@2x.jpg")) << "kept at its own size, plain has no larger picture";
    EXPECT_EQ(sizeOf(album + "thumbs/th_plain.jpg"), (imaging::Size{110, 82})) << "the single size stays";
    EXPECT_EQ(pageSize(1), QStringLiteral("400x300"));
    const WrittenFiles thumbnails(album + "thumbs/"), images(album + "images/");
    for (const char *name : {"th_turned@2x.jpg", "th_plain@2x.jpg"})
        EXPECT_TRUE(thumbnails.wrote(QLatin1String(name), WrittenKind::Thumbnail)) << name;
    EXPECT_TRUE(images.wrote(QStringLiteral("turned@2x.jpg"), WrittenKind::WebImage));

    // A double gone: its picture's file is made again with it; the rest are up to date.
    const QByteArray keptThumbnail = readBytes(album + "thumbs/th_turned.jpg");
    ASSERT_TRUE(QFile::remove(album + "thumbs/th_plain@2x.jpg"));
    createAll();
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_plain@2x.jpg"));
    EXPECT_EQ(readBytes(album + "thumbs/th_turned.jpg"), keptThumbnail);

    // The separate commands make them too, and a deleted picture takes its doubles along.
    ASSERT_TRUE(QFile::remove(album + "images/turned@2x.jpg"));
    run([](ImageCommands &c) { c.resizeImages(); });
    EXPECT_TRUE(QFile::exists(album + "images/turned@2x.jpg"));
    EXPECT_FALSE(QFile::exists(album + "images/plain@2x.jpg"));
    DeletePictures(project, {1}, path("data/"));
    EXPECT_FALSE(QFile::exists(album + "thumbs/th_plain@2x.jpg"));

    // Switched off, the doubles go with the next run; a user's file of such a name stays.
    writeBytes(album + "images/mine@2x.jpg", "the user's own file");
    writeBytes(album + "thumbs/th_mine@2x.jpg", "the user's own file");
    set("hiDpi", false);
    createAll();
    EXPECT_FALSE(QFile::exists(album + "images/turned@2x.jpg"));
    EXPECT_FALSE(QFile::exists(album + "thumbs/th_turned@2x.jpg"));
    EXPECT_FALSE(WrittenFiles(album + "thumbs/").names(WrittenKind::Thumbnail).contains(QStringLiteral("th_turned@2x.jpg")));
    EXPECT_TRUE(QFile::exists(album + "images/mine@2x.jpg"));
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_mine@2x.jpg"));
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_turned.jpg"));
}

TEST_F(ScreenPicturesTest, ADoubleIsTwiceItsImageNeverLargerThanTheOriginal)
{
    project.images.clear();
    const struct {
        const char *name;
        imaging::Size original, webImage;
        std::optional<imaging::Size> doubled;
    } cases[] = {
        {"large.jpg", {2560, 1600}, {800, 500}, imaging::Size{1600, 1000}},
        {"little larger.jpg", {1300, 1000}, {800, 615}, imaging::Size{1300, 999}},
        {"web size.jpg", {800, 500}, {800, 500}, std::nullopt},
    };
    for (const auto &c : cases) {
        writePicture(path(QStringLiteral("photos/") + c.name), c.original.width, c.original.height);
        project.images.push_back(project.entryFor(path(QStringLiteral("photos/") + c.name)));
    }
    set("hiDpi", true);
    const auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        const ThumbnailSizes thumbnails = MeasureThumbnails(project);
        const PageGenerator pages(project, thumbnails, SiteSettings{});
        const WrittenFiles images(album + "images/");
        for (int i = 0; i < 3; ++i) {
            const auto &c = cases[i];
            SCOPED_TRACE(c.name);
            const QString name = QString::fromLatin1(c.name), doubleName = DoubleSizeName(name);
            EXPECT_EQ(sizeOf(album + "images/" + name), c.webImage);
            const QString page = pages.photoPage(i, 0).join(u'\n');
            const QString srcset = QStringLiteral(" srcset=\"") + UrlEncodedName(doubleName, true) + QStringLiteral(" 2x\"");
            if (c.doubled) {
                EXPECT_EQ(sizeOf(album + "images/" + doubleName), *c.doubled);
                EXPECT_TRUE(page.contains(srcset)) << page.toStdString();
            } else {
                EXPECT_FALSE(QFile::exists(album + "images/" + doubleName));
                EXPECT_FALSE(images.names(WrittenKind::WebImage).contains(doubleName));
                EXPECT_FALSE(page.contains(QStringLiteral(" srcset=\"web%20size"))) << page.toStdString();
            }
        }
    };
    createAll();
    check("create all");
    // A rerun finds the picture without a double up to date: its file is not written again.
    const auto inode = [&](const char *name) {
        struct stat info { };
        return ::stat(QFile::encodeName(album + "images/" + name).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const auto kept = inode("web size.jpg");
    createAll();
    EXPECT_EQ(inode("web size.jpg"), kept);
    check("rerun");
    run([](ImageCommands &c) { c.resizeImages(); });
    check("resize images");

    // A double made larger than this (the whole original) is made again and one not wanted goes.
    writeBytes(album + "images/web size@2x.jpg", readBytes(path("photos/web size.jpg")));
    WrittenFiles record(album + "images/");
    record.add(QStringLiteral("web size@2x.jpg"), WrittenKind::WebImage);
    ASSERT_TRUE(record.store().ok());
    run([](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Everything); });
    check("files from before");
}

TEST_F(ScreenPicturesTest, NoGpsKeepsTheLocationOutOfTheExifTexts)
{
    project.style.setFlag(keys::extendedExif, true);
    project.style.setFlag(keys::addExif, true);
    const auto photoPage = [&] {
        const ThumbnailSizes thumbnails = MeasureThumbnails(project);
        return PageGenerator(project, thumbnails, SiteSettings{}).photoPage(0, 0).join(u'\n');
    };
    createAll();
    ASSERT_TRUE(project.images[0].exifText.contains(QStringLiteral("<br>GPSLatitude = "))) << "off: as it always was";
    ASSERT_TRUE(photoPage().contains(QStringLiteral("GPSLatitude")));

    // A text read before the switch was on leaves its GPS lines out of the pages all the same.
    set("noGps", true);
    EXPECT_FALSE(photoPage().contains(QStringLiteral("GPS"))) << photoPage().toStdString();

    // The picture each command reads.
    const struct {
        const char *command;
        std::function<void(ImageCommands &)> run;
        std::size_t picture;
    } commands[] = {
        {"create all", [](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Everything); }, 0},
        {"update EXIF", [](ImageCommands &c) { c.rereadExifTexts(); }, 0},
        {"add images", [&](ImageCommands &c) { c.addImages({path("photos/again.jpg")}); }, 2},
    };
    ASSERT_TRUE(QFile::copy(path("photos/turned.jpg"), path("photos/again.jpg")));
    for (const auto &command : commands) {
        SCOPED_TRACE(command.command);
        project.images[0].exifText.clear();
        run(command.run);
        const QString &text = project.images.at(command.picture).exifText;
        EXPECT_TRUE(text.contains(QStringLiteral("<br>Make = Phone"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("GPS"))) << text.toStdString();
    }
    EXPECT_EQ(project.images.size(), 3u);
    EXPECT_FALSE(photoPage().contains(QStringLiteral("GPS")));
}

TEST_F(ScreenPicturesTest, CreateThumbnailsRemovesTheDoublesOnceSwitchedOff)
{
    set("hiDpi", true);
    run([](ImageCommands &c) { c.createThumbnails(); });
    ASSERT_TRUE(QFile::exists(album + "thumbs/th_plain@2x.jpg"));
    set("hiDpi", false);
    run([](ImageCommands &c) { c.createThumbnails(); });
    EXPECT_FALSE(QFile::exists(album + "thumbs/th_plain@2x.jpg"));
    EXPECT_FALSE(WrittenFiles(album + "thumbs/").names(WrittenKind::Thumbnail).contains(QStringLiteral("th_plain@2x.jpg")));
    EXPECT_TRUE(QFile::exists(album + "thumbs/th_plain.jpg"));
}

TEST_F(ScreenPicturesTest, APictureNamedAsAnothersDoubleKeepsItsOwnFiles)
{
    // Exported for high-density screens beside its single size: "plain@2x.jpg" is a picture of its
    // own, and its thumbnail and web image carry the names plain's doubles would have.
    writePicture(path("photos/plain@2x.jpg"), 800, 600);
    project.images.push_back(project.entryFor(path("photos/plain@2x.jpg")));
    const auto ownFiles = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(sizeOf(album + "thumbs/th_plain@2x.jpg"), (imaging::Size{110, 82}));
        EXPECT_EQ(sizeOf(album + "images/plain@2x.jpg"), (imaging::Size{800, 600}));
    };

    set("hiDpi", true);
    createAll();
    ownFiles("create all");
    EXPECT_EQ(sizeOf(album + "thumbs/th_plain@2x@2x.jpg"), (imaging::Size{220, 164})) << "its own double";
    EXPECT_EQ(sizeOf(album + "images/turned@2x.jpg"), (imaging::Size{1600, 1200})) << "the others keep theirs";
    run([](ImageCommands &c) {
        c.createThumbnails();
        c.resizeImages();
    });
    ownFiles("the separate commands");

    set("hiDpi", false);
    createAll();
    ownFiles("switched off");
    run([](ImageCommands &c) { c.createThumbnails(); });
    ownFiles("thumbnails switched off");
    EXPECT_FALSE(QFile::exists(album + "thumbs/th_plain@2x@2x.jpg"));

    DeletePictures(project, {1}, path("data/"));
    EXPECT_FALSE(QFile::exists(album + "thumbs/th_plain.jpg"));
    ownFiles("plain deleted");
}
