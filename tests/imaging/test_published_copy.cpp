/*
 * Tests that WithoutGps strips location from a JPEG's EXIF and XMP but keeps other tags and the
 * compressed pixels, that it returns nothing for a file with no location, and that web images
 * written at a smaller size carry no metadata. Metadata parses bytes in memory with Exiv2 and
 * CountKeys counts the EXIF and XMP keys with a given prefix. The fixture's located writes a small
 * JPEG and then adds camera, date, GPS and title tags to it through Exiv2.
 */
#include "imaging/PictureJobs.h"
#include "imaging/PublishedCopy.h"

#include "ImagingTestSupport.h"

#include <exiv2/exiv2.hpp>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

namespace fs = std::filesystem;

std::unique_ptr<Exiv2::Image> Metadata(ByteView bytes)
{
    auto image = Exiv2::ImageFactory::open(bytes.data(), static_cast<long>(bytes.size()));
    // readMetadata must run before exifData or xmpData hold anything.
    image->readMetadata();
    return std::unique_ptr<Exiv2::Image>(image.release());
}

int CountKeys(const Exiv2::Image &image, std::string_view prefix)
{
    int count = 0;
    // Each key that matches adds the bool as 1, so EXIF and XMP matches are added together.
    for (const auto &datum : image.exifData())
        count += std::string_view(datum.key()).starts_with(prefix);
    for (const auto &datum : image.xmpData())
        count += std::string_view(datum.key()).starts_with(prefix);
    return count;
}

class PublishedCopyTest : public ::testing::Test {
protected:
    // A camera picture that says where it was taken, in EXIF and in XMP.
    fs::path located(const std::string &name)
    {
        const fs::path path = folder / name;
        SavePicture(context, Gradient(64, 48), path, {90, {}});
        auto image = Exiv2::ImageFactory::open(path.string());
        image->readMetadata();
        auto &exif = image->exifData();
        exif["Exif.Image.Make"] = "Cam";
        exif["Exif.Photo.DateTimeOriginal"] = "2020:07:01 12:00:00";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        exif["Exif.GPSInfo.GPSLatitude"] = "52/1 22/1 0/1";
        exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
        exif["Exif.GPSInfo.GPSLongitude"] = "4/1 53/1 0/1";
        // Location is also put in XMP, so the test shows both copies of it are removed.
        image->xmpData()["Xmp.exif.GPSLatitude"] = "52,22.0N";
        image->xmpData()["Xmp.dc.title"] = "lang=x-default Canal";
        image->writeMetadata();
        return path;
    }

    TempFolder folder;
    ImagingContext context;
};

TEST_F(PublishedCopyTest, LocationGoesEverythingElseStays)
{
    const Bytes original = readBytes(located("gps.jpg"));
    ASSERT_GT(CountKeys(*Metadata(original), "Exif.GPSInfo."), 0);
    const std::optional<Bytes> copy = WithoutGps(original);
    ASSERT_TRUE(copy);
    const auto metadata = Metadata(*copy);
    EXPECT_EQ(CountKeys(*metadata, "Exif.GPSInfo."), 0);
    EXPECT_EQ(CountKeys(*metadata, "Xmp.exif.GPS"), 0);
    EXPECT_EQ(metadata->exifData()["Exif.Image.Make"].toString(), "Cam");
    EXPECT_EQ(metadata->exifData()["Exif.Photo.DateTimeOriginal"].toString(), "2020:07:01 12:00:00");
    // Exiv2 writes the language qualifier back with quotes, so the expected text differs from the
    // text that was set.
    EXPECT_EQ(metadata->xmpData()["Xmp.dc.title"].toString(), "lang=\"x-default\" Canal");
    // The pixels are the original's, not a new encoding.
    EXPECT_EQ(DecodeJpeg(context, *copy, {}).bitmap.pixels, DecodeJpeg(context, original, {}).bitmap.pixels);
}

TEST_F(PublishedCopyTest, FilesWithoutLocationAreLeftAlone)
{
    SavePicture(context, Gradient(16, 16), folder / "plain.jpg", {90, {}});
    EXPECT_FALSE(WithoutGps(readBytes(folder / "plain.jpg")));
    // 200 repeated bytes that are not a JPEG must also give no copy.
    writeBytes(folder / "picture.pcx", std::string(200, '\x0a'));
    EXPECT_FALSE(WithoutGps(readBytes(folder / "picture.pcx")));
}

TEST_F(PublishedCopyTest, ResizedWebImagesCarryNoMetadata)
{
    const fs::path original = located("gps.jpg");
    // A maximum of 32 makes the 64 x 48 picture shrink whether or not it is turned upright, so
    // both paths write a new file.
    for (const bool upright : {false, true}) {
        WebImageSettings settings;
        settings.maxSize = 32;
        settings.upright = upright;
        ASSERT_TRUE(MakeWebImageFile(context, original, folder / "web.jpg", settings).ok());
        const auto metadata = Metadata(readBytes(folder / "web.jpg"));
        EXPECT_TRUE(metadata->exifData().empty());
        EXPECT_TRUE(metadata->xmpData().empty());
        EXPECT_TRUE(metadata->iptcData().empty());
    }
}

}
