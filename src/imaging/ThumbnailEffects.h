#pragma once

#include "Bitmap.h"

#include <array>

namespace kelmo::imaging {

// One thumbnail effect; changes the picture in place, amount 1..25 (ignored by some).
using ThumbnailEffect = void (*)(Bitmap &picture, int amount);

// Ordered as the album's effect choice stores them (the project's Effect list names them); entry
// 0 is none.
extern const std::array<ThumbnailEffect, 13> kThumbnailEffects;

// Applies effect effectIndex with the amount clamped to 1..25; an unknown index does nothing.
void ApplyThumbnailEffect(Bitmap &picture, int effectIndex, int amount);

} // namespace kelmo::imaging
