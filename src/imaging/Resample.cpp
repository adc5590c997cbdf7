#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kelmo::imaging {
namespace {

float Box(float x)
{
    return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
}

float Triangle(float x)
{
    const float a = std::fabs(x);
    return a < 1.0f ? 1.0f - a : 0.0f;
}

float Hermite(float x)
{
    const float a = std::fabs(x);
    return a < 1.0f ? 2.0f * a * a * a - 3.0f * a * a + 1.0f : 0.0f;
}

float Bell(float x)
{
    const float a = std::fabs(x);
    if (a < 0.5f)
        return 0.75f - a * a;
    if (a < 1.5f)
        return 0.5f * (a - 1.5f) * (a - 1.5f);
    return 0.0f;
}

float Spline(float x)
{
    const float a = std::fabs(x);
    if (a < 1.0f)
        return 0.5f * a * a * a - a * a + 2.0f / 3.0f;
    if (a < 2.0f)
        return (2.0f - a) * (2.0f - a) * (2.0f - a) / 6.0f;
    return 0.0f;
}

float Sinc(float x)
{
    if (x == 0.0f)
        return 1.0f;
    const float t = std::numbers::pi_v<float> * x;
    return std::sin(t) / t;
}

float Lanczos3(float x)
{
    const float a = std::fabs(x);
    return a < 3.0f ? Sinc(a) * Sinc(a / 3.0f) : 0.0f;
}

float Mitchell(float x)
{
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
    explicit Divider(int divisor)
        : divisor_(divisor)
        , reciprocal_(divisor ? 1.0 / divisor : 0.0)
    {
    }
    int divisor() const { return divisor_; }
    std::int64_t operator()(int n) const
    {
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

std::uint8_t Clamped(std::int64_t value)
{
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// The quotient n / divisor held within 0..255, for 0 < divisor < 2^16. A negative sum always
// gives 0 and a sum of 256 divisors or more 255, so only sums in between are divided: their
// single-precision quotient is off by at most one, which one exact integer step corrects. No
// branches, so loops over it vectorise.
bool HasQuickQuotient(int divisor)
{
    return divisor > 0 && divisor < (1 << 16);
}

std::uint8_t QuickQuotient(int sum, int divisor, float reciprocal)
{
    const int n = std::min(std::max(sum, 0), 256 * divisor);
    int q = static_cast<int>(static_cast<float>(n) * reciprocal);
    const int rest = n - q * divisor;
    q += (rest >= divisor) - (rest < 0);
    return static_cast<std::uint8_t>(std::min(q, 255));
}

// The hot loop of the vertical pass: sums[i] += weight × in[i]. Products of two 16-bit values
// map onto the processor's widening multiplies; on x86-64 an AVX2 version is picked at run time
// where the processor has it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddWeighted(int* __restrict sums, const std::uint8_t* __restrict in, std::int16_t weight, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += static_cast<std::int16_t>(in[i]) * weight;
}

// out[i] = the quotient of sums[i] held within 0..255, one divisor for the whole row.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void DivideQuickly(const int* __restrict sums, std::uint8_t* __restrict out, std::size_t count, int divisor)
{
    const float reciprocal = 1.0f / static_cast<float>(divisor);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = QuickQuotient(sums[i], divisor, reciprocal);
}

void DivideClamped(const int *sums, std::uint8_t *out, std::size_t count, const Divider &divide)
{
    if (HasQuickQuotient(divide.divisor()))
        return DivideQuickly(sums, out, count, divide.divisor());
    for (std::size_t i = 0; i < count; ++i)
        out[i] = Clamped(divide(sums[i]));
}

// For each target pixel along one axis, the run of source positions it reads (before mirroring)
// and their integer weights. Zero weights inside a run are kept: they add nothing.
struct Contributors {
    std::vector<long long> start; // source position of target pixel t's first weight
    std::vector<int> first; // its weights are weight[first[t]] .. weight[first[t + 1] - 1]
    std::vector<std::int16_t> weight;
    std::vector<Divider> divide; // by the target pixel's weight sum
    int count(int t) const { return first[t + 1] - first[t]; }
};

// Mirrors once at each edge; when the kernel reaches further than the picture is long the
// mirrored index can still fall outside, so it is clamped as well.
int SourceIndex(long long j, int sourceSize)
{
    long long mirrored = j < 0 ? -j : (j >= sourceSize ? 2LL * sourceSize - j - 1 : j);
    return static_cast<int>(std::clamp<long long>(mirrored, 0, sourceSize - 1));
}

// Scales and centres are single precision; differences and products of them are taken exactly
// (in double) before the kernel argument is rounded to single precision, and the weight is
// rounded from the exact product, with halves to even by the default rounding mode.
Contributors MakeContributors(int sourceSize, int targetSize, const ResampleFilter &filter)
{
    const float scale = (sourceSize == 1 || targetSize == 1)
        ? static_cast<float>(targetSize) / static_cast<float>(sourceSize)
        : static_cast<float>(targetSize - 1) / static_cast<float>(sourceSize - 1);
    const bool reducing = scale < 1.0f;
    const float reach = reducing ? filter.support / scale : filter.support;
    const double weightScale = reducing ? static_cast<double>(scale) * 256.0 : 256.0;

    Contributors list;
    for (int t = 0; t < targetSize; ++t) {
        const float centre = static_cast<float>(t) / scale;
        const long long left = static_cast<long long>(std::floor(static_cast<double>(centre) - reach));
        const long long right = static_cast<long long>(std::ceil(static_cast<double>(centre) + reach));
        list.first.push_back(static_cast<int>(list.weight.size()));
        long long start = 0;
        int sum = 0;
        for (long long j = left; j <= right; ++j) {
            double distance = static_cast<double>(centre) - static_cast<double>(j);
            if (reducing)
                distance *= scale;
            const float value = filter.kernel(static_cast<float>(distance));
            const int weight = static_cast<int>(std::nearbyint(static_cast<double>(value) * weightScale));
            if (weight != 0 && list.weight.size() == static_cast<std::size_t>(list.first.back()))
                start = j;
            if (weight != 0 || list.weight.size() != static_cast<std::size_t>(list.first.back()))
                list.weight.push_back(static_cast<std::int16_t>(weight));
            sum += weight;
        }
        while (list.weight.size() != static_cast<std::size_t>(list.first.back()) && list.weight.back() == 0)
            list.weight.pop_back();
        list.start.push_back(start);
        list.divide.emplace_back(sum);
    }
    list.first.push_back(static_cast<int>(list.weight.size()));
    return list;
}

constexpr int kBlock = 16;

// Where each target pixel of a row reads: its run starts at plane position offset[t] and its
// weights, padded with zeros to whole blocks, are blocks firstBlock[t] .. firstBlock[t + 1] - 1.
struct Runs {
    std::vector<std::size_t> offset;
    std::vector<int> firstBlock;
    std::vector<std::int16_t> weights;
};

// sums[3t + c] = the weighted sum of target pixel t's run in plane c.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void SumRuns(const std::array<Bytes, 3>& planes, const Runs& runs, int* __restrict sums)
{
    const std::size_t targets = runs.offset.size();
    for (std::size_t t = 0; t < targets; ++t) {
        const std::uint8_t *__restrict r = planes[0].data() + runs.offset[t];
        const std::uint8_t *__restrict g = planes[1].data() + runs.offset[t];
        const std::uint8_t *__restrict b = planes[2].data() + runs.offset[t];
        const std::int16_t *__restrict w = runs.weights.data() + static_cast<std::size_t>(runs.firstBlock[t]) * kBlock;
        const std::size_t count = static_cast<std::size_t>(runs.firstBlock[t + 1] - runs.firstBlock[t]) * kBlock;
        int sum[3] = {};
        for (std::size_t i = 0; i < count; ++i) {
            sum[0] += static_cast<std::int16_t>(r[i]) * w[i];
            sum[1] += static_cast<std::int16_t>(g[i]) * w[i];
            sum[2] += static_cast<std::int16_t>(b[i]) * w[i];
        }
        sums[t * 3] = sum[0], sums[t * 3 + 1] = sum[1], sums[t * 3 + 2] = sum[2];
    }
}

// out[i] = sums[i] / divisors[i] held within 0..255, every divisor one with a quick quotient.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void DivideEach(const int* __restrict sums, const int* __restrict divisors, const float* __restrict reciprocals,
                std::uint8_t* __restrict out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = QuickQuotient(sums[i], divisors[i], reciprocals[i]);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void Deinterleave(const std::uint8_t* __restrict rgb, std::uint8_t* __restrict red, std::uint8_t* __restrict green,
                  std::uint8_t* __restrict blue, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        red[i] = rgb[i * 3];
        green[i] = rgb[i * 3 + 1];
        blue[i] = rgb[i * 3 + 2];
    }
}

// The horizontal pass, one source row at a time. The row is split into a red, a green and a
// blue plane, widened on both sides by the mirrored pixels the kernel reaches, so that every
// target pixel reads one contiguous run of each plane and the sums vectorise.
class RowResampler {
public:
    RowResampler(int sourceWidth, const Contributors &columns)
        : columns_(columns)
    {
        const int targets = static_cast<int>(columns.start.size());
        long long lowest = 0, highest = sourceWidth;
        for (int t = 0; t < targets; ++t) {
            const int blocks = (columns.count(t) + kBlock - 1) / kBlock;
            if (blocks == 0)
                continue;
            lowest = std::min(lowest, columns.start[t]);
            highest = std::max(highest, columns.start[t] + blocks * kBlock);
        }
        for (long long j = lowest; j < highest; ++j)
            sourceOf_.push_back(SourceIndex(j, sourceWidth));
        for (Bytes &plane : planes_)
            plane.resize(sourceOf_.size());
        interior_ = static_cast<std::size_t>(-lowest);
        sourceWidth_ = static_cast<std::size_t>(sourceWidth);

        for (int t = 0; t < targets; ++t) {
            runs_.offset.push_back(static_cast<std::size_t>(std::max(columns.start[t] - lowest, 0LL)));
            runs_.firstBlock.push_back(static_cast<int>(runs_.weights.size() / kBlock));
            const std::int16_t *from = columns.weight.data() + columns.first[t];
            runs_.weights.insert(runs_.weights.end(), from, from + columns.count(t));
            runs_.weights.resize((runs_.weights.size() + kBlock - 1) / kBlock * kBlock, 0);
            const int divisor = columns.divide[t].divisor();
            quick_ = quick_ && HasQuickQuotient(divisor);
            for (int c = 0; c < 3; ++c) {
                divisors_.push_back(divisor);
                reciprocals_.push_back(HasQuickQuotient(divisor) ? 1.0f / static_cast<float>(divisor) : 0.0f);
            }
        }
        runs_.firstBlock.push_back(static_cast<int>(runs_.weights.size() / kBlock));
        sums_.resize(divisors_.size());
    }

    void resample(const std::uint8_t *in, std::uint8_t *out)
    {
        split(in);
        SumRuns(planes_, runs_, sums_.data());
        if (quick_) {
            DivideEach(sums_.data(), divisors_.data(), reciprocals_.data(), out, sums_.size());
            return;
        }
        for (std::size_t i = 0; i < sums_.size(); ++i)
            out[i] = Clamped(columns_.divide[i / 3](sums_[i]));
    }

private:
    void split(const std::uint8_t *in)
    {
        std::uint8_t *red = planes_[0].data();
        std::uint8_t *green = planes_[1].data();
        std::uint8_t *blue = planes_[2].data();
        Deinterleave(in, red + interior_, green + interior_, blue + interior_, sourceWidth_);
        const auto copy = [&](std::size_t to, std::size_t from) {
            red[to] = in[from * 3];
            green[to] = in[from * 3 + 1];
            blue[to] = in[from * 3 + 2];
        };
        for (std::size_t i = 0; i < interior_; ++i)
            copy(i, static_cast<std::size_t>(sourceOf_[i]));
        for (std::size_t i = interior_ + sourceWidth_; i < sourceOf_.size(); ++i)
            copy(i, static_cast<std::size_t>(sourceOf_[i]));
    }

    const Contributors &columns_;
    std::vector<int> sourceOf_; // plane position → source column; the interior is the row itself
    std::size_t interior_ = 0, sourceWidth_ = 0;
    std::array<Bytes, 3> planes_;
    Runs runs_;
    bool quick_ = true;
    std::vector<int> divisors_; // per value, as are the two below
    std::vector<float> reciprocals_;
    std::vector<int> sums_;
};

} // namespace

const std::array<ResampleFilter, 7> kResampleFilters{{
    {"Box", Box, 0.5f},
    {"Triangle", Triangle, 1.0f},
    {"Hermite", Hermite, 1.0f},
    {"Bell", Bell, 1.5f},
    {"Spline", Spline, 2.0f},
    {"Lanczos3", Lanczos3, 3.0f},
    {"Mitchell", Mitchell, 2.0f},
}};

Bitmap ResampleBitmap(ImagingContext &context, const Bitmap &source, int targetWidth, int targetHeight,
                      const ResampleFilter &filter)
{
    Bitmap target = context.takeBitmap(std::max(targetWidth, 0), std::max(targetHeight, 0));
    if (source.empty() || target.empty()) {
        std::fill(target.pixels.begin(), target.pixels.end(), std::uint8_t{0});
        return target;
    }

    // Each target row sums a few horizontally resampled source rows. Those are made when first
    // needed and kept in a ring just deep enough for the rows one target row reads, so the
    // intermediate picture is never held whole and stays in the cache.
    const Contributors columns = MakeContributors(source.width, target.width, filter);
    const Contributors rows = MakeContributors(source.height, target.height, filter);
    RowResampler across(source.width, columns);
    int depth = 1;
    for (int y = 0; y < target.height; ++y) {
        int lowest = source.height, highest = -1;
        for (int k = 0; k < rows.count(y); ++k) {
            const int index = SourceIndex(rows.start[y] + k, source.height);
            lowest = std::min(lowest, index), highest = std::max(highest, index);
        }
        depth = std::max(depth, highest - lowest + 1);
    }
    const std::size_t rowValues = static_cast<std::size_t>(target.width) * 3;
    Bytes ring = context.takeBuffer(rowValues * static_cast<std::size_t>(depth));
    std::vector<int> held(static_cast<std::size_t>(depth), -1);
    const auto rowAcross = [&](int index) {
        const std::size_t slot = static_cast<std::size_t>(index % depth);
        std::uint8_t *row = ring.data() + slot * rowValues;
        if (held[slot] != index) {
            across.resample(source.row(index), row);
            held[slot] = index;
        }
        return row;
    };

    std::vector<int> sums(rowValues);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::int16_t *weight = rows.weight.data() + rows.first[y];
        for (int k = 0; k < rows.count(y); ++k)
            AddWeighted(sums.data(), rowAcross(SourceIndex(rows.start[y] + k, source.height)), weight[k], rowValues);
        DivideClamped(sums.data(), target.row(y), rowValues, rows.divide[y]);
    }
    context.recycle(std::move(ring));
    return target;
}

Bitmap ResampleBitmap(const Bitmap &source, int targetWidth, int targetHeight, const ResampleFilter &filter)
{
    ImagingContext context;
    return ResampleBitmap(context, source, targetWidth, targetHeight, filter);
}

} // namespace kelmo::imaging
