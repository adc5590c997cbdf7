/*
 * Tests each thumbnail effect by applying it through its index in the project's label list, the
 * way a stored choice selects it. EffectIndex turns a label into that index and Applied works on a
 * copy, so each case compares a fresh result with its expected pixels. The per-pixel formulas are
 * checked on single pixels, and the blurs, mosaic and anti-alias on small pictures holding one
 * bright dot.
 */
#include "core/StyleRegistry.h"
#include "imaging/ThumbnailEffects.h"

#include "ImagingTestSupport.h"

#include <gmock/gmock.h>

using namespace kelmo;
using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

// The effect by its label in the project's effect list.
int EffectIndex(std::string_view name)
{
    // The position in the label list is the effect's number; a label missing from the list throws.
    for (std::size_t i = 0; i < kChoiceLabels<Effect>.size(); ++i)
        if (kChoiceLabels<Effect>[i] == name)
            return static_cast<int>(i);
    throw std::invalid_argument(std::string(name));
}

// The picture is taken by value, so the caller's bitmap stays unchanged for comparison.
Bitmap Applied(Bitmap picture, std::string_view effect, int amount)
{
    ApplyThumbnailEffect(picture, EffectIndex(effect), amount);
    return picture;
}

Bitmap Pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Filled(1, 1, r, g, b);
}

TEST(ThumbnailEffects, KeepTheStoredChoiceOrder)
{
    // The effect table and the label list must be equally long, because an index found by label
    // selects the table entry.
    EXPECT_EQ(kThumbnailEffects.size(), kChoiceLabels<Effect>.size());
    std::vector<std::string_view> names;
    for (const char *label : kChoiceLabels<Effect>)
        names.push_back(label);
    EXPECT_THAT(names,
                ::testing::ElementsAre("none", "Grey", "Grey Brighter *", "Grey Darker *", "Invert", "Mosaic *", "Posterize *",
                                       "Split Blur *", "Gaussian Blur *", "Saturation *", "Anti Alias *", "Brighter *",
                                       "Darker *"));
}

TEST(ThumbnailEffects, MapEachPixelByTheirFormulas)
{
    struct Case {
        std::string_view effect;
        int amount;
        Bitmap input;
        Bitmap expected;
    };
    // Posterize rounds to the nearest step: with steps of 11, 16 becomes 11, 17 becomes 22 and 250
    // becomes 253; with steps of 256, 127 drops to 0 and 128 rises to 255.
    const Case cases[] = {
        {"none", 5, Pixel(1, 2, 3), Pixel(1, 2, 3)},
        {"Invert", 1, Pixel(0, 55, 255), Pixel(255, 200, 0)},
        {"Brighter *", 25, Pixel(55, 0, 255), Pixel(211, 200, 255)}, // 55 + 200 × 200 div 255
        {"Darker *", 25, Pixel(255, 100, 0), Pixel(55, 22, 0)}, // c − 200 × c div 255
        {"Grey", 1, Pixel(255, 0, 0), Pixel(76, 76, 76)},
        {"Grey Brighter *", 1, Pixel(255, 0, 0), Pixel(81, 81, 81)}, // 76 + 8 × 179 div 255
        {"Grey Darker *", 1, Pixel(255, 0, 0), Pixel(74, 74, 74)}, // 76 − 8 × 76 div 255
        {"Saturation *", 25, Pixel(200, 100, 0), Pixel(100, 100, 100)},
        {"Saturation *", 1, Pixel(200, 100, 0), Pixel(196, 100, 4)}, // level 245: 100 ± 245 × 100 div 255
        {"Posterize *", 1, Pixel(16, 17, 250), Pixel(11, 22, 253)}, // steps of 11
        {"Posterize *", 25, Pixel(127, 128, 0), Pixel(0, 255, 0)}, // steps of 256
        {"Brighter *", 99, Pixel(55, 0, 255), Pixel(211, 200, 255)}, // amounts are clamped to 25
    };
    for (const Case &c : cases)
        EXPECT_EQ(Applied(c.input, c.effect, c.amount).pixels, c.expected.pixels) << c.effect << " " << c.amount;
}

TEST(ThumbnailEffects, MosaicFillsBlocksWithTheirTopLeftPixel)
{
    const Bitmap source = Gradient(5, 5);
    // Amount 2 makes 2 × 2 blocks, so on a 5 × 5 picture the last row and column form blocks one
    // pixel wide.
    const Bitmap mosaic = Applied(source, "Mosaic *", 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_TRUE(std::equal(mosaic.at(x, y), mosaic.at(x, y) + 3, source.at(x - x % 2, y - y % 2))) << x << "," << y;
}

TEST(ThumbnailEffects, SplitBlurAveragesTheFourDiagonalPixels)
{
    Bitmap dot = Filled(9, 9, 0, 0, 0);
    dot.at(4, 4)[0] = 200;
    // At distance 2, pixel (2, 2) takes a quarter of the 200 at (4, 4), its diagonal two steps
    // away, giving 50; the dot itself and (3, 3) see only black diagonals.
    const Bitmap blurred = Applied(dot, "Split Blur *", 2);
    EXPECT_EQ(blurred.at(2, 2)[0], 50);
    EXPECT_EQ(blurred.at(6, 6)[0], 50);
    EXPECT_EQ(blurred.at(4, 4)[0], 0);
    EXPECT_EQ(blurred.at(3, 3)[0], 0);
    // Gaussian blur with amount 1 is the distance-3 split blur run twice.
    EXPECT_EQ(Applied(dot, "Gaussian Blur *", 1).pixels, Applied(Applied(dot, "Split Blur *", 3), "Split Blur *", 3).pixels);
}

TEST(ThumbnailEffects, AntiAliasSmoothsOncePerAmount)
{
    Bitmap dot = Filled(5, 5, 0, 0, 0);
    dot.at(2, 2)[1] = 250;
    // One pass averages each pixel with its four side neighbours: 250 / 5 = 50 at the dot and
    // beside it, while the diagonal (1, 1) stays 0 until a second pass spreads the value.
    const Bitmap once = Applied(dot, "Anti Alias *", 1);
    EXPECT_EQ(once.at(2, 2)[1], 50);
    EXPECT_EQ(once.at(1, 2)[1], 50);
    EXPECT_EQ(once.at(1, 1)[1], 0);
    EXPECT_GT(Applied(dot, "Anti Alias *", 2).at(1, 1)[1], 0);
    const Bitmap flat = Filled(4, 3, 9, 99, 199);
    // Averaging equal values changes nothing, even after 25 passes.
    EXPECT_EQ(Applied(flat, "Anti Alias *", 25).pixels, flat.pixels);
}

TEST(ThumbnailEffects, UnknownEffectOrEmptyPictureChangesNothing)
{
    Bitmap picture = Gradient(3, 3);
    const Bitmap before = picture;
    // 13 is one past the last of the 13 labels, and −1 is below the first.
    ApplyThumbnailEffect(picture, 13, 5);
    ApplyThumbnailEffect(picture, -1, 5);
    EXPECT_EQ(picture.pixels, before.pixels);
    Bitmap empty;
    ApplyThumbnailEffect(empty, EffectIndex("Gaussian Blur *"), 25);
    EXPECT_TRUE(empty.empty());
}

}
