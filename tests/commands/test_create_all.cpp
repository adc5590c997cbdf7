#include "commands/ImageCommands.h"
#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/WrittenFiles.h"
#include "site/ThumbnailSizes.h"

#include "PictureFiles.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <filesystem>
#include <map>

using namespace kelmo;

namespace {

// A file as the file system has it: a file written again (a new file renamed over it) gets a new
// inode, one left alone keeps inode and time to the nanosecond.
struct FileIdentity {
    ino_t inode = 0;
    std::filesystem::file_time_type time;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, std::filesystem::last_write_time(FsPath(path))};
}

}

class CreateAllTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        album = path("album/");
        setUpAlbum(project, album);
        // The classic outputs; the doubles have tests of their own.
        project.style.setFlag(keys::highDensityImages, false);
        const struct {
            const char *name;
            int width, height;
        } pictures[] = {{"wide.jpg", 1600, 1200}, {"tall.jpg", 900, 1200}, {"small.jpg", 300, 200}};
        for (const auto &p : pictures) {
            writePicture(path(QStringLiteral("photos/") + p.name), p.width, p.height);
            project.images.push_back(project.entryFor(path(QStringLiteral("photos/") + p.name)));
        }
    }

    QStringList outputs() const
    {
        QStringList files;
        for (const QString &folder : {QStringLiteral("thumbs/"), QStringLiteral("images/")}) {
            for (const QString &name : QDir(album + folder).entryList(QDir::Files))
                files.append(album + folder + name);
        }
        return files;
    }
    std::map<QString, FileIdentity> identities() const
    {
        std::map<QString, FileIdentity> found;
        for (const QString &file : outputs())
            found[file] = identityOf(file);
        return found;
    }
    // The outputs written again since before, by file name.
    QStringList remade(const std::map<QString, FileIdentity> &before) const
    {
        QStringList names;
        for (const auto &[file, identity] : identities()) {
            if (!before.count(file) || before.at(file) != identity)
                names.append(QFileInfo(file).fileName());
        }
        names.sort();
        return names;
    }
    void createAll(ImageCommands::Rebuild rebuild = ImageCommands::Rebuild::Changed)
    {
        ImageCommands commands(project, prompts, path("data/"));
        commands.createAll(rebuild);
        EXPECT_TRUE(commands.failures().isEmpty()) << commands.failures().join(", ").toStdString();

        // The sizes and totals the run hands on, taken from what it knew, are what the disk holds.
        std::vector<QSize> onDisk;
        for (const ImageEntry &entry : project.images)
            onDisk.push_back(PictureFileSize(entry.thumbnailPath).value_or(QSize(0, 0)));
        ASSERT_TRUE(commands.thumbnailSizes().has_value());
        EXPECT_EQ(commands.thumbnailSizes()->sizes, onDisk);
        const QString totals = prompts.statusTexts.last();
        commands.updateStatusTotals();
        EXPECT_EQ(totals, prompts.statusTexts.last());
    }

    QString album;
    AlbumProject project;
    ScriptedPrompts prompts;
};

TEST_F(CreateAllTest, OneDecodeGivesTheFilesTheSeparateCommandsGive)
{
    // Bytes equal where the shared decode has the file's own scale: without web images, or with
    // web images of the thumbnails' size. At 800 px the web image needs the full decode, finer
    // than the thumbnail's own quarter scale; at 100 px the thumbnail's scale is finer than the
    // web image's own eighth. Either way the sizes stay those of the separate commands.
    const struct {
        bool photoSize;
        int webSize;
        bool sameThumbnails, sameWebImages;
    } cases[] = {{false, 800, true, true}, {true, 110, true, true}, {true, 800, false, true}, {true, 100, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "photo size " << c.photoSize << ", web size " << c.webSize);
        project.style.setFlag(keys::resizeImages, c.photoSize);
        project.style.setInteger(keys::imageMaxSize, c.webSize);
        project.style.setFlag(keys::extendedExif, c.webSize == 100);

        ImageCommands separate(project, prompts, path("data/"));
        separate.createThumbnails();
        separate.resizeImages();
        ASSERT_TRUE(separate.failures().isEmpty());
        const AlbumProject bySeparate = project;
        std::map<QString, QByteArray> files;
        std::map<QString, imaging::Size> sizes;
        for (const QString &file : outputs()) {
            files[file] = readBytes(file);
            sizes[file] = sizeOf(file);
        }

        for (ImageEntry &entry : project.images)
            entry.exifText.clear();
        createAll(ImageCommands::Rebuild::Everything);
        ASSERT_EQ(outputs().size(), qsizetype(files.size()));
        for (const auto &[file, bytes] : files) {
            const bool thumbnail = file.contains("/thumbs/");
            if (thumbnail ? c.sameThumbnails : c.sameWebImages) {
                EXPECT_EQ(readBytes(file), bytes) << file.toStdString();
            }
            EXPECT_EQ(sizeOf(file), sizes[file]) << file.toStdString();
        }
        for (std::size_t i = 0; i < project.images.size(); ++i) {
            const ImageEntry &entry = project.images[i], &expected = bySeparate.images[i];
            EXPECT_EQ(entry.thumbnailPath, expected.thumbnailPath);
            EXPECT_EQ(entry.webImageName, expected.webImageName);
            EXPECT_EQ(entry.descriptions.line(), expected.descriptions.line());
            EXPECT_EQ(entry.exifText, expected.exifText);
            EXPECT_FALSE(entry.exifText.isEmpty());
        }
        for (const StyleKey key : {keys::largestThumbnailWidth, keys::largestThumbnailHeight})
            EXPECT_EQ(project.style.integer(key), bySeparate.style.integer(key));
    }
}

TEST_F(CreateAllTest, ARerunRemakesOnlyWhatChanged)
{
    createAll();
    ASSERT_EQ(outputs().size(), 6);
    const QStringList all = {"small.jpg", "tall.jpg", "th_small.jpg", "th_tall.jpg", "th_wide.jpg", "wide.jpg"};
    const QString keptText = QStringLiteral("text kept from before");
    const auto markExifTexts = [&] {
        for (ImageEntry &entry : project.images)
            entry.exifText = keptText;
    };

    auto before = identities();
    markExifTexts();
    createAll();
    EXPECT_EQ(remade(before), QStringList{}) << "nothing changed";
    for (const ImageEntry &entry : project.images)
        EXPECT_EQ(entry.exifText, keptText) << "a skipped picture keeps its EXIF text";
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("800")) << "skipped pictures keep their sizes";
    EXPECT_EQ(project.images[1].thumbnailPath, album + "thumbs/th_tall.jpg");

    // The original touched: its two files, and its EXIF text read again.
    before = identities();
    const QString tall = path("photos/tall.jpg");
    std::filesystem::last_write_time(FsPath(tall), std::filesystem::last_write_time(FsPath(tall)) + std::chrono::seconds(5));
    createAll();
    EXPECT_EQ(remade(before), (QStringList{"tall.jpg", "th_tall.jpg"}));
    EXPECT_NE(project.images[1].exifText, keptText);
    EXPECT_EQ(project.images[0].exifText, keptText);

    // A thumbnail setting: the thumbnails only.
    before = identities();
    setChoice(project.style, keys::thumbnailEffect, Effect::Grey);
    createAll();
    EXPECT_EQ(remade(before), (QStringList{"th_small.jpg", "th_tall.jpg", "th_wide.jpg"}));

    // A web image setting: the web images, and the thumbnails decoded at their scale with them.
    before = identities();
    project.style.setInteger(keys::imageQuality, 40);
    createAll();
    EXPECT_EQ(remade(before), all);

    // An output deleted, and one replaced by a file that is not the one written.
    before = identities();
    ASSERT_TRUE(QFile::remove(album + "thumbs/th_small.jpg"));
    writeBytes(album + "images/wide.jpg", "the user's own file");
    createAll();
    EXPECT_EQ(remade(before), (QStringList{"th_small.jpg", "wide.jpg"}));
    EXPECT_EQ(sizeOf(album + "images/wide.jpg"), (imaging::Size{800, 600}));

    // Everything: every file again.
    before = identities();
    createAll(ImageCommands::Rebuild::Everything);
    EXPECT_EQ(remade(before), all);
}

TEST_F(CreateAllTest, CopiesOldRecordsAndStaleWebImages)
{
    // Photo size off: the web images are copies of the originals, skipped like the others.
    project.style.setFlag(keys::resizeImages, false);
    createAll();
    EXPECT_EQ(readBytes(album + "images/wide.jpg"), readBytes(path("photos/wide.jpg")));
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("1600"));
    auto before = identities();
    project.setWebImageSize(0, 1, 1);
    createAll();
    EXPECT_EQ(remade(before), QStringList{});
    EXPECT_EQ(project.images[0].descriptions.width(), QStringLiteral("1600")) << "the size comes from the record";

    // A record from before files carried their origin still lists them as Kelmo's, so they are
    // remade (and a web image no picture makes any more is deleted), never taken as up to date.
    QFile record(album + "thumbs/" + WrittenFiles::kFileName);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    QByteArray oldRecord;
    for (const QByteArray &line : record.readAll().split('\n'))
        oldRecord += line.split('\t').mid(0, 4).join('\t') + '\n';
    record.close();
    writeBytes(album + "thumbs/" + WrittenFiles::kFileName, oldRecord);
    project.deletePicture(2);
    before = identities();
    createAll();
    EXPECT_EQ(remade(before), (QStringList{"th_tall.jpg", "th_wide.jpg"}));
    EXPECT_FALSE(QFile::exists(album + "images/small.jpg"));
    EXPECT_TRUE(QFile::exists(path("photos/small.jpg")));
}
