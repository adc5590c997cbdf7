// The copies of the originals that the photo pages' download link leads to, made by Create All.
#include "commands/ImageCommands.h"
#include "core/AlbumProject.h"
#include "core/WrittenFiles.h"
#include "site/AlbumDownloads.h"

#include "PictureFiles.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"

#include <QFile>

#include <sys/stat.h>

using namespace kelmo;

namespace {

// Fixture for the download copies of originals: one album with two pictures, located.jpg (index 0,
// tagged with a camera make and a latitude) and plain.jpg (index 1), and download copies switched
// on.
class DownloadCopiesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        album = path("album/");
        copies = album + "images/originals/";
        setUpAlbum(project, album);
        // The three Screens flags start off in every test. The noGps test switches one back on to
        // see its effect on the copies.
        for (const char *key : {"upright", "noGps", "hiDpi"})
            project.style.setFlag(FindStyleKey(QStringLiteral("Screens"), QLatin1String(key)).value(), false);
        project.style.setFlag(keys::downloadOriginals, true);
        // A camera's picture with its location, tagged by the real tool.
        writePicture(path("photos/located.jpg"), 640, 480);
        // The camera make is metadata that is not about location. The noGps test checks that it
        // survives while every GPS tag goes.
        ToolOutput(QStringLiteral("exiv2"),
                   {QStringLiteral("-M"), QStringLiteral("set Exif.Image.Make Camera"), QStringLiteral("-M"),
                    QStringLiteral("set Exif.GPSInfo.GPSLatitudeRef N"), QStringLiteral("-M"),
                    QStringLiteral("set Exif.GPSInfo.GPSLatitude 52/1 22/1 0/1"), path("photos/located.jpg")});
        writePicture(path("photos/plain.jpg"), 400, 300);
        add("photos/located.jpg");
        add("photos/plain.jpg");
    }

    // Pictures are added in call order, so located.jpg is index 0 and plain.jpg index 1;
    // deletePicture(1) relies on that.
    void add(const QString &relative) { project.images.push_back(project.entryFor(path(relative))); }

    // Create All; the pictures listed as not processed.
    QStringList createAll(ImageCommands::Rebuild rebuild = ImageCommands::Rebuild::Changed)
    {
        // Each run builds a new ImageCommands over the same project and prompts, so the returned
        // failures belong to that run alone.
        ImageCommands commands(project, prompts, path("data/"));
        commands.createAll(rebuild);
        return commands.failures();
    }

    QString metadata(const QString &file) { return ToolOutput(QStringLiteral("exiv2"), {QStringLiteral("-pa"), file}); }

    // Gives 0 when stat fails. An equal inode before and after a run shows the file stayed where
    // it was.
    static ino_t inode(const QString &file)
    {
        struct stat info { };
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
    }

    QString album, copies;
    AlbumProject project;
    ScriptedPrompts prompts;
};

}

TEST_F(DownloadCopiesTest, CopiesAreMadeRecordedKeptAndRemovedWhenSwitchedOff)
{
    // Copies go to the album's images/originals/ folder, which every path check below uses.
    ASSERT_EQ(DownloadCopiesFolder(project), copies);
    EXPECT_EQ(createAll(), QStringList());
    // The record in the copies folder must mark both files as download copies, which is what later
    // runs may remove.
    const WrittenFiles record(copies);
    for (const char *name : {"located.jpg", "plain.jpg"}) {
        EXPECT_EQ(readBytes(copies + name), readBytes(path(QStringLiteral("photos/") + name))) << name;
        EXPECT_TRUE(record.wrote(QLatin1String(name), WrittenKind::DownloadCopy)) << name;
    }

    // Up to date: not written again; a changed original is copied again.
    const ino_t kept = inode(copies + "plain.jpg");
    // Only located.jpg changes (now 320x240), so plain.jpg must keep its inode while located.jpg
    // is copied again.
    writePicture(path("photos/located.jpg"), 320, 240);
    EXPECT_EQ(createAll(), QStringList());
    EXPECT_EQ(inode(copies + "plain.jpg"), kept);
    EXPECT_EQ(readBytes(copies + "located.jpg"), readBytes(path("photos/located.jpg")));

    // A picture that left the project takes its copy along; a user's file there stays.
    writeBytes(copies + "mine.jpg", "the user's own");
    // Removes plain.jpg, the second picture added; its recorded copy must go and the unrecorded
    // mine.jpg must stay.
    project.deletePicture(1);
    EXPECT_EQ(createAll(), QStringList());
    EXPECT_FALSE(QFile::exists(copies + "plain.jpg"));
    EXPECT_TRUE(QFile::exists(copies + "located.jpg"));

    // Switched off, the copies Kelmo wrote go with the next run.
    project.style.setFlag(keys::downloadOriginals, false);
    EXPECT_EQ(createAll(), QStringList());
    EXPECT_FALSE(QFile::exists(copies + "located.jpg"));
    // With the switch off, no download copies remain in the record either.
    EXPECT_TRUE(WrittenFiles(copies).names(WrittenKind::DownloadCopy).isEmpty());
    EXPECT_EQ(readBytes(copies + "mine.jpg"), "the user's own");
}

TEST_F(DownloadCopiesTest, NoGpsCopiesCarryNoLocationAndTheOriginalKeepsIt)
{
    // The original's bytes are kept so the check at the end shows that stripping the location
    // touched only the copy.
    const QByteArray original = readBytes(path("photos/located.jpg"));
    ASSERT_TRUE(metadata(path("photos/located.jpg")).contains(QStringLiteral("Exif.GPSInfo.GPSLatitude ")));
    project.style.setFlag(FindStyleKey(QStringLiteral("Screens"), QStringLiteral("noGps")).value(), true);
    EXPECT_EQ(createAll(), QStringList());
    const QString copied = metadata(copies + "located.jpg");
    // The whole exiv2 listing of the copy is searched, so no GPS tag of any name may remain.
    EXPECT_FALSE(copied.contains(QStringLiteral("GPS"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("Camera"))) << "the rest of the metadata stays";
    EXPECT_EQ(readBytes(path("photos/located.jpg")), original);

    // A copy made with the location before the switch was on is made again without it.
    project.style.setFlag(FindStyleKey(QStringLiteral("Screens"), QStringLiteral("noGps")).value(), false);
    // Turning noGps off first gives a copy that does carry the location, so the next run must
    // notice the setting changed.
    EXPECT_EQ(createAll(), QStringList());
    ASSERT_TRUE(metadata(copies + "located.jpg").contains(QStringLiteral("GPS")));
    project.style.setFlag(FindStyleKey(QStringLiteral("Screens"), QStringLiteral("noGps")).value(), true);
    EXPECT_EQ(createAll(), QStringList());
    EXPECT_FALSE(metadata(copies + "located.jpg").contains(QStringLiteral("GPS")));
}

TEST_F(DownloadCopiesTest, RefusedCopiesAreListedAndTouchNothing)
{
    // A user's file where a copy would go, a name the album rules refuse, and two originals of one name.
    writeBytes(copies + "plain.jpg", "the user's own");
    // A name with a leading space, which the album rules refuse.
    writePicture(path("photos/ leading space.jpg"), 40, 30);
    add("photos/ leading space.jpg");
    // A second original named located.jpg; photos/located.jpg, added in SetUp, comes first.
    writePicture(path("photos/other/located.jpg"), 40, 30);
    add("photos/other/located.jpg");

    // Three refusals: plain.jpg (a file Kelmo did not write is in the way), the leading space and
    // the second located.jpg.
    EXPECT_EQ(createAll().size(), 3);
    // All prompt texts are split into lines so each refusal can be found by its original's full
    // path, then by its reason.
    const QStringList failed = prompts.texts().join(u'\n').split(u'\n');
    const struct {
        const char *original;
        const char *reason;
    } cases[] = {
        {"photos/plain.jpg", "is not Kelmo's"},
        {"photos/ leading space.jpg", "begins or ends with a space"},
        {"photos/other/located.jpg", "another picture's copy is named located.jpg"},
    };
    for (const auto &c : cases) {
        const QStringList lines = failed.filter(path(QLatin1String(c.original)));
        EXPECT_FALSE(lines.filter(QLatin1String(c.reason)).isEmpty()) << c.original << ": " << failed.join(u'\n').toStdString();
    }
    EXPECT_EQ(readBytes(copies + "plain.jpg"), "the user's own");
    EXPECT_FALSE(QFile::exists(copies + " leading space.jpg"));
    // The first picture of a name gets the copy; the later one is refused and writes nothing.
    EXPECT_EQ(readBytes(copies + "located.jpg"), readBytes(path("photos/located.jpg"))) << "the first of the name has it";
    EXPECT_EQ(WrittenFiles(copies).names(WrittenKind::DownloadCopy), QStringList{QStringLiteral("located.jpg")});
}
