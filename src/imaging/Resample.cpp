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

// Integer division truncating toward zero through the divisor's reciprocal, much cheaper than
// a division per value. For |n| < 2^31 and |divisor| < 2^16 the product is off by far less than
// 1/divisor, so at most one correction step is needed. A divisor of 0 keeps the sum scaled down
// by 256 and read as unsigned.
class Divider {
public:
    explicit Divider(int divisor) : divisor_(divisor), reciprocal_(divisor ? 1.0 / divisor : 0.0) {}
    std::int64_t operator()(int n) const {
        if (divisor_ == 0)
            return static_cast<std::uint32_t>(n) >> 8;
        int q = static_cast<int>(n * reciprocal_);
        const std::int64_t rest = static_cast<std::int64_t>(n) - static_cast<std::int64_t>(q) * divisor_;
        const std::int64_t magnitude = divisor_ < 0 ? -static_cast<std::int64_t>(divisor_) : divisor_;
        if (n >= 0 && rest >= magnitude)
            q += divisor_ > 0 ? 1 : -1;
        else if (n < 0 && -rest >= magnitude)
            q -= divisor_ > 0 ? 1 : -1;
        return q;
    }

private:
    int divisor_;
    double reciprocal_;
};

std::uint8_t Clamped(std::int64_t value) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255)); }

// For each target pixel along one axis, the source pixels it reads and their integer weights.
// Zero weights inside a span are kept (they add nothing) so that away from the edges a span is a
// run of consecutive source pixels and its sums are plain dot products.
struct Contributors {
    std::vector<int> first;  // target pixel t uses entries first[t] .. first[t + 1] - 1
    std::vector<int> index;
    std::vector<std::int16_t> weight;
    std::vector<Divider> divide;  // by the target pixel's weight sum
    std::vector<int> run;         // first source index of a consecutive span, or -1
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
    std::vector<std::pair<long long, int>> span;
    for (int t = 0; t < targetSize; ++t) {
        const float centre = static_cast<float>(t) / scale;
        const long long left = static_cast<long long>(std::floor(static_cast<double>(centre) - reach));
        const long long right = static_cast<long long>(std::ceil(static_cast<double>(centre) + reach));
        span.clear();
        int sum = 0;
        for (long long j = left; j <= right; ++j) {
            double distance = static_cast<double>(centre) - static_cast<double>(j);
            if (reducing)
                distance *= scale;
            const float value = filter.kernel(static_cast<float>(distance));
            const int weight = static_cast<int>(std::nearbyint(static_cast<double>(value) * weightScale));
            if (weight != 0 || !span.empty())
                span.emplace_back(j, weight);
            sum += weight;
        }
        while (!span.empty() && span.back().second == 0)
            span.pop_back();

        list.first.push_back(static_cast<int>(list.index.size()));
        list.divide.emplace_back(sum);
        const bool inside = !span.empty() && span.front().first >= 0 && span.back().first < sourceSize;
        list.run.push_back(inside ? static_cast<int>(span.front().first) : -1);
        for (const auto& [j, weight] : span) {
            list.index.push_back(SourceIndex(j, sourceSize));
            list.weight.push_back(static_cast<std::int16_t>(weight));
        }
    }
    list.first.push_back(static_cast<int>(list.index.size()));
    return list;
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

    // Each source row is split into one array per channel so that the sums read memory in order.
    const Contributors columns = MakeContributors(source.width, target.width, filter);
    Bitmap work(target.width, source.height);
    std::vector<std::int16_t> planes(static_cast<std::size_t>(source.width) * 3);
    std::int16_t* const plane[3] = {planes.data(), planes.data() + source.width, planes.data() + 2 * source.width};
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.row(y);
        for (int x = 0; x < source.width; ++x)
            for (int c = 0; c < 3; ++c)
                plane[c][x] = in[x * 3 + c];
        std::uint8_t* out = work.row(y);
        for (int x = 0; x < target.width; ++x) {
            const int first = columns.first[x], count = columns.first[x + 1] - first;
            const std::int16_t* weights = columns.weight.data() + first;
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                if (columns.run[x] >= 0) {
                    const std::int16_t* values = plane[c] + columns.run[x];
                    for (int k = 0; k < count; ++k)
                        sum += weights[k] * values[k];
                } else {
                    for (int k = 0; k < count; ++k)
                        sum += weights[k] * plane[c][columns.index[first + k]];
                }
                *out++ = Clamped(columns.divide[x](sum));
            }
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
            out[i] = Clamped(rows.divide[y](sums[i]));
    }
    return target;
}

}  // namespace kelmo::imaging
