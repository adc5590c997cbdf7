#pragma once

#include "Bitmap.h"

#include <array>
#include <string_view>

namespace kelmo::imaging {

// One thumbnail effect; apply changes the picture in place, amount 1..25 (ignored by some).
struct ThumbnailEffect {
    std::string_view name; // as the effect list shows it; " *" marks effects that use the amount
    void (*apply)(Bitmap &picture, int amount);
};

// Ordered as the album's effect choice stores them; entry 0 is "none".
extern const std::array<ThumbnailEffect, 13> kThumbnailEffects;

// Applies effect effectIndex with the amount clamped to 1..25; an unknown index does nothing.
void ApplyThumbnailEffect(Bitmap &picture, int effectIndex, int amount);

} // namespace kelmo::imaging
