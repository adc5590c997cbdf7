#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kelmo::imaging {
namespace {

float Box(float x) { return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f; }

float Triangle(float x) {
    const float a = std::fabs(x);
    return a < 1.0f ? 1.0f - a : 0.0f;
}

float Hermite(float x) {
    const float a = std::fabs(x);
    return a < 1.0f ? 2.0f * a * a * a - 3.0f * a * a + 1.0f : 0.0f;
}

float Bell(float x) {
    const float a = std::fabs(x);
    if (a < 0.5f)
        return 0.75f - a * a;
    if (a < 1.5f)
        return 0.5f * (a - 1.5f) * (a - 1.5f);
    return 0.0f;
}

float Spline(float x) {
    const float a = std::fabs(x);
    if (a < 1.0f)
        return 0.5f * a * a * a - a * a + 2.0f / 3.0f;
    if (a < 2.0f)
        return (2.0f - a) * (2.0f - a) * (2.0f - a) / 6.0f;
    return 0.0f;
}

float Sinc(float x) {
    if (x == 0.0f)
        return 1.0f;
    const float t = std::numbers::pi_v<float> * x;
    return std::sin(t) / t;
}

float Lanczos3(float x) {
    const float a = std::fabs(x);
    return a < 3.0f ? Sinc(a) * Sinc(a / 3.0f) : 0.0f;
}

float Mitchell(float x) {
    const float a = std::fabs(x);
    if (a < 1.0f)
        return (7.0f * a * a * a - 12.0f * a * a + 16.0f / 3.0f) / 6.0f;
    if (a < 2.0f)
        return (-7.0f / 3.0f * a * a * a + 12.0f * a * a - 20.0f * a + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

// For each target pixel along one axis, the source pixels it reads and their integer weights.
struct Contributors {
    std::vector<int> first;  // target pixel t uses entries first[t] .. first[t + 1] - 1
    std::vector<int> index;
    std::vector<int> weight;
    std::vector<int> weightSum;
};

// Mirrors once at each edge; when the kernel reaches further than the picture is long the
// mirrored index can still fall outside, so it is clamped as well.
int SourceIndex(long long j, int sourceSize) {
    long long mirrored = j < 0 ? -j : (j >= sourceSize ? 2LL * sourceSize - j - 1 : j);
    return static_cast<int>(std::clamp<long long>(mirrored, 0, sourceSize - 1));
}

// Scales and centres are single precision; differences and products of them are taken exactly
// (in double) before the kernel argument is rounded to single precision, and the weight is
// rounded from the exact product, with halves to even by the default rounding mode.
Contributors MakeContributors(int sourceSize, int targetSize, const ResampleFilter& filter) {
    const float scale = (sourceSize == 1 || targetSize == 1)
                            ? static_cast<float>(targetSize) / static_cast<float>(sourceSize)
                            : static_cast<float>(targetSize - 1) / static_cast<float>(sourceSize - 1);
    const bool reducing = scale < 1.0f;
    const float reach = reducing ? filter.support / scale : filter.support;
    const double weightScale = reducing ? static_cast<double>(scale) * 256.0 : 256.0;

    Contributors list;
    list.first.reserve(targetSize + 1);
    list.weightSum.reserve(targetSize);
    for (int t = 0; t < targetSize; ++t) {
        list.first.push_back(static_cast<int>(list.index.size()));
        const float centre = static_cast<float>(t) / scale;
        const long long left = static_cast<long long>(std::floor(static_cast<double>(centre) - reach));
        const long long right = static_cast<long long>(std::ceil(static_cast<double>(centre) + reach));
        int sum = 0;
        for (long long j = left; j <= right; ++j) {
            double distance = static_cast<double>(centre) - static_cast<double>(j);
            if (reducing)
                distance *= scale;
            const float value = filter.kernel(static_cast<float>(distance));
            const int weight = static_cast<int>(std::nearbyint(static_cast<double>(value) * weightScale));
            if (weight == 0)
                continue;
            list.index.push_back(SourceIndex(j, sourceSize));
            list.weight.push_back(weight);
            sum += weight;
        }
        list.weightSum.push_back(sum);
    }
    list.first.push_back(static_cast<int>(list.index.size()));
    return list;
}

// A pixel whose weights cancel out keeps the sum scaled down by 256, read as unsigned.
std::uint8_t Normalise(int sum, int weightSum) {
    const std::int64_t value = weightSum != 0 ? sum / weightSum : (static_cast<std::uint32_t>(sum) >> 8);
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

}  // namespace

const std::array<ResampleFilter, 7> kResampleFilters{{
    {"Box", Box, 0.5f},
    {"Triangle", Triangle, 1.0f},
    {"Hermite", Hermite, 1.0f},
    {"Bell", Bell, 1.5f},
    {"Spline", Spline, 2.0f},
    {"Lanczos3", Lanczos3, 3.0f},
    {"Mitchell", Mitchell, 2.0f},
}};

Bitmap ResampleBitmap(const Bitmap& source, int targetWidth, int targetHeight, const ResampleFilter& filter) {
    Bitmap target(std::max(targetWidth, 0), std::max(targetHeight, 0));
    if (source.empty() || target.empty())
        return target;

    const Contributors columns = MakeContributors(source.width, target.width, filter);
    Bitmap work(target.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.row(y);
        std::uint8_t* out = work.row(y);
        for (int x = 0; x < target.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int k = columns.first[x]; k < columns.first[x + 1]; ++k) {
                const std::uint8_t* pixel = in + static_cast<std::size_t>(columns.index[k]) * 3;
                const int weight = columns.weight[k];
                sum[0] += weight * pixel[0];
                sum[1] += weight * pixel[1];
                sum[2] += weight * pixel[2];
            }
            for (int c = 0; c < 3; ++c)
                *out++ = Normalise(sum[c], columns.weightSum[x]);
        }
    }

    // Row by row rather than column by column: the same integer sums, read in memory order.
    const Contributors rows = MakeContributors(source.height, target.height, filter);
    const std::size_t rowValues = static_cast<std::size_t>(target.width) * 3;
    std::vector<int> sums(rowValues);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = rows.first[y]; k < rows.first[y + 1]; ++k) {
            const std::uint8_t* in = work.row(rows.index[k]);
            const int weight = rows.weight[k];
            for (std::size_t i = 0; i < rowValues; ++i)
                sums[i] += weight * in[i];
        }
        std::uint8_t* out = target.row(y);
        for (std::size_t i = 0; i < rowValues; ++i)
            out[i] = Normalise(sums[i], rows.weightSum[y]);
    }
    return target;
}

}  // namespace kelmo::imaging
