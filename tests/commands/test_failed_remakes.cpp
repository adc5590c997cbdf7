/*
 * Checks that a remake failing midway, as on a full disk, leaves the earlier files, their record
 * and the project's sizes as they were. The fixture makes every thumbnail, web image and @2x
 * double once and keeps their bytes. It then changes both size settings so that every file is out
 * of date. The test runs each command under FileSizeLimit, checks that every picture is listed and
 * every old file kept, and finally shows that a run without the limit makes the new sizes.
 */
#include "commands/ImageCommands.h"
#include "core/AlbumProject.h"
#include "core/WrittenFiles.h"

#include "PictureFiles.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <map>

#include <sys/resource.h>

using namespace kelmo;

namespace {

// While it lives, no file of this process grows past the limit: a write beyond it fails midway as
// on a full disk (EFBIG instead of ENOSPC, which the picture code cannot tell apart), without a
// mount that only root may make.
class FileSizeLimit {
public:
    // The old limit and SIGXFSZ handler are saved first. SIGXFSZ is ignored so that a write past
    // the limit fails with EFBIG rather than ending the process. Only the soft limit changes; the
    // hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler so that later writes in the test run normally.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, so the saved limit is restored exactly once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}

class FailedRemakeTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        album = path("album/");
        setUpAlbum(project, album);
        // High-density output adds an @2x double of every thumbnail and web image.
        project.style.setFlag(keys::highDensityImages, true);
        project.style.setInteger(keys::imageMaxSize, 300);
        for (const char *name : {"wide.jpg", "tall.jpg"}) {
            // The first letter picks the shape: wide.jpg is 1600x1200 and tall.jpg is 900x1200.
            writePicture(path(QStringLiteral("photos/") + name), name[0] == 'w' ? 1600 : 900, 1200);
            project.images.push_back(project.entryFor(path(QStringLiteral("photos/") + name)));
        }
        run([](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Changed); });
        for (const QString &folder : {QStringLiteral("thumbs/"), QStringLiteral("images/")}) {
            for (const QString &name : QDir(album + folder).entryList(QDir::Files))
                before[folder + name] = readBytes(album + folder + name);
        }
        // 8 files: 2 pictures times a thumbnail, a web image and an @2x double of each.
        ASSERT_EQ(before.size(), 8u) << "a thumbnail, a web image and their doubles per picture";
        // New sizes: every file is to be made again.
        project.style.setInteger(keys::imageMaxSize, 400);
        project.style.setInteger(keys::thumbnailMaxSize, 120);
    }

    // Runs one command on a new ImageCommands and returns that run's failure list.
    QStringList run(const std::function<void(ImageCommands &)> &command)
    {
        ImageCommands commands(project, prompts, path("data/"));
        command(commands);
        return commands.failures();
    }

    // Every file of the first run is still there as it was, recorded as Kelmo's, and the project
    // (what the pages link) names them at their sizes.
    void expectOldFilesKept()
    {
        // The folder is the name up to its first slash. For example, "thumbs/th_wide.jpg" gives
        // album + "thumbs/" and the recorded name "th_wide.jpg".
        for (const auto &[name, bytes] : before) {
            EXPECT_EQ(readBytes(album + name), bytes) << name.toStdString();
            const QString folder = album + name.left(name.indexOf(u'/') + 1);
            const WrittenKind kind = name.startsWith(QLatin1String("thumbs/")) ? WrittenKind::Thumbnail : WrittenKind::WebImage;
            EXPECT_TRUE(WrittenFiles(folder).wrote(name.mid(name.indexOf(u'/') + 1), kind)) << name.toStdString();
        }
        // The web image each entry names must be a first-run file, and the width and height the
        // project gives must be those of that file.
        for (int i = 0; i < int(project.images.size()); ++i) {
            const ImageEntry &entry = project.images[std::size_t(i)];
            EXPECT_TRUE(before.count(QStringLiteral("images/") + entry.webImageName)) << entry.webImageName.toStdString();
            EXPECT_TRUE(QFile::exists(entry.thumbnailPath)) << entry.thumbnailPath.toStdString();
            const imaging::Size shown = sizeOf(album + "images/" + entry.webImageName);
            EXPECT_EQ(project.webImageWidth(i), QString::number(shown.width));
            EXPECT_EQ(project.webImageHeight(i), QString::number(shown.height));
        }
    }

    QString album;
    AlbumProject project;
    ScriptedPrompts prompts;
    std::map<QString, QByteArray> before;
};

TEST_F(FailedRemakeTest, AFullDiskLeavesTheOldFilesTheirRecordAndTheirLinks)
{
    const struct {
        const char *command;
        std::function<void(ImageCommands &)> run;
    } commands[] = {
        {"create all", [](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Changed); }},
        {"create all --full", [](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Everything); }},
        {"resize images", [](ImageCommands &c) { c.resizeImages(); }},
        {"create thumbnails", [](ImageCommands &c) { c.createThumbnails(); }},
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.command);
        QStringList failures;
        {
            // 64 bytes leaves no room for any new picture file. The limit lives in its own block,
            // so it is lifted before the checks read and compare files.
            const FileSizeLimit full(64);
            failures = run(command.run);
        }
        // Every picture's original path must appear in the failures, not just the first to fail.
        for (const ImageEntry &entry : project.images)
            EXPECT_TRUE(failures.contains(entry.originalPath)) << "each picture is listed";
        expectOldFilesKept();
    }

    // With room again, the next run makes them all.
    EXPECT_TRUE(run([](ImageCommands &c) { c.createAll(ImageCommands::Rebuild::Changed); }).isEmpty());
    // 1600x1200 fitted to 400 gives 400x300, and its double is 800x600.
    EXPECT_EQ(sizeOf(album + "images/wide.jpg"), (imaging::Size{400, 300}));
    EXPECT_EQ(sizeOf(album + "images/wide@2x.jpg"), (imaging::Size{800, 600}));
    // 900x1200 with a longer side of 120 gives 90x120, so the double is 180x240.
    EXPECT_EQ(sizeOf(album + "thumbs/th_tall@2x.jpg"), (imaging::Size{180, 240}));
    EXPECT_EQ(project.webImageWidth(0), QStringLiteral("400"));
}
