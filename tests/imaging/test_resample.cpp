/*
 * Checks the separable resampler against a slow reference that applies the same integer rules
 * pixel by pixel, then pins down the filter list, kernel values and hand-worked rows.
 * ReferenceResample runs ResampleAlongRows over each row, transposes the 8-bit result, runs the
 * same routine again for the columns and transposes back, so both passes share one implementation.
 * Filter finds a filter by name, and further tests cover uniform colours, tiny and empty sizes,
 * and weights that all round to zero.
 */
#include "imaging/Resample.h"

#include "ImagingTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Linear search by name; an unknown name throws, so a misspelt case fails the test instead of
// silently testing another filter.
const ResampleFilter &Filter(std::string_view name)
{
    for (const ResampleFilter &filter : kResampleFilters)
        if (filter.name == name)
            return filter;
    throw std::invalid_argument(std::string(name));
}

// Swaps the axes, moving the three bytes of pixel (x, y) to (y, x), so a column can be processed
// as a row.
Bitmap Transposed(const Bitmap &bitmap)
{
    Bitmap out(bitmap.height, bitmap.width);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            std::copy_n(bitmap.at(x, y), 3, out.at(y, x));
    return out;
}

// The rules evaluated pixel by pixel with nothing shared or reordered: weights from the kernel,
// mirrored and clamped source indexes, a sum divided with truncation, held within 0..255, rows
// first through an 8-bit intermediate. The fast resampler must agree with it exactly.
Bytes ResampleAlongRows(const Bitmap &source, int targetWidth, const ResampleFilter &filter)
{
    const int size = source.width;
    // The end pixels map onto each other: 4 → 2 gives (2 − 1)/(4 − 1) = 1/3. When either side is a
    // single pixel the plain ratio is used, which also avoids dividing by zero for size 1.
    const float scale =
        (size == 1 || targetWidth == 1) ? float(targetWidth) / float(size) : float(targetWidth - 1) / float(size - 1);
    const bool reducing = scale < 1.0f;
    // When reducing, the kernel is stretched by 1/scale so that enough source pixels are covered:
    // at scale 1/3 the reach is three times the filter's support.
    const float reach = reducing ? filter.support / scale : filter.support;
    Bytes out(std::size_t(targetWidth) * source.height * 3);
    for (int t = 0; t < targetWidth; ++t) {
        // Target pixel t sits at source position t / scale, so at scale 1/3 target 1 is centred on
        // source pixel 3.
        const float centre = float(t) / scale;
        std::vector<std::pair<int, int>> taps;
        int sum = 0;
        for (long long j = (long long)std::floor(double(centre) - reach); j <= (long long)std::ceil(double(centre) + reach);
             ++j) {
            // When reducing, distances are shrunk back by the scale, so the kernel sees them in
            // target units.
            double distance = double(centre) - double(j);
            if (reducing)
                distance *= scale;
            // Weights are fixed point with 256 as one; when reducing they are also multiplied by
            // the scale, offsetting the wider reach. nearbyint rounds ties to even under the
            // default rounding mode.
            const int weight =
                int(std::nearbyint(double(filter.kernel(float(distance))) * (reducing ? double(scale) * 256.0 : 256.0)));
            // Indexes past an edge reflect: for size 4, j = −1 reads 1, j = 4 reads 3 and j = 5
            // reads 2. The clamp catches reaches longer than the picture, where one reflection
            // still lands outside.
            const long long mirrored = j < 0 ? -j : (j >= size ? 2LL * size - j - 1 : j);
            taps.emplace_back(int(std::clamp<long long>(mirrored, 0, size - 1)), weight);
            sum += weight;
        }
        for (int y = 0; y < source.height; ++y)
            for (int c = 0; c < 3; ++c) {
                long long value = 0;
                for (const auto &[index, weight] : taps)
                    value += (long long)weight * source.at(index, y)[c];
                // Division truncates toward zero. A zero weight sum skips the division; when every
                // weight rounded to 0 the value is 0 too, so the pixel turns black.
                const long long quotient = sum == 0 ? (long long)(std::uint32_t(value) >> 8) : value / sum;
                // Sums below 0 or above 255, from negative lobes or overshoot, are clamped rather
                // than wrapped by the 8-bit cast.
                out[(std::size_t(y) * targetWidth + t) * 3 + c] = std::uint8_t(std::clamp<long long>(quotient, 0, 255));
            }
    }
    return out;
}

Bitmap ReferenceResample(const Bitmap &source, int width, int height, const ResampleFilter &filter)
{
    Bitmap rows(width, source.height);
    // The row pass yields an 8-bit image, so the column pass starts from rounded bytes, which the
    // fast path must match.
    rows.pixels = ResampleAlongRows(source, width, filter);
    Bitmap columns(height, width);
    // Columns are resampled as rows of the transposed picture, which is then turned back.
    columns.pixels = ResampleAlongRows(Transposed(rows), height, filter);
    return Transposed(columns);
}

TEST(ResampleBitmap, AgreesWithThePixelByPixelRules)
{
    // A fixed seed makes each of the 300 random cases repeat from run to run.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bitmap source(1 + int(random() % 60), 1 + int(random() % 45));
        // Extremes as well as noise: sharp 0/255 edges drive the sums below 0 and above 255.
        for (std::uint8_t &value : source.pixels)
            value = random() % 3 == 0 ? std::uint8_t(random() % 2 * 255) : std::uint8_t(random());
        const int width = 1 + int(random() % 90), height = 1 + int(random() % 70);
        const ResampleFilter &filter = kResampleFilters[random() % kResampleFilters.size()];
        // ASSERT stops at the first mismatch, and its message names the filter and both sizes.
        ASSERT_EQ(ResampleBitmap(source, width, height, filter).pixels, ReferenceResample(source, width, height, filter).pixels)
            << filter.name << " " << source.width << "x" << source.height << " -> " << width << "x" << height;
    }
}

TEST(ResampleFilters, KeepTheStoredChoiceOrder)
{
    std::vector<std::string_view> names;
    for (const ResampleFilter &filter : kResampleFilters)
        names.push_back(filter.name);
    // The order matters because filters are picked by index, as kLanczos3 shows.
    EXPECT_THAT(names, ElementsAre("Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos3", "Mitchell"));
    EXPECT_EQ(kResampleFilters[kLanczos3].name, "Lanczos3");
}

TEST(ResampleFilters, KernelsHaveTheirShapes)
{
    struct Case {
        std::string_view filter;
        float x;
        float expected;
    };
    const Case cases[] = {
        {"Box", -0.5f, 0.0f},           {"Box", 0.5f, 1.0f},          {"Triangle", 0.25f, 0.75f},
        {"Hermite", 0.5f, 0.5f},        {"Bell", 0.0f, 0.75f},        {"Bell", 1.0f, 0.125f},
        {"Spline", 0.0f, 2.0f / 3},     {"Spline", -1.0f, 1.0f / 6},  {"Lanczos3", 0.0f, 1.0f},
        {"Lanczos3", 1.5f, -0.135095f}, {"Mitchell", 0.0f, 8.0f / 9}, {"Mitchell", 1.0f, 1.0f / 18},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(Filter(c.filter).kernel(c.x), c.expected, 1e-5) << c.filter << " at " << c.x;
    for (const ResampleFilter &filter : kResampleFilters) {
        // Just past the support every kernel is exactly zero, so taps found beyond the reach add
        // nothing.
        EXPECT_EQ(filter.kernel(filter.support + 0.01f), 0.0f) << filter.name;
        EXPECT_EQ(filter.kernel(-filter.support - 0.01f), 0.0f) << filter.name;
    }
}

// Hand-worked rows: weights are kernel × 256 rounded, divided by their sum with truncation.
// Triangle 4 → 2 reduces by 1/3, so each side reads three pixels; its right edge mirrors onto
// the last pixel itself while the left edge mirrors onto the second one.
TEST(ResampleBitmap, ReproducesWorkedRowsAlongBothAxes)
{
    struct Case {
        std::string_view filter;
        Bitmap source;
        int target;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"Spline", GreyRow({0, 0, 255, 0, 0}), 5, {0, 42, 169, 42, 0}},
        {"Spline", GreyRow({0, 255, 0}), 3, {85, 169, 42}},
        {"Triangle", GreyRow({10, 20, 30, 40}), 2, {18, 34}},
        {"Triangle", GreyRow({0, 255, 0, 0}), 2, {114, 28}},
        {"Triangle", GreyRow({0, 255}), 3, {0, 127, 255}},
        {"Box", GreyRow({10, 20, 30, 40, 50}), 5, {10, 20, 30, 40, 50}},
        // Lanczos3's negative lobes drive the first sum to -1272, which must clamp to 0, not wrap.
        {"Lanczos3", GreyRow({40, 2, 176, 107}), 3, {0, 96, 126}},
    };
    for (const Case &c : cases) {
        // Each row is resampled once across as a one-row picture and once down as its transposed
        // one-column form, and both axes must give the same numbers.
        const Bitmap across = ResampleBitmap(c.source, c.target, 1, Filter(c.filter));
        EXPECT_THAT(RedChannel(across), ElementsAreArray(c.expected)) << c.filter << " across";
        const Bitmap down = ResampleBitmap(Transposed(c.source), 1, c.target, Filter(c.filter));
        EXPECT_THAT(RedChannel(down), ElementsAreArray(c.expected)) << c.filter << " down";
    }
}

TEST(ResampleBitmap, AtScaleOneOnlyBellSplineAndMitchellSoften)
{
    const Bitmap source = Gradient(37, 23);
    for (const ResampleFilter &filter : kResampleFilters) {
        // At equal size the scale is 1 and each target pixel sits on a source pixel. Bell, Spline
        // and Mitchell weigh less than 1 at 0 and more than 0 at ±1 (0.75 and 0.125 for Bell), so
        // neighbours blend in; the other filters return the picture unchanged.
        const bool softens = filter.name == "Bell" || filter.name == "Spline" || filter.name == "Mitchell";
        const Bitmap result = ResampleBitmap(source, 37, 23, filter);
        EXPECT_EQ(result.pixels != source.pixels, softens) << filter.name;
    }
}

// The kernel can reach further than the picture is long; every source index must stay inside.
TEST(ResampleBitmap, TinySourcesAndTargetsKeepAUniformColour)
{
    // Sides of 1 and 2 make the reach longer than the picture, so the mirror alone would leave the
    // row and the clamp must hold.
    const int sides[] = {1, 2, 3, 300};
    const int targets[] = {1, 2, 3, 7};
    for (const ResampleFilter &filter : kResampleFilters)
        for (int width : sides)
            for (int height : {1, 2, 300})
                for (int targetWidth : targets)
                    for (int targetHeight : {1, 3}) {
                        const Bitmap result =
                            ResampleBitmap(Filled(width, height, 200, 100, 50), targetWidth, targetHeight, filter);
                        // A uniform source must stay exactly uniform, which checks that each
                        // target divides its weights by their own sum.
                        ASSERT_EQ(result.size(), (Size{targetWidth, targetHeight}));
                        EXPECT_EQ(result.pixels, Filled(targetWidth, targetHeight, 200, 100, 50).pixels)
                            << filter.name << " " << width << "x" << height << " -> " << targetWidth << "x" << targetHeight;
                    }
}

TEST(ResampleBitmap, TargetWhoseWeightsAllRoundToZeroIsBlack)
{
    // 20000 → 1 scales each Lanczos3 weight by 256/20000; 513 → 2 gives Box weights of exactly
    // one half, which round to the even 0, while 512 → 2 gives 256/511 and rounds up.
    EXPECT_EQ(ResampleBitmap(Filled(20000, 1, 255, 255, 255), 1, 1, Filter("Lanczos3")).pixels, Bytes(3, 0));
    EXPECT_EQ(ResampleBitmap(Filled(513, 1, 255, 255, 255), 2, 1, Filter("Box")).pixels, Bytes(6, 0));
    EXPECT_EQ(ResampleBitmap(Filled(512, 1, 255, 255, 255), 2, 1, Filter("Box")).pixels, Bytes(6, 255));
}

TEST(ResampleBitmap, EmptySourceOrTargetLeavesABlackTarget)
{
    // An empty source gives a black target of the requested size: 4 × 2 pixels of three bytes are
    // 24 zeros. A zero target width gives an empty bitmap.
    EXPECT_EQ(ResampleBitmap(Bitmap(), 4, 2, Filter("Lanczos3")).pixels, Bytes(24, 0));
    EXPECT_TRUE(ResampleBitmap(Gradient(5, 5), 0, 3, Filter("Lanczos3")).empty());
}

TEST(ResampleBitmap, ReducesAndEnlargesToTheRequestedSize)
{
    const Bitmap source = Gradient(640, 480);
    // 640 × 480 down to 110 × 82 reduces to about a sixth, while 60 × 40 up to 110 × 73 enlarges.
    const Bitmap small = ResampleBitmap(source, 110, 82, kResampleFilters[kLanczos3]);
    ASSERT_EQ(small.size(), (Size{110, 82}));
    // The ramps survive: the red channel still rises from left to right.
    EXPECT_LT(small.at(2, 40)[0], small.at(55, 40)[0]);
    EXPECT_LT(small.at(55, 40)[0], small.at(107, 40)[0]);
    const Bitmap large = ResampleBitmap(Gradient(60, 40), 110, 73, kResampleFilters[kLanczos3]);
    EXPECT_EQ(large.size(), (Size{110, 73}));
}

}
