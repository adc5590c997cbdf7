/*
 * Tests the lossless JPEG transforms, both TransformJpeg on encoded bytes and TransformJpegFile on
 * a file on disk. Each test encodes a gradient with EncodeJpeg or SavePicture, transforms it, and
 * decodes the result with DecodeJpeg or LoadPicture to check pixels and sizes. The file tests also
 * read the metadata and permissions back, and count the folder's entries to show that nothing is
 * left behind. The fixture gives every test a fresh TempFolder and ImagingContext.
 */
#include "ImagingTestSupport.h"

#include "imaging/ExifText.h"
#include "imaging/JpegTransform.h"
#include "imaging/PictureIO.h"

#include <exiv2/exiv2.hpp>
#include <gmock/gmock.h>

namespace kelmo::imaging {
namespace {

using namespace test;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A camera-like JPEG: EXIF with an orientation tag, and a comment.
fs::path CameraJpeg(ImagingContext& context, const fs::path& path, const Bitmap& picture) {
    // The picture is saved at quality 95 first. Exiv2 then reopens it and reads the existing
    // metadata so the edits add to it, and writes the orientation, maker and comment back in
    // place.
    SavePicture(context, picture, path, {95, {}});
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    image->exifData()["Exif.Image.Orientation"] = std::uint16_t{6};
    image->exifData()["Exif.Image.Make"] = "Kelmo Test Camera";
    image->setComment("kept comment");
    image->writeMetadata();
    return path;
}

// Turns the picture clockwise: source (x, y) lands at column height − 1 − y of row x. So the
// top-left pixel of a 48 × 32 source ends at (31, 0), the top-right of the 32 × 48 result.
Bitmap Rotated90(const Bitmap& source) {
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
TEST_F(JpegTransformTest, IsLossless) {
    // 48 × 32 is a whole number of 16-pixel blocks, so nothing is trimmed and the repeated
    // transforms can return exactly the original pixels.
    const Bytes original = EncodeJpeg(context, Gradient(48, 32), 80);
    const Bitmap decoded = DecodeJpeg(context, original, {}).bitmap;
    const std::pair<JpegTransform, int> cases[] = {{JpegTransform::Rotate90, 4},
                                                   {JpegTransform::Rotate270, 4},
                                                   {JpegTransform::FlipHorizontal, 2},
                                                   {JpegTransform::FlipVertical, 2}};
    for (const auto& [transform, times] : cases) {
        Bytes jpeg = original;
        for (int i = 0; i < times; ++i)
            jpeg = TransformJpeg(context, jpeg, transform);
        // The transform's number is streamed so that a failure names its case.
        EXPECT_EQ(DecodeJpeg(context, jpeg, {}).bitmap.pixels, decoded.pixels) << static_cast<int>(transform);
    }
}

TEST_F(JpegTransformTest, RotatesThePixelsAndTrimsPartialEdgeBlocks) {
    const Bytes original = EncodeJpeg(context, Gradient(48, 32), 95);
    const Bitmap turned = DecodeJpeg(context, TransformJpeg(context, original, JpegTransform::Rotate90), {}).bitmap;
    // Compares rotating the coefficients with rotating the decoded pixels, allowing a mean byte
    // difference below 1.
    EXPECT_LT(MeanDifference(turned, Rotated90(DecodeJpeg(context, original, {}).bitmap)), 1.0);

    // 4:2:0 blocks are 16 pixels; the partial ones along the moving edges are dropped.
    const Bytes odd = EncodeJpeg(context, Gradient(35, 21), 95);
    // Rotating 35 × 21 turns the old height into the new width, trimmed from 21 to 16, and keeps
    // 35 as the height. A horizontal flip trims the width from 35 to 32 and keeps 21.
    EXPECT_EQ(DecodeJpeg(context, TransformJpeg(context, odd, JpegTransform::Rotate90), {}).original, (Size{16, 35}));
    EXPECT_EQ(DecodeJpeg(context, TransformJpeg(context, odd, JpegTransform::FlipHorizontal), {}).original,
              (Size{32, 21}));
}

TEST_F(JpegTransformTest, RewritesTheFileKeepingExifCommentAndPermissions) {
    const fs::path path = CameraJpeg(context, folder / "IMG_1.jpg", Gradient(64, 48));
    // Limited to owner read-write plus group read, so the check below shows that the rewrite keeps
    // exactly these bits.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(TransformJpegFile(context, path, JpegTransform::Rotate270), "");
    // 64 × 48 turned a quarter becomes 48 × 64. Nothing is trimmed, since both sides are multiples
    // of 16.
    EXPECT_EQ(LoadPicture(context, path).original, (Size{48, 64}));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ExifFields fields = ReadExifFields(path);
    EXPECT_EQ(fields.make, "Kelmo Test Camera");
    EXPECT_EQ(fields.jpegComment, "kept comment");
    // The value 6 set by CameraJpeg is still reported, so the transform does not reset the tag.
    EXPECT_THAT(ReadExifText(path, true), HasSubstr("Orientation = right, top")) << "orientation left alone";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
}

TEST_F(JpegTransformTest, LeavesTheOriginalUntouchedWhenItFails) {
    const fs::path notJpeg = folder / "drawing.jpg";
    WriteFile(notJpeg, std::string("\x89PNG\r\n\x1a\n not really a jpeg"));
    const Bytes before = ReadFile(notJpeg);
    EXPECT_THAT(TransformJpegFile(context, notJpeg, JpegTransform::Rotate90), HasSubstr("cannot transform"));
    EXPECT_EQ(ReadFile(notJpeg), before);
    EXPECT_THAT(TransformJpegFile(context, folder / "missing.jpg", JpegTransform::FlipVertical), HasSubstr("cannot open"));
    // Only drawing.jpg remains: the failed rewrite leaves no temporary file, and the missing path
    // is not created.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace kelmo::imaging
