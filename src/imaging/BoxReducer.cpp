/*
 * Picks a whole-number shrink factor for a picture, then shrinks the picture by that factor as its
 * rows arrive one at a time. BoxReduction gives the factor. A BoxReducer built with it adds each
 * incoming row's block sums into one row of running totals. It writes an output row whenever
 * factor rows are in or the last row has come, and finish then hands over the bitmap.
 */
#include "BoxReducer.h"

#include <algorithm>
#include <cstring>

namespace kelmo::imaging {

int BoxReduction(const ImagingContext &context, Size original, const TargetSizeRule &targetFor)
{
    if (!targetFor || !context.options().reducedDecoding)
        return 1;
    const Size target = targetFor(original);
    if (target.width <= 0 || target.height <= 0)
        return 1;
    // Capped so that a block's sums fit 32 bits.
    constexpr int kLargest = 256;
    // For 4000×3000 with a target of 500×400: 4000/1000 = 4 and 3000/800 = 3, so the factor is 3.
    return std::clamp(std::min(original.width / (2 * target.width), original.height / (2 * target.height)), 1, kLargest);
}

BoxReducer::BoxReducer(ImagingContext &context, Size original, int factor)
    : original_(original)
    , factor_(factor)
    , result_(context.takeBitmap((original.width + factor - 1) / factor, (original.height + factor - 1) / factor))
{
    if (factor_ > 1)
        sums_.assign(static_cast<std::size_t>(result_.width) * 3, 0);
}

void BoxReducer::addRow(const std::uint8_t *rgb)
{
    // Rows past the declared height are ignored.
    if (row_ >= original_.height)
        return;
    if (factor_ == 1) {
        std::memcpy(result_.row(row_++), rgb, static_cast<std::size_t>(original_.width) * 3);
        return;
    }
    for (int x = 0; x < result_.width; ++x) {
        const int columns = std::min(factor_, original_.width - x * factor_);
        std::uint32_t red = 0, green = 0, blue = 0;
        for (int i = 0; i < columns; ++i, rgb += 3)
            red += rgb[0], green += rgb[1], blue += rgb[2];
        sums_[x * 3] += red, sums_[x * 3 + 1] += green, sums_[x * 3 + 2] += blue;
    }
    ++row_;
    if (row_ % factor_ != 0 && row_ != original_.height)
        return;
    // With height 10 and factor 4, the last band holds 10 % 4 = 2 rows.
    const std::uint32_t rows = static_cast<std::uint32_t>(row_ % factor_ == 0 ? factor_ : row_ % factor_);
    std::uint8_t *out = result_.row((row_ - 1) / factor_);
    for (int x = 0; x < result_.width; ++x) {
        const std::uint32_t columns = static_cast<std::uint32_t>(std::min(factor_, original_.width - x * factor_));
        const std::uint32_t count = rows * columns;
        for (int c = 0; c < 3; ++c)
            out[x * 3 + c] = static_cast<std::uint8_t>((sums_[x * 3 + c] + count / 2) / count);
    }
    std::fill(sums_.begin(), sums_.end(), 0u);
}

} // namespace kelmo::imaging
