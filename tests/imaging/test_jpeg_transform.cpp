#include "imaging/ExifText.h"
#include "imaging/JpegTransform.h"
#include "imaging/PictureIO.h"

#include "ImagingTestSupport.h"
#include "SamplePhotos.h"

#include <exiv2/exiv2.hpp>
#include <gmock/gmock.h>

#include <array>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// A picture whose halves differ: red on the left, blue on the right.
Bitmap Halves(int width, int height)
{
    Bitmap bitmap = Filled(width, height, 220, 20, 20);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            std::copy_n(std::array<std::uint8_t, 3>{20, 20, 220}.data(), 3, bitmap.at(x, y));
    return bitmap;
}

// A camera-like JPEG: EXIF with an orientation tag, pixel sizes and a preview, XMP and a comment.
fs::path CameraJpeg(ImagingContext &context, const fs::path &path, const Bitmap &picture)
{
    SavePicture(context, picture, path, {95, {}});
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    exif["Exif.Image.Orientation"] = std::uint16_t{6};
    exif["Exif.Image.Make"] = "Kelmo Test Camera";
    exif["Exif.Photo.PixelXDimension"] = std::uint32_t(picture.width);
    exif["Exif.Photo.PixelYDimension"] = std::uint32_t(picture.height);
    const Bytes preview = EncodeJpeg(context, Halves(32, 16), 90);
    Exiv2::ExifThumb(exif).setJpegThumbnail(preview.data(), static_cast<long>(preview.size()));
    image->xmpData()["Xmp.tiff.Orientation"] = "6";
    image->setComment("kept comment");
    image->writeMetadata();
    return path;
}

Bitmap Rotated90(const Bitmap &source)
{
    Bitmap out(source.height, source.width);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            std::copy_n(source.at(x, y), 3, out.at(source.height - 1 - y, x));
    return out;
}

class JpegTransformTest : public ::testing::Test {
protected:
    TempFolder folder;
    ImagingContext context;
};

// Turning the coefficients four times a quarter, or mirroring twice, gives the very same picture.
TEST_F(JpegTransformTest, IsLossless)
{
    const Bytes original = EncodeJpeg(context, Gradient(48, 32), 80);
    const Bitmap decoded = DecodeJpeg(context, original, {}).bitmap;
    const std::pair<JpegTransform, int> cases[] = {{JpegTransform::Rotate90, 4},
                                                   {JpegTransform::Rotate270, 4},
                                                   {JpegTransform::FlipHorizontal, 2},
                                                   {JpegTransform::FlipVertical, 2}};
    for (const auto &[transform, times] : cases) {
        Bytes jpeg = original;
        for (int i = 0; i < times; ++i)
            jpeg = TransformJpeg(context, jpeg, transform);
        EXPECT_EQ(DecodeJpeg(context, jpeg, {}).bitmap.pixels, decoded.pixels) << static_cast<int>(transform);
    }
}

TEST_F(JpegTransformTest, RotatesThePixels)
{
    const Bytes original = EncodeJpeg(context, Gradient(48, 32), 95);
    const Bitmap turned = DecodeJpeg(context, TransformJpeg(context, original, JpegTransform::Rotate90), {}).bitmap;
    EXPECT_LT(MeanDifference(turned, Rotated90(DecodeJpeg(context, original, {}).bitmap)), 1.0);
}

// A part-block can only move with the edge that stays put: 4:2:0 blocks are 16 pixels, so a
// 100 x 64 picture turns clockwise (its bottom edge is whole) and flips top to bottom, and is
// refused the rest; a 100 x 68 picture is refused every transform and stays byte for byte. The
// rule holds for the stored picture's turn, the orientation tag's and the command's together.
TEST_F(JpegTransformTest, RefusesToCutOrMisplaceAPartBlock)
{
    struct Case {
        Size size;
        std::uint16_t orientation;
        JpegTransform transform;
        const char *refusal; // null when it turns
        Size turned;
    };
    const Case cases[] = {
        {{100, 64}, 1, JpegTransform::Rotate90, nullptr, {64, 100}},
        {{100, 64}, 1, JpegTransform::FlipVertical, nullptr, {100, 64}},
        {{100, 64}, 1, JpegTransform::Rotate270, "its width of 100 pixels is not a whole number of its 16-pixel JPEG blocks", {}},
        {{100, 64}, 1, JpegTransform::FlipHorizontal, "width of 100 pixels", {}},
        {{100, 68}, 1, JpegTransform::Rotate90, "its height of 68 pixels is not a whole number of its 16-pixel JPEG blocks", {}},
        {{100, 68}, 1, JpegTransform::FlipVertical, "height of 68 pixels", {}},
        // Turned by its tag and then mirrored: stored across its diagonal, which moves no edge.
        {{100, 68}, 6, JpegTransform::FlipHorizontal, nullptr, {68, 100}},
        // The command undoes the tag's turn: only the tag changes.
        {{100, 68}, 8, JpegTransform::Rotate90, nullptr, {100, 68}},
        // Upside down and flipped top to bottom: a left-right mirror of the stored picture.
        {{100, 64}, 3, JpegTransform::FlipVertical, "width of 100 pixels", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation) + " then " + std::to_string(static_cast<int>(c.transform)));
        const fs::path path = folder / "case.jpg";
        SavePicture(context, Gradient(c.size.width, c.size.height), path, {90, {}});
        if (c.orientation != 1) {
            auto image = Exiv2::ImageFactory::open(path.string());
            image->readMetadata();
            image->exifData()["Exif.Image.Orientation"] = c.orientation;
            image->writeMetadata();
        }
        const Bytes jpeg = readBytes(path);
        if (c.refusal) {
            try {
                TransformJpeg(context, jpeg, c.transform);
                ADD_FAILURE() << "not refused";
            } catch (const ImageError &error) {
                EXPECT_THAT(error.what(), HasSubstr(c.refusal));
            }
        } else {
            const Bytes turned = TransformJpeg(context, jpeg, c.transform);
            EXPECT_EQ(DecodeJpeg(context, turned, {}).original, c.turned);
            EXPECT_EQ(ReadOrientation(turned), 1);
        }
    }
}

TEST_F(JpegTransformTest, FourQuarterTurnsGiveBackTheOriginal)
{
    for (Size size : {Size{100, 68}, Size{96, 64}}) {
        const fs::path path = folder / ("turned_" + std::to_string(size.width) + ".jpg");
        SavePicture(context, Gradient(size.width, size.height), path, {90, {}});
        const Bytes before = readBytes(path);
        const Bitmap pixels = LoadPicture(context, path).bitmap;
        for (int turn = 0; turn < 4; ++turn) {
            const std::string failure = TransformJpegFile(context, path, JpegTransform::Rotate90);
            if (size.width == 100) {
                EXPECT_EQ(failure,
                          "Cannot transform " + path.string() +
                              ": its height of 68 pixels is not a whole number of its 16-pixel JPEG blocks, so the "
                              "part-block at the bottom edge could only be cut off or left where it is; a lossless "
                              "transform is not possible. The file was left as it was.");
            } else {
                EXPECT_EQ(failure, "");
            }
        }
        const DecodedPicture after = LoadPicture(context, path);
        EXPECT_EQ(after.original, size);
        EXPECT_EQ(after.bitmap.pixels, pixels.pixels);
        if (size.width == 100) {
            EXPECT_EQ(readBytes(path), before);
        }
    }
}

// The camera's tag says to turn the picture a quarter clockwise; mirrored as shown, it is stored
// across its diagonal.
TEST_F(JpegTransformTest, SetsOrientationToOneAndTurnsSizesAndPreview)
{
    const fs::path path = CameraJpeg(context, folder / "IMG_1.jpg", Gradient(64, 48));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(TransformJpegFile(context, path, JpegTransform::FlipHorizontal), "");
    EXPECT_EQ(LoadPicture(context, path).original, (Size{48, 64}));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1) << "no temporary file left";

    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::ExifData &exif = image->exifData();
    EXPECT_EQ(exif["Exif.Image.Orientation"].toLong(), 1);
    EXPECT_EQ(image->xmpData()["Xmp.tiff.Orientation"].toString(), "1");
    EXPECT_EQ(exif["Exif.Image.Make"].toString(), "Kelmo Test Camera");
    EXPECT_EQ(exif["Exif.Photo.PixelXDimension"].toLong(), 48);
    EXPECT_EQ(exif["Exif.Photo.PixelYDimension"].toLong(), 64);
    EXPECT_EQ(image->comment(), "kept comment");

    // The preview turned with the picture: its red left half is now on top.
    const Exiv2::DataBuf preview = Exiv2::ExifThumbC(exif).copy();
    const Bitmap turned = DecodeJpeg(context, ByteView(preview.pData_, std::size_t(preview.size_)), {}).bitmap;
    ASSERT_EQ(turned.size(), (Size{16, 32}));
    EXPECT_GT(turned.at(8, 4)[0], 150);
    EXPECT_GT(turned.at(8, 28)[2], 150);
}

// Real camera files, several with broken EXIF data: each is either transformed with its
// orientation set to 1, or refused with the reason and left byte for byte.
TEST_F(JpegTransformTest, TransformsEverySamplePhotoOrSaysWhyNot)
{
    const TempFolder samples;
    int transformed = 0;
    for (const fs::path &photo : MakeSamplePhotos(samples.path())) {
        const fs::path copy = folder / photo.filename();
        fs::copy_file(photo, copy);
        const Bytes before = readBytes(copy);
        const std::string failure = TransformJpegFile(context, copy, JpegTransform::Rotate270);
        if (failure.empty()) {
            ++transformed;
            EXPECT_THAT(ReadExifText(copy, true), Not(HasSubstr("Orientation = right, top"))) << copy;
        } else {
            EXPECT_THAT(failure, HasSubstr("Cannot transform " + copy.string() + ": ")) << copy;
            EXPECT_THAT(failure, EndsWith(". The file was left as it was.")) << copy;
            EXPECT_EQ(readBytes(copy), before) << copy;
        }
        fs::remove(copy);
    }
    EXPECT_GE(transformed, 5);
}

TEST_F(JpegTransformTest, LeavesTheOriginalUntouchedWhenItFails)
{
    const fs::path notJpeg = folder / "drawing.jpg";
    writeBytes(notJpeg, std::string("\x89PNG\r\n\x1a\n not really a jpeg"));
    const Bytes before = readBytes(notJpeg);
    EXPECT_THAT(TransformJpegFile(context, notJpeg, JpegTransform::Rotate90),
                HasSubstr("Cannot transform " + notJpeg.string() + ": it is not a readable JPEG file"));
    EXPECT_EQ(readBytes(notJpeg), before);
    EXPECT_THAT(TransformJpegFile(context, folder / "missing.jpg", JpegTransform::FlipVertical), HasSubstr("cannot open"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

}
