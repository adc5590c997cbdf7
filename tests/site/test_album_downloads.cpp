// The download links of the pages, and the album's zip that Create All writes beside the index pages.
#include "AlbumChecks.h"
#include "ScriptedPrompts.h"
#include "SiteFixture.h"
#include "TestSupport.h"

#include "core/ProgramSettings.h"
#include "core/ShippedData.h"
#include "core/WrittenFiles.h"
#include "site/AlbumDownloads.h"
#include "site/SiteDriver.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace kelmo;

namespace {

const QString kZip = QString::fromLatin1(kAlbumZipName);

class AlbumDownloadsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        dataFolder = path("data/");
        QDir().mkpath(dataFolder);
        InstallShippedData(dataFolder);
        album = path("album/");
        for (const char *folder : {"album/thumbs", "album/images/originals", "originals"})
            QDir().mkpath(path(QLatin1String(folder)));
        site = std::make_unique<SiteFixture>(0, album);
        site->placeOnDisk({"b.jpg", "a & \"c\" <d>.jpg"}, path("originals/"));
    }

    void run()
    {
        SiteRun siteRun(site->project, site->thumbnails, settings, dataFolder, prompts);
        EXPECT_TRUE(CreateAllPages(siteRun).ok);
    }

    // A copy for download as Create All leaves it: written and recorded.
    void recordCopy(const QString &name, const QByteArray &bytes)
    {
        const QString folder = album + "images/originals/";
        writeBytes(folder + name, bytes);
        WrittenFiles record(folder);
        record.add(name, WrittenKind::DownloadCopy);
        ASSERT_TRUE(record.store().ok());
    }

    QString page(const QString &relative) const { return QString::fromUtf8(readBytes(album + relative)); }
    QStringList zipNames() const
    {
        return ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-Z1"), album + kZip}).split(u'\n', Qt::SkipEmptyParts);
    }
    ino_t zipInode() const
    {
        struct stat info { };
        return ::stat(QFile::encodeName(album + kZip).constData(), &info) == 0 ? info.st_ino : 0;
    }

    QString dataFolder, album;
    ProgramSettings settings;
    ScriptedPrompts prompts;
    std::unique_ptr<SiteFixture> site;
};

}

TEST(AlbumDownloads, SizesReadTheSameOnEveryMachine)
{
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 bytes"},      {999, "999 bytes"}, {1000, "1.0 KB"},    {830000, "830 KB"},
        {4200000, "4.2 MB"}, {9960000, "10 MB"}, {23456789, "23 MB"}, {1500000000, "1.5 GB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DownloadSizeText(c.bytes), QLatin1String(c.text)) << c.bytes;
}

TEST_F(AlbumDownloadsTest, PhotoPagesLinkOnlyTheCopiesKelmoWrote)
{
    site->set(keys::downloadOriginals, 1);
    recordCopy("a & \"c\" <d>.jpg", QByteArray(4200000, 'x'));
    writeBytes(album + "images/originals/b.jpg", "the user's own");
    run();
    const QString linked = page("images/foto1.html");
    EXPECT_TRUE(linked.contains(QStringLiteral("<p class=\"download\"><a href=\"originals/a%20%26%20%22c%22%20%3Cd%3E.jpg\" "
                                               "download>Download the original</a> (4.2 MB)</p>")))
        << linked.toStdString();
    EXPECT_FALSE(page("images/foto0.html").contains(QStringLiteral("download"))) << "b.jpg there is not Kelmo's";
    EXPECT_EQ(UnresolvedLinks(album), QStringList());

    // Off: the classic page, though the copy is still there.
    site->set(keys::downloadOriginals, 0);
    run();
    EXPECT_FALSE(page("images/foto1.html").contains(QStringLiteral("download")));
}

TEST_F(AlbumDownloadsTest, TheZipHoldsTheWebImagesStoredAndIsRemadeOnlyWhenOneChanged)
{
    // A name that could leave the images folder is left out of the zip.
    site->addPicture(QStringLiteral("../escape.jpg"), QStringLiteral("escape"), QSize(120, 90));
    writeBytes(album + "escape.jpg", "not a web image");
    writeBytes(site->project.images.back().thumbnailPath, "thumbnail");
    site->set(keys::albumZip, 1);
    run();
    EXPECT_EQ(zipNames(), (QStringList{"b.jpg", "a & \"c\" <d>.jpg"}));
    const QString listing = ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-v"), album + kZip});
    EXPECT_EQ(listing.count(QStringLiteral(" Stored ")), 2) << listing.toStdString();
    EXPECT_TRUE(WrittenFiles(album).wrote(kZip, WrittenKind::AlbumZip));
    const QString size = DownloadSizeText(QFileInfo(album + kZip).size());
    EXPECT_TRUE(page("index.html")
                    .contains(QStringLiteral("<p class=\"download\"><a href=\"album.zip\" download>Download all "
                                             "pictures (zip, ") +
                              size + QStringLiteral(")</a></p>")))
        << page("index.html").toStdString();
    EXPECT_EQ(UnresolvedLinks(album), QStringList());

    // Nothing changed: the zip stays; a web image changed: it is made again.
    const ino_t first = zipInode();
    run();
    EXPECT_EQ(zipInode(), first);
    writeBytes(album + "images/b.jpg", "a new web image");
    run();
    EXPECT_NE(zipInode(), first);
    EXPECT_EQ(ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), album + kZip, QStringLiteral("b.jpg")}),
              QStringLiteral("a new web image"));
    EXPECT_TRUE(QDir(album).entryList({QStringLiteral(".album.zip*")}, QDir::Files | QDir::Hidden).isEmpty());

    // Switched off, the zip goes with the next run, and so does the link.
    site->set(keys::albumZip, 0);
    run();
    EXPECT_FALSE(QFile::exists(album + kZip));
    EXPECT_FALSE(page("index.html").contains(QStringLiteral("album.zip")));
}

TEST_F(AlbumDownloadsTest, AZipKelmoDidNotWriteStays)
{
    writeBytes(album + kZip, "the user's own");
    site->set(keys::albumZip, 1);
    run();
    EXPECT_EQ(readBytes(album + kZip), "the user's own");
    EXPECT_TRUE(prompts.texts().join(u'\n').contains(QStringLiteral("not written over ") + album + kZip))
        << prompts.texts().join(u'\n').toStdString();
    EXPECT_FALSE(page("index.html").contains(QStringLiteral("album.zip")));
    site->set(keys::albumZip, 0);
    run();
    EXPECT_EQ(readBytes(album + kZip), "the user's own");
}
