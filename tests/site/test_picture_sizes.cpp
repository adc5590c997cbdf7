/*
 * Checks reading picture sizes from file headers, measuring a project's thumbnails together with
 * the folder's record of written files, and installing the shipped button images. PictureSizeTest
 * writes real pictures into a temporary folder, and the tests also hand-build headers and broken
 * files.
 */
#include "SiteFixture.h"
#include "TestSupport.h"

#include "core/ShippedData.h"
#include "core/WrittenFiles.h"
#include "imaging/ImagingContext.h"
#include "imaging/PictureIO.h"
#include "site/NavigationButtons.h"
#include "site/ThumbnailSizes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kelmo;

class PictureSizeTest : public TempDirTest {
protected:
    // Writes a blank bitmap of the given size under the name in the temporary folder and returns
    // the full path. The path goes to std::filesystem::path through the local file name encoding.
    QString savePicture(const QString &name, int width, int height)
    {
        imaging::Bitmap bitmap(width, height);
        imaging::ImagingContext context;
        const QString file = path(name);
        imaging::SavePicture(context, bitmap, std::filesystem::path(QFile::encodeName(file).toStdString()),
                             imaging::WriteOptions{});
        return file;
    }
};

TEST_F(PictureSizeTest, HeadersOfEveryKind)
{
    EXPECT_EQ(PictureFileSize(savePicture(QStringLiteral("a.jpg"), 120, 45)), QSize(120, 45));
    EXPECT_EQ(PictureFileSize(savePicture(QStringLiteral("b.jp2"), 31, 17)), QSize(31, 17));
    EXPECT_EQ(PictureFileSize(savePicture(QStringLiteral("c.jpc"), 9, 40)), QSize(9, 40));
    EXPECT_EQ(PictureFileSize(QStringLiteral(KELMO_FIXTURES "/../../data/buttons/home2.gif")), QSize(32, 24));

    // An EXIF block in front of the frame header is skipped.
    QByteArray jpeg = readBytes(path(QStringLiteral("a.jpg")));
    // An APP1 segment: the marker, then a big-endian length that counts its own two bytes, so
    // 40000 payload bytes give 40002. That is more than a signed 16-bit value holds. Inserted
    // after the start-of-image marker, it pushes the frame header far back.
    QByteArray app1("\xFF\xE1", 2);
    const QByteArray payload(40000, 'x');
    app1 += char((payload.size() + 2) >> 8);
    app1 += char((payload.size() + 2) & 0xFF);
    jpeg.insert(2, app1 + payload);
    writeBytes(path(QStringLiteral("exif.jpg")), jpeg);
    EXPECT_EQ(PictureFileSize(path(QStringLiteral("exif.jpg"))), QSize(120, 45));

    // A 54-byte BMP header with a 40-byte info header and width 7. The height is stored as a
    // little-endian 32-bit -5, which marks a top-down bitmap, and the expected size uses 5.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 7, bmp[22] = char(0xFB), bmp[23] = char(0xFF), bmp[24] = char(0xFF),
    bmp[25] = char(0xFF);
    writeBytes(path(QStringLiteral("top-down.bmp")), bmp);
    EXPECT_EQ(PictureFileSize(path(QStringLiteral("top-down.bmp"))), QSize(7, 5));

    // A PNG signature and IHDR chunk with a big-endian width of 0x12C, which is 300, and a height
    // of 5.
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01\x2C\0\0\0\x05", 24);
    writeBytes(path(QStringLiteral("p.png")), png);
    EXPECT_EQ(PictureFileSize(path(QStringLiteral("p.png"))), QSize(300, 5));

    // An empty file, a JPEG cut off after one marker byte, a scan start before any frame header,
    // plain text, and a GIF with zero width and height each give no size. A missing file gives
    // none as well.
    for (const QByteArray &bad : {QByteArray(), QByteArray("\xFF\xD8\xFF", 3), QByteArray("\xFF\xD8\xFF\xDA\0\x02", 6),
                                  QByteArray("not a picture at all"), QByteArray("GIF89a\0\0\0\0", 10)}) {
        writeBytes(path(QStringLiteral("bad.jpg")), bad);
        EXPECT_EQ(PictureFileSize(path(QStringLiteral("bad.jpg"))), std::nullopt) << bad.toHex().toStdString();
    }
    EXPECT_EQ(PictureFileSize(path(QStringLiteral("missing.jpg"))), std::nullopt);
}

TEST_F(PictureSizeTest, ThumbnailsOfAProject)
{
    SiteFixture site;
    site.set(keys::thumbnailsFolder, path(QString()) + u'/');
    const QString names[] = {QStringLiteral("wide"), QStringLiteral("tall"), QStringLiteral("missing")};
    for (const QString &name : names)
        site.project.images.push_back(site.project.entryFor(QStringLiteral("/o/") + name + QStringLiteral(".png")));
    savePicture(QStringLiteral("th_wide.jpg"), 120, 80);
    savePicture(QStringLiteral("th_tall.jpg"), 60, 110);
    // A thumbnail is looked up as "th_" plus the picture's base name and ".jpg". A missing one, or
    // an index past the end, measures 0 by 0.
    const ThumbnailSizes sizes = MeasureThumbnails(site.project);
    EXPECT_EQ(sizes.sizes, std::vector<QSize>({QSize(120, 80), QSize(60, 110), QSize(0, 0)}));
    EXPECT_EQ(sizes.maxWidth, 120);
    EXPECT_EQ(sizes.maxHeight, 110);
    EXPECT_EQ(sizes.sizeOf(7), QSize(0, 0));

    // A thumbnail Kelmo wrote has its size in the folder's record, as long as the file is unchanged.
    {
        // The record claims 121 by 81 for an unchanged file, which differs from the real header,
        // so the result shows the record was used.
        WrittenFiles record(path(QString()));
        record.add(QStringLiteral("th_wide.jpg"), WrittenKind::Thumbnail, {1, 1, "digest", 0, 0, 121, 81});
        ASSERT_TRUE(record.store().ok());
    }
    EXPECT_EQ(MeasureThumbnails(site.project).sizes.front(), QSize(121, 81));
    QFile::remove(path(QStringLiteral("th_wide.jpg")));
    // A new file in place of the recorded one no longer matches the record, so its header is read
    // instead.
    savePicture(QStringLiteral("th_wide.jpg"), 100, 50);
    EXPECT_EQ(MeasureThumbnails(site.project).sizes.front(), QSize(100, 50));
}

TEST_F(PictureSizeTest, ShippedButtonSetsAreInstalledWhenMissing)
{
    const QString data = path(QStringLiteral("data/"));
    QDir().mkpath(data);
    writeBytes(data + QStringLiteral("next.gif"), "the user's own");
    // The user's own next.gif is kept, so the count written is one less than the files now in the
    // folder.
    const int written = InstallShippedData(data);
    EXPECT_EQ(written, QDir(data).entryList(QDir::Files).size() - 1);
    EXPECT_EQ(readBytes(data + QStringLiteral("next.gif")), QByteArray("the user's own"));
    for (int set = 0; set < 3; ++set) {
        const NavigationButtons names = NavigationButtons::ofSet(set);
        for (const QString &name : names.copyOrder()) {
            if (name == QLatin1String("next.gif"))
                continue;
            EXPECT_TRUE(QFileInfo(data + name).isWritable()) << name.toStdString();
            EXPECT_EQ(PictureFileSize(data + name), QSize(32, 24)) << name.toStdString();
        }
    }
    EXPECT_EQ(NavigationButtons::ofSet(2).firstdis, QStringLiteral("firstdis2.gif"));
    // A set number outside the shipped ones gives the unnumbered names. A second install writes
    // nothing.
    EXPECT_EQ(NavigationButtons::ofSet(-1).next, QStringLiteral("next.gif"));
    EXPECT_EQ(InstallShippedData(data), 0);
}
