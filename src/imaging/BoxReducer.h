#pragma once

#include "Codecs.h"

#include <cstdint>
#include <vector>

namespace kelmo::imaging {

// The whole-number reduction that still leaves at least twice the target along both axes, for
// decoders that scale down while they read; 1 without a target or when reduced decoding is off.
int BoxReduction(const ImagingContext &context, Size original, const TargetSizeRule &targetFor);

// Takes a picture's RGB rows from top to bottom and keeps only the average of each factor ×
// factor block (part blocks at the right and bottom edges average what they hold), so a big
// picture is never held whole. Factor 1 keeps every pixel.
class BoxReducer {
public:
    BoxReducer(ImagingContext &context, Size original, int factor);
    void addRow(const std::uint8_t *rgb);
    // The reduced picture; call once, after the last row.
    Bitmap finish() { return std::move(result_); }

private:
    Size original_;
    int factor_;
    int row_ = 0;
    Bitmap result_;
    std::vector<std::uint32_t> sums_;
};

} // namespace kelmo::imaging
