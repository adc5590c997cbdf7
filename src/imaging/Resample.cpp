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
    int divisor() const { return divisor_; }
    double reciprocal() const { return reciprocal_; }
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

// The hot loop of both passes: sums[i] += weight × in[i]. Products of two 16-bit values map onto
// the processor's widening multiplies; on x86-64 an AVX2 version is picked at run time where the
// processor has it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddWeighted(int* __restrict sums, const std::uint8_t* __restrict in, std::int16_t weight, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += static_cast<std::int16_t>(in[i]) * weight;
}

std::uint8_t Clamped(std::int64_t value) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255)); }

// out[i] = the quotient of sums[i] held within 0..255. With a positive divisor a negative sum
// always gives 0 and a sum of 256 divisors or more 255, so only sums in between are divided: their
// single-precision quotient is off by at most one, which one exact integer step corrects. The loop
// has no branches and vectorises.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void DivideClamped(const int* __restrict sums, std::uint8_t* __restrict out, std::size_t count, const Divider& divide) {
    const int divisor = divide.divisor();
    if (divisor <= 0 || divisor >= (1 << 16)) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = Clamped(divide(sums[i]));
        return;
    }
    const int ceiling = 256 * divisor;
    const float reciprocal = 1.0f / static_cast<float>(divisor);
    for (std::size_t i = 0; i < count; ++i) {
        const int n = std::clamp(sums[i], 0, ceiling);
        int q = static_cast<int>(static_cast<float>(n) * reciprocal);
        const int rest = n - q * divisor;
        q += (rest >= divisor) - (rest < 0);
        out[i] = static_cast<std::uint8_t>(std::min(q, 255));
    }
}

// For each target pixel along one axis, the source pixels it reads and their integer weights.
// Zero weights inside a span are kept: they add nothing.
struct Contributors {
    std::vector<int> first;  // target pixel t uses entries first[t] .. first[t + 1] - 1
    std::vector<int> index;
    std::vector<std::int16_t> weight;
    std::vector<Divider> divide;  // by the target pixel's weight sum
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

Bitmap ResampleBitmap(ImagingContext& context, const Bitmap& source, int targetWidth, int targetHeight,
                      const ResampleFilter& filter) {
    Bitmap target = context.takeBitmap(std::max(targetWidth, 0), std::max(targetHeight, 0));
    if (source.empty() || target.empty()) {
        std::fill(target.pixels.begin(), target.pixels.end(), std::uint8_t{0});
        return target;
    }

    // The horizontal pass runs on the transposed picture: a target column is then a weighted sum
    // of whole source columns, each one contiguous row of the copy, and the sums vectorise. The
    // integer terms of every sum are the same as pixel by pixel, so the result is too.
    const Contributors columns = MakeContributors(source.width, target.width, filter);
    const std::size_t columnValues = static_cast<std::size_t>(source.height) * 3;
    Bytes transposed = context.takeBuffer(columnValues * static_cast<std::size_t>(source.width));
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.row(y);
        for (int x = 0; x < source.width; ++x) {
            std::uint8_t* to = transposed.data() + static_cast<std::size_t>(x) * columnValues + static_cast<std::size_t>(y) * 3;
            to[0] = in[x * 3];
            to[1] = in[x * 3 + 1];
            to[2] = in[x * 3 + 2];
        }
    }
    // Target columns come out as rows of a transposed intermediate, turned back afterwards.
    Bytes workColumns = context.takeBuffer(columnValues * static_cast<std::size_t>(target.width));
    std::vector<int> columnSums(columnValues);
    for (int x = 0; x < target.width; ++x) {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (int k = columns.first[x]; k < columns.first[x + 1]; ++k) {
            const std::uint8_t* in = transposed.data() + static_cast<std::size_t>(columns.index[k]) * columnValues;
            AddWeighted(columnSums.data(), in, columns.weight[k], columnValues);
        }
        DivideClamped(columnSums.data(), workColumns.data() + static_cast<std::size_t>(x) * columnValues, columnValues,
                      columns.divide[x]);
    }
    context.recycle(std::move(transposed));
    Bitmap work = context.takeBitmap(target.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        std::uint8_t* out = work.row(y);
        for (int x = 0; x < target.width; ++x) {
            const std::uint8_t* from = workColumns.data() + static_cast<std::size_t>(x) * columnValues + static_cast<std::size_t>(y) * 3;
            out[x * 3] = from[0];
            out[x * 3 + 1] = from[1];
            out[x * 3 + 2] = from[2];
        }
    }
    context.recycle(std::move(workColumns));

    // Row by row rather than column by column: the same integer sums, read in memory order.
    const Contributors rows = MakeContributors(source.height, target.height, filter);
    const std::size_t rowValues = static_cast<std::size_t>(target.width) * 3;
    std::vector<int> sums(rowValues);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = rows.first[y]; k < rows.first[y + 1]; ++k)
            AddWeighted(sums.data(), work.row(rows.index[k]), rows.weight[k], rowValues);
        DivideClamped(sums.data(), target.row(y), rowValues, rows.divide[y]);
    }
    context.recycle(std::move(work));
    return target;
}

Bitmap ResampleBitmap(const Bitmap& source, int targetWidth, int targetHeight, const ResampleFilter& filter) {
    ImagingContext context;
    return ResampleBitmap(context, source, targetWidth, targetHeight, filter);
}

}  // namespace kelmo::imaging
