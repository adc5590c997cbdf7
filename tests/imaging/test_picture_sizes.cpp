/*
 * Table tests for the size rules (ThumbnailSize, WebImageSize and DoubleSizeOf) and for the JPEG
 * 2000 rate text and output file names. Each case gives an original size and settings with the
 * expected result, and every failure message names the case that failed.
 */
#include "imaging/PictureSizes.h"

#include <gtest/gtest.h>

using namespace kelmo::imaging;

namespace {

TEST(ThumbnailSize, FollowsTheRatioRuleWithHalvesToEven)
{
    struct Case {
        Size original;
        int maxSize;
        SizeRatio ratio;
        Size expected;
    };
    // HeightIsMaxSize on 4000 x 3000 gives 4000 * 110 / 3000 = 146.7, so 147; SquareOfMaxSize
    // gives 110 x 110 whatever the shape.
    const Case cases[] = {
        {{4000, 3000}, 110, SizeRatio::WidthIsMaxSize, {110, 82}}, // 82.5 rounds to the even 82
        {{4000, 3000}, 110, SizeRatio::HeightIsMaxSize, {147, 110}},
        {{4000, 3000}, 110, SizeRatio::LongerSideIsMaxSize, {110, 82}},
        {{4000, 3000}, 110, SizeRatio::SquareOfMaxSize, {110, 110}},
        {{500, 500}, 110, SizeRatio::LongerSideIsMaxSize, {110, 110}},
        {{3000, 4000}, 110, SizeRatio::LongerSideIsMaxSize, {82, 110}},
        {{60, 40}, 110, SizeRatio::LongerSideIsMaxSize, {110, 73}}, // small pictures are enlarged
        {{4, 3}, 10, SizeRatio::WidthIsMaxSize, {10, 8}}, // 7.5 rounds to the even 8
        {{4, 1}, 10, SizeRatio::WidthIsMaxSize, {10, 2}}, // 2.5 rounds to the even 2
        {{1, 20000}, 110, SizeRatio::LongerSideIsMaxSize, {1, 110}}, // 0.0055 keeps one pixel
        {{3000, 1}, 110, SizeRatio::WidthIsMaxSize, {110, 1}},
    };
    for (const Case &c : cases) {
        const Size size = ThumbnailSize(c.original, c.maxSize, c.ratio);
        EXPECT_EQ(size, c.expected) << c.original.width << "x" << c.original.height << " ratio " << static_cast<int>(c.ratio)
                                    << " gave " << size.width << "x" << size.height;
    }
}

TEST(WebImageSize, ResizesOnlyGreaterPicturesWhenAsked)
{
    struct Case {
        Size original;
        SizeRatio ratio;
        bool onlyGreater;
        Size expected;
    };
    // In the last case 2000 * 800 / 801 = 1997.5, which rounds to the even 1998.
    const Case cases[] = {
        {{3000, 2000}, SizeRatio::LongerSideIsMaxSize, true, {800, 533}},
        {{1000, 600}, SizeRatio::WidthIsMaxSize, true, {1000, 600}},
        {{1000, 600}, SizeRatio::WidthIsMaxSize, false, {800, 480}},
        {{640, 480}, SizeRatio::LongerSideIsMaxSize, false, {800, 600}},
        {{640, 480}, SizeRatio::LongerSideIsMaxSize, true, {640, 480}},
        {{2000, 801}, SizeRatio::HeightIsMaxSize, true, {1998, 800}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebImageSize(c.original, 800, c.ratio, c.onlyGreater), c.expected)
            << c.original.width << "x" << c.original.height;
}

TEST(DoubleSizeOf, TwiceTheSingleSizeNeverLargerThanTheOriginal)
{
    struct Case {
        Size original;
        Size single;
        std::optional<Size> expected;
    };
    // The double is twice the single size, capped by the original: 800 x 500 doubles to 1600 x
    // 1000, and for 1000 x 625 that is cut to 1000 x 625; a square single stays square, so 150 x
    // 130 gives 130 x 130.
    const Case cases[] = {
        {{2560, 1600}, {800, 500}, Size{1600, 1000}},
        {{1000, 625}, {800, 500}, Size{1000, 625}},
        {{1200, 500}, {800, 333}, Size{1200, 500}},
        {{3000, 2000}, {110, 110}, Size{220, 220}},
        {{150, 130}, {110, 110}, Size{130, 130}},
        // No larger than the single size (kept at its own size, or enlarged): no double.
        {{800, 500}, {800, 500}, std::nullopt},
        {{640, 480}, {800, 600}, std::nullopt},
        {{150, 100}, {110, 110}, std::nullopt},
        {{0, 0}, {0, 0}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DoubleSizeOf(c.original, c.single), c.expected) << c.original.width << "x" << c.original.height;
}

TEST(Jpeg2000RateText, FollowsTheJpegQuality)
{
    // The quality becomes a rate of quality / 100 with two decimals (5 gives 0.05), except that
    // 100 gives a plain 1.
    const std::pair<int, const char *> cases[] = {{1, "rate=0.01"},  {5, "rate=0.05"},  {9, "rate=0.09"}, {10, "rate=0.10"},
                                                  {65, "rate=0.65"}, {99, "rate=0.99"}, {100, "rate=1"}};
    for (const auto &[quality, text] : cases)
        EXPECT_EQ(Jpeg2000RateText(quality), text);
}

TEST(OutputFileNames, ReplaceTheExtensionAndTrimThePrefix)
{
    // The folder is dropped, spaces around the prefix are trimmed, and only the text after the
    // last dot is replaced with jpg or jp2; a name without an extension gets one added.
    EXPECT_EQ(ThumbnailFileName("/photos/IMG_1.PNG", "  th_ ", false), "th_IMG_1.jpg");
    EXPECT_EQ(ThumbnailFileName("IMG_1.PNG", "th_", true), "th_IMG_1.jp2");
    EXPECT_EQ(ThumbnailFileName("a.b.jpeg", "", false), "a.b.jpg");
    EXPECT_EQ(WebImageFileName("/photos/IMG_1.PNG", true), "IMG_1.jp2");
    EXPECT_EQ(WebImageFileName("/photos/holiday", false), "holiday.jpg");
}

}
