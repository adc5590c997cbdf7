/*
 * Checks that the EXIF orientation tag decides how pictures are shown and transformed. Most tests
 * save a 320 x 160 picture marked with a red top-left block and a green top-right block, stamp a
 * tag with Exiv2, and then find where the blocks ended up by sampling near each corner with a
 * colour tolerance. kOrientations gives, for each tag from 1 to 9, whether the upright picture is
 * a portrait and where each block then shows; the thumbnail test reads it directly, and the
 * transform test feeds it through each command's corner map. Other tests cover upright output
 * switched off, unreadable tags and the generated sample photos.
 */
#include "imaging/ExifText.h"
#include "imaging/JpegTransform.h"
#include "imaging/Orientation.h"
#include "imaging/PictureJobs.h"

#include "ImagingTestSupport.h"
#include "SamplePhotos.h"

#include <exiv2/exiv2.hpp>

#include <cstdlib>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

namespace fs = std::filesystem;

// The values are used as indices into Command::moves, so their order must match those arrays.
enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// A wide picture, grey but for a red block in its top-left corner and a green one in its
// top-right, so each of the eight orientations puts the two blocks somewhere else.
Bitmap Marked(int width, int height)
{
    Bitmap bitmap = Filled(width, height, 128, 128, 128);
    // Each block is a quarter of the height: 40 x 40 in a 320 x 160 picture, which still leaves 5
    // x 5 pixels once a 40-pixel thumbnail shrinks it eightfold.
    const int block = height / 4;
    for (int y = 0; y < block; ++y)
        for (int x = 0; x < block; ++x) {
            std::uint8_t *red = bitmap.at(x, y);
            red[0] = 255, red[1] = 0, red[2] = 0;
            std::uint8_t *green = bitmap.at(width - 1 - x, y);
            green[0] = 0, green[1] = 255, green[2] = 0;
        }
    return bitmap;
}

bool Near(const std::uint8_t *pixel, int r, int g, int b)
{
    // A tolerance of under 60 per channel absorbs JPEG loss and scaling blur while still telling
    // red, green and the grey of 128 apart.
    return std::abs(pixel[0] - r) < 60 && std::abs(pixel[1] - g) < 60 && std::abs(pixel[2] - b) < 60;
}

const std::uint8_t *PixelIn(const Bitmap &bitmap, Corner corner)
{
    // Two pixels in from the edges, so that the sample falls inside a block shrunk to 5 pixels and
    // not on its blurred border.
    const int inset = 2;
    const int x = corner == TopLeft || corner == BottomLeft ? inset : bitmap.width - 1 - inset;
    const int y = corner == TopLeft || corner == TopRight ? inset : bitmap.height - 1 - inset;
    return bitmap.at(x, y);
}

void SetOrientation(const fs::path &path, long orientation)
{
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    // Stored as a 16-bit value, the type of the EXIF orientation tag; 9 is written like any other
    // value.
    image->exifData()["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    image->writeMetadata();
}

class OrientationTest : public ::testing::Test {
protected:
    // Stamps the tag after saving, so every test starts from the same stored pixels, whatever tag
    // it asks for.
    fs::path original(const std::string &name, long orientation)
    {
        const fs::path path = folder / name;
        SavePicture(context, Marked(320, 160), path, {95, {}});
        SetOrientation(path, orientation);
        return path;
    }
    Bitmap load(const fs::path &path) { return LoadPicture(context, path).bitmap; }

    TempFolder folder;
    ImagingContext context;
};

// Where the stored top-left (red) and top-right (green) corners show once the picture stands
// as its tag says; 9 is no orientation and leaves the picture as stored.
struct OrientationCase {
    long orientation;
    // True for tags 5 to 8, whose quarter turn swaps width and height.
    bool portrait;
    // The corners where the stored top-left (red) and top-right (green) blocks show once the
    // picture stands upright.
    Corner red, green;
};
constexpr OrientationCase kOrientations[] = {
    {1, false, TopLeft, TopRight},       {2, false, TopRight, TopLeft},  {3, false, BottomRight, BottomLeft},
    {4, false, BottomLeft, BottomRight}, {5, true, TopLeft, BottomLeft}, {6, true, TopRight, BottomRight},
    {7, true, BottomRight, TopRight},    {8, true, BottomLeft, TopLeft}, {9, false, TopLeft, TopRight},
};

TEST_F(OrientationTest, ThumbnailAndWebImageStandAsTheTagSays)
{
    for (const OrientationCase &c : kOrientations) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const fs::path path = original("o" + std::to_string(c.orientation) + ".jpg", c.orientation);
        // Tag 9 reads back as 1, because a value outside 1 to 8 counts as upright.
        EXPECT_EQ(ReadOrientation(readBytes(path)), c.orientation == 9 ? 1 : c.orientation);
        // Small outputs, so the decoder reduces the picture before it is turned.
        AlbumPictureJob job;
        job.thumbnail = folder / "thumb.jpg";
        job.webImage = folder / "web.jpg";
        job.thumbnailSettings.maxSize = 40;
        job.thumbnailSettings.upright = true;
        job.webImageSettings.maxSize = 80;
        job.webImageSettings.upright = true;
        const AlbumPictureOutcome made = MakeAlbumPictureFiles(context, path, job);
        ASSERT_TRUE(made.thumbnail.ok()) << made.thumbnail.failure;
        ASSERT_TRUE(made.webImage.ok()) << made.webImage.failure;
        const Size original = c.portrait ? Size{160, 320} : Size{320, 160};
        // The original size is reported upright, so it swaps for portraits too.
        EXPECT_EQ(made.thumbnail.original, original);
        // Each output is bounded by its maximum side: 320 x 160 becomes 40 x 20 and 80 x 40, with
        // the sides swapped for portraits.
        EXPECT_EQ(made.thumbnail.written, (c.portrait ? Size{20, 40} : Size{40, 20}));
        EXPECT_EQ(made.webImage.written, (c.portrait ? Size{40, 80} : Size{80, 40}));
        for (const fs::path &output : {job.thumbnail, job.webImage}) {
            const Bitmap written = load(output);
            EXPECT_TRUE(Near(PixelIn(written, c.red), 255, 0, 0)) << output.filename();
            EXPECT_TRUE(Near(PixelIn(written, c.green), 0, 255, 0)) << output.filename();
        }

        // The separate commands agree.
        ThumbnailSettings thumbnail = job.thumbnailSettings;
        // The single-output commands with the same settings must give the same size and the same
        // block placement.
        const PictureOutcome alone = MakeThumbnailFile(context, path, folder / "alone.jpg", thumbnail);
        ASSERT_TRUE(alone.ok()) << alone.failure;
        EXPECT_EQ(alone.written, made.thumbnail.written);
        EXPECT_TRUE(Near(PixelIn(load(folder / "alone.jpg"), c.red), 255, 0, 0));
        const PictureOutcome web = MakeWebImageFile(context, path, folder / "web2.jpg", job.webImageSettings);
        ASSERT_TRUE(web.ok()) << web.failure;
        EXPECT_EQ(web.written, made.webImage.written);
        EXPECT_TRUE(Near(PixelIn(load(folder / "web2.jpg"), c.green), 0, 255, 0));
    }
}

// A transform acts on the picture as the tag shows it: the tag's turn and the command's become
// one, the pixels are stored that way and the tag becomes 1, so the picture then shows turned by
// the command alone.
TEST_F(OrientationTest, ATransformTurnsThePictureAsShown)
{
    struct Command {
        JpegTransform transform;
        Corner moves[4]; // where each corner of the shown picture goes, by Corner
        bool quarter;
    };
    const Command commands[] = {
        {JpegTransform::Rotate90, {TopRight, BottomRight, TopLeft, BottomLeft}, true},
        {JpegTransform::Rotate270, {BottomLeft, TopLeft, BottomRight, TopRight}, true},
        {JpegTransform::FlipHorizontal, {TopRight, TopLeft, BottomRight, BottomLeft}, false},
        {JpegTransform::FlipVertical, {BottomLeft, BottomRight, TopLeft, TopRight}, false},
    };
    // Every pairing of the nine tags with the four commands, each starting from a freshly saved
    // file.
    for (const OrientationCase &c : kOrientations)
        for (const Command &command : commands) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + ", command " +
                         std::to_string(static_cast<int>(command.transform)));
            const fs::path path = original("t.jpg", c.orientation);
            // An empty string means success; both sides are multiples of 16, so no pairing is
            // refused for a part-block.
            ASSERT_EQ(TransformJpegFile(context, path, command.transform), "");
            EXPECT_EQ(ReadOrientation(readBytes(path)), 1);
            const Bitmap stored = load(path);
            // The stored picture is a portrait when exactly one of the tag and the command turns a
            // quarter: tag 6 with Rotate90 makes two quarter turns and stays 320 x 160, while tag
            // 1 with Rotate90 gives 160 x 320.
            EXPECT_EQ(stored.size(), (c.portrait != command.quarter ? Size{160, 320} : Size{320, 160}));
            // c.red is where the block showed before the command, and moves maps that shown corner
            // to where the command puts it, which is now also the stored corner because the tag is
            // 1.
            EXPECT_TRUE(Near(PixelIn(stored, command.moves[c.red]), 255, 0, 0));
            EXPECT_TRUE(Near(PixelIn(stored, command.moves[c.green]), 0, 255, 0));
        }
}

TEST_F(OrientationTest, SwitchedOffThePictureStaysAsStored)
{
    const fs::path path = original("turned.jpg", 6);
    const auto bytesBefore = readBytes(path);
    // Only the maximum size is given, so upright keeps its default, which the expectations show is
    // off: the tag 6 picture keeps its stored 320 x 160 layout with red still at the top left.
    const PictureOutcome made = MakeThumbnailFile(context, path, folder / "thumb.jpg", ThumbnailSettings{40});
    ASSERT_TRUE(made.ok()) << made.failure;
    EXPECT_EQ(made.original, (Size{320, 160}));
    EXPECT_EQ(made.written, (Size{40, 20}));
    EXPECT_TRUE(Near(PixelIn(load(folder / "thumb.jpg"), TopLeft), 255, 0, 0));
    EXPECT_EQ(readBytes(path), bytesBefore) << "the original is never touched";
}

TEST_F(OrientationTest, UnreadableTagsCountAsUpright)
{
    // Empty bytes hold no tag and read as 1.
    EXPECT_EQ(ReadOrientation(Bytes{}), 1);
    const std::string broken("\xFF\xD8\xFF\xE1\x00\x10"
                             "Exif\0\0MM\0*\0\0\0\x08",
                             20);
    // A cut-short EXIF block reads as 1 instead of throwing.
    EXPECT_EQ(ReadOrientation(ByteView(reinterpret_cast<const std::uint8_t *>(broken.data()), broken.size())), 1);
    // A JPEG without EXIF data loads as stored.
    SavePicture(context, Marked(64, 32), folder / "plain.jpg", {90, {}});
    // With no EXIF data the picture is not turned, so the size stays 64 x 32.
    const DecodedPicture plain = LoadUprightPicture(context, folder / "plain.jpg", true);
    EXPECT_EQ(plain.original, (Size{64, 32}));
}

TEST(OrientationPhotos, SamplePhotosStandUpright)
{
    const TempFolder folder;
    const std::vector<fs::path> samples = MakeSamplePhotos(folder.path());
    const fs::path &photos = folder.path();
    ImagingContext context;
    // Each stored wide; the tag 6 one is a portrait once upright, the tag 3 one stays wide.
    const DecodedPicture portrait = LoadUprightPicture(context, photos / "orientation_portrait_6.jpg", true);
    const DecodedPicture stored = LoadPicture(context, photos / "orientation_portrait_6.jpg");
    // Tag 6 swaps the width and height of the stored size; tag 3 turns half way and keeps them.
    EXPECT_EQ(portrait.original, (Size{stored.original.height, stored.original.width}));
    const DecodedPicture landscape = LoadUprightPicture(context, photos / "orientation_landscape_3.jpg", true);
    EXPECT_EQ(landscape.original, LoadPicture(context, photos / "orientation_landscape_3.jpg").original);
    // Broken EXIF data never stops a picture from loading.
    for (const fs::path &photo : samples) {
        // corrupted.jpg is skipped, so only the other samples must load without throwing.
        if (photo.filename() == "corrupted.jpg")
            continue;
        // The callback returns 40 x 40 for whatever size it receives.
        EXPECT_NO_THROW(LoadUprightPicture(context, photo, true, [](Size) { return Size{40, 40}; })) << photo.filename();
    }
}

}
