/*
 * Tests the jobs that turn one picture file into a thumbnail or web image file, the buffer reuse
 * in ImagingContext, and how WorkerPool orders and reports its work. The fixture writes source
 * pictures into a temporary folder, JPEGs through SavePicture and flat grey PNGs through libpng's
 * simplified writer, and reads results back with LoadPicture. Each job returns a PictureOutcome,
 * and the tests compare its ok(), failure, original, written and fileSize with what is really on
 * disk. A pool run takes a picture count, a job given a per-thread context and an index, and a
 * delivery given the index and that job's outcome.
 */
#include "imaging/PictureJobs.h"
#include "imaging/ThumbnailEffects.h"
#include "imaging/WorkerPool.h"

#include "ImagingTestSupport.h"

#include <gmock/gmock.h>
#include <png.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::HasSubstr;

class PictureJobsTest : public ::testing::Test {
protected:
    std::filesystem::path jpeg(const std::string &name, const Bitmap &picture)
    {
        const auto path = folder / name;
        // Goes through the library's own encoder, so the source JPEG is made the same way every
        // time.
        SavePicture(context, picture, path, {92, {}});
        return path;
    }
    // Every byte is 128, so the PNG is one flat grey; the pixel count is multiplied in std::size_t
    // after the cast, and EXPECT_TRUE is used because gtest's ASSERT macros cannot sit in a
    // function that returns a value.
    std::filesystem::path png(const std::string &name, int width, int height)
    {
        const auto path = folder / name;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGB;
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3, 128);
        // A row stride of 0 lets libpng derive the stride from the width and the RGB format.
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
        return path;
    }
    Bitmap load(const std::filesystem::path &path) { return LoadPicture(context, path).bitmap; }

    TempFolder folder;
    ImagingContext context;
};

TEST_F(PictureJobsTest, ThumbnailHasTheRuleSizeInJpegOrJpeg2000)
{
    const auto original = jpeg("IMG_1.jpg", Gradient(400, 300));
    ThumbnailSettings settings;
    const PictureOutcome asJpeg = MakeThumbnailFile(context, original, folder / "th_IMG_1.jpg", settings);
    ASSERT_TRUE(asJpeg.ok()) << asJpeg.failure;
    EXPECT_EQ(asJpeg.original, (Size{400, 300}));
    // Default settings fit the longer side to 110: 300 * 110 / 400 = 82.5, which rounds to the
    // even 82.
    EXPECT_EQ(asJpeg.written, (Size{110, 82}));
    EXPECT_EQ(asJpeg.fileSize, std::filesystem::file_size(folder / "th_IMG_1.jpg"));
    EXPECT_EQ(load(folder / "th_IMG_1.jpg").size(), (Size{110, 82}));

    // Only the option text and the .jp2 name change; the size must come back the same from the
    // JPEG 2000 file.
    settings.output.jpeg2000Options = "rate=0.65";
    const PictureOutcome asJp2 = MakeThumbnailFile(context, original, folder / "th_IMG_1.jp2", settings);
    ASSERT_TRUE(asJp2.ok()) << asJp2.failure;
    EXPECT_EQ(load(folder / "th_IMG_1.jp2").size(), (Size{110, 82}));
}

TEST_F(PictureJobsTest, ThumbnailCarriesTheEffect)
{
    const auto original = jpeg("IMG_1.jpg", Gradient(200, 100));
    ThumbnailSettings settings;
    ASSERT_TRUE(MakeThumbnailFile(context, original, folder / "plain.jpg", settings).ok());
    settings.effect = 4; // Invert
    ASSERT_TRUE(MakeThumbnailFile(context, original, folder / "inverted.jpg", settings).ok());
    Bitmap inverted = load(folder / "inverted.jpg");
    // Inverting the inverted thumbnail again should give back the plain one; the bound of 3.0
    // leaves room for JPEG loss.
    ApplyThumbnailEffect(inverted, 4, 1);
    EXPECT_LT(MeanDifference(inverted, load(folder / "plain.jpg")), 3.0);
}

// Decoding at 1/8 scale first must not visibly change a thumbnail.
TEST_F(PictureJobsTest, ReducedDecodingGivesNearlyTheFullDecodeThumbnail)
{
    const auto original = jpeg("big.jpg", Gradient(1600, 1200));
    // This context decodes at full size only, so the two thumbnails differ only by the decoding
    // path.
    ImagingContext fullOnly(ImagingContext::Options{.reducedDecoding = false});
    ThumbnailSettings settings;
    ASSERT_TRUE(MakeThumbnailFile(context, original, folder / "reduced.jpg", settings).ok());
    ASSERT_TRUE(MakeThumbnailFile(fullOnly, original, folder / "full.jpg", settings).ok());
    const Bitmap reduced = load(folder / "reduced.jpg"), full = load(folder / "full.jpg");
    ASSERT_EQ(reduced.size(), (Size{110, 82}));
    EXPECT_LT(MeanDifference(reduced, full), 2.0);
}

TEST_F(PictureJobsTest, WebImageKeptAtItsSizeIsStillReEncoded)
{
    const auto original = jpeg("small.jpg", Gradient(300, 200));
    WebImageSettings settings;
    settings.filter = 0; // Box leaves pixels as they are at scale 1
    // A quality of 10 makes the re-encoded file smaller than the quality-92 source, which proves
    // it was re-encoded although 300 x 200 was kept.
    settings.output.jpegQuality = 10;
    const PictureOutcome kept = MakeWebImageFile(context, original, folder / "web.jpg", settings);
    ASSERT_TRUE(kept.ok()) << kept.failure;
    EXPECT_EQ(kept.written, (Size{300, 200}));
    EXPECT_LT(std::filesystem::file_size(folder / "web.jpg"), std::filesystem::file_size(original));

    settings.onlyGreater = false;
    const PictureOutcome enlarged = MakeWebImageFile(context, original, folder / "web.jpg", settings);
    // With onlyGreater off the picture is enlarged: 200 * 800 / 300 = 533.3 gives 533.
    EXPECT_EQ(enlarged.written, (Size{800, 533}));
    EXPECT_EQ(load(folder / "web.jpg").size(), (Size{800, 533}));
}

// A side that would round to no pixels keeps one.
TEST_F(PictureJobsTest, NeedlePicturesGetThumbnailsAndWebImages)
{
    // The same 1 x 3000 picture as PNG and as JPEG; for the thumbnail the width 1 * 110 / 3000 =
    // 0.037 would round to 0, so it stays 1.
    for (const auto &original : {png("needle.png", 1, 3000), jpeg("needle.jpg", Gradient(1, 3000))}) {
        const PictureOutcome thumbnail = MakeThumbnailFile(context, original, folder / "th.jpg", {});
        ASSERT_TRUE(thumbnail.ok()) << thumbnail.failure;
        EXPECT_EQ(load(folder / "th.jpg").size(), (Size{1, 110}));
        const PictureOutcome web = MakeWebImageFile(context, original, folder / "web.jpg", {});
        ASSERT_TRUE(web.ok()) << web.failure;
        EXPECT_EQ(web.written, (Size{1, 3000}));
    }
}

TEST_F(PictureJobsTest, FailuresCarryAReasonAndWriteNothing)
{
    const auto needle = png("needle.png", 1, 2000);
    const auto good = jpeg("good.jpg", Gradient(40, 30));
    // By width the 1 x 2000 needle becomes 110 x 220000, which is 24.2 million pixels, above this
    // context's 10 million limit.
    ImagingContext smallLimit(ImagingContext::Options{.pixelLimit = 10'000'000});
    ThumbnailSettings byWidth;
    byWidth.ratio = SizeRatio::WidthIsMaxSize;
    struct Case {
        const char *name;
        PictureOutcome outcome;
        const char *reason;
    };
    // Each outcome is made while the array is built, so all four jobs have run before any check.
    const Case cases[] = {
        {"target above the pixel limit", MakeThumbnailFile(smallLimit, needle, folder / "b.jpg", byWidth), "limit"},
        {"missing original", MakeThumbnailFile(context, folder / "gone.jpg", folder / "c.jpg", {}), "cannot open"},
        {"missing output folder", MakeWebImageFile(context, good, folder / "no" / "d.jpg", {}), "cannot write"},
        {"bad rate text",
         MakeThumbnailFile(context, good, folder / "e.jp2", {110, SizeRatio::LongerSideIsMaxSize, 0, 1, {65, "rate=x"}}),
         "option text"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.outcome.ok()) << c.name;
        EXPECT_THAT(c.outcome.failure, HasSubstr(c.reason)) << c.name;
    }
    // d.jpg is left out because its folder does not exist, so it could not be there anyway.
    for (const char *name : {"b.jpg", "c.jpg", "e.jp2"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
}

// A buffer given back comes out again: the smallest spare that is big enough, else the biggest.
TEST(ImagingContext, HandsOutTheBuffersItWasGiven)
{
    ImagingContext context;
    Bytes big = context.takeBuffer(4000), middle = context.takeBuffer(2000), small = context.takeBuffer(100);
    const std::uint8_t *bigMemory = big.data(), *middleMemory = middle.data(), *smallMemory = small.data();
    context.recycle(std::move(big));
    context.recycle(std::move(middle));
    context.recycle(std::move(small));

    // Both the 2000- and the 4000-byte spares can hold 1500 bytes; the smaller one is chosen and
    // resized to 1500.
    const Bytes fitsMiddle = context.takeBuffer(1500);
    EXPECT_EQ(fitsMiddle.data(), middleMemory);
    EXPECT_EQ(fitsMiddle.size(), 1500u);
    // 30 * 40 * 3 = 3600 bytes, and of the spares left (4000 and 100) only the 4000-byte one is
    // big enough.
    const Bitmap fitsBig = context.takeBitmap(30, 40);
    EXPECT_EQ(fitsBig.pixels.data(), bigMemory);
    EXPECT_EQ(fitsBig.pixels.size(), 30u * 40 * 3);
    // The 100-byte spare is the only one left and nothing fits, so it is grown, and the test
    // expects the grown memory to sit at a different address.
    const Bytes tooBig = context.takeBuffer(10000); // grows the only spare left
    EXPECT_EQ(tooBig.size(), 10000u);
    EXPECT_NE(tooBig.data(), smallMemory);
}

TEST(WorkerPool, DeliversInPictureOrderWhateverTheFinishingOrder)
{
    const WorkerPool pool(3);
    std::vector<std::size_t> delivered;
    pool.run(
        30,
        [](ImagingContext &, std::size_t index) {
            // Later jobs sleep less, so they finish out of order: index 0 sleeps 2 ms, index 2
            // sleeps 0 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds((30 - index) % 7));
            PictureOutcome outcome;
            // The index is kept in the outcome so the delivery can check it was handed the outcome
            // of the job with the same index.
            outcome.written.width = static_cast<int>(index);
            return outcome;
        },
        [&](std::size_t index, PictureOutcome &outcome) {
            EXPECT_EQ(outcome.written.width, static_cast<int>(index));
            delivered.push_back(index);
        });
    std::vector<std::size_t> expected(30);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(delivered, expected);
}

TEST(WorkerPool, GivesEachThreadOneContextForAllItsJobs)
{
    const WorkerPool pool(2);
    std::mutex mutex;
    std::set<const ImagingContext *> contexts;
    std::size_t jobs = 0;
    pool.run(
        20,
        [&](ImagingContext &context, std::size_t) {
            // Jobs run on several threads at once, so the shared set and counter are only touched
            // under the lock.
            std::lock_guard lock(mutex);
            contexts.insert(&context);
            ++jobs;
            return PictureOutcome{};
        },
        [](std::size_t, PictureOutcome &) {});
    EXPECT_EQ(jobs, 20u);
    // Two threads can use at most two contexts, however many jobs each thread takes.
    EXPECT_LE(contexts.size(), 2u);
}

TEST(WorkerPool, TurnsAThrowingJobIntoAFailedPicture)
{
    const WorkerPool pool(2);
    std::vector<std::string> failures;
    pool.run(
        4,
        [](ImagingContext &, std::size_t index) -> PictureOutcome {
            if (index == 2)
                throw std::runtime_error("disk gone");
            return {};
        },
        [&](std::size_t, PictureOutcome &outcome) { failures.push_back(outcome.failure); });
    // The thrown text becomes the failure of picture 2 only, and every outcome is still delivered
    // in index order.
    EXPECT_EQ(failures, (std::vector<std::string>{"", "", "disk gone", ""}));
}

TEST(WorkerPool, StopsAndRethrowsWhenTheDeliveryThrows)
{
    const WorkerPool pool(2);
    // Atomic because jobs on both threads increment it.
    std::atomic<int> started{0};
    EXPECT_THROW(pool.run(
                     1000,
                     [&](ImagingContext &, std::size_t) {
                         ++started;
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         return PictureOutcome{};
                     },
                     [](std::size_t index, PictureOutcome &) {
                         if (index == 3)
                             throw std::runtime_error("window closed");
                     }),
                 std::runtime_error);
    // Fewer than 1000 starts shows the pool stopped handing out jobs after the delivery for index
    // 3 threw.
    EXPECT_LT(started.load(), 1000);
}

TEST(WorkerPool, RunsNothingForNoPictures)
{
    int calls = 0;
    WorkerPool().run(
        0,
        [&](ImagingContext &, std::size_t) {
            ++calls;
            return PictureOutcome{};
        },
        [&](std::size_t, PictureOutcome &) { ++calls; });
    EXPECT_EQ(calls, 0);
    // A default-constructed pool still has at least one thread.
    EXPECT_GE(WorkerPool().threadCount(), 1u);
}

}
