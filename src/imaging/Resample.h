#pragma once

#include "Bitmap.h"
#include "ImagingContext.h"

#include <array>
#include <string_view>

namespace kelmo::imaging {

// A resampling kernel: its weight at a signed distance in source pixels, zero beyond support.
struct ResampleFilter {
    std::string_view name;
    float (*kernel)(float x);
    float support;
};

// Ordered as the album's stretch filter choice stores them.
extern const std::array<ResampleFilter, 7> kResampleFilters;
inline constexpr int kLanczos3 = 5;

// Scales source to targetWidth × targetHeight with integer weights (kernel × 256, halves to even),
// mirrored edges and an 8-bit intermediate row pass; the result is fully determined by the inputs.
// An empty source or target leaves the target black. Working buffers come from the context.
Bitmap ResampleBitmap(ImagingContext &context, const Bitmap &source, int targetWidth, int targetHeight,
                      const ResampleFilter &filter);
// The same for a single picture, with buffers of its own.
Bitmap ResampleBitmap(const Bitmap &source, int targetWidth, int targetHeight, const ResampleFilter &filter);

} // namespace kelmo::imaging
