#pragma once

#include "Codecs.h"
#include "ImagingContext.h"

#include <filesystem>
#include <functional>

namespace kelmo::imaging {

// The EXIF orientation values: 1 stands as stored; 2..4 are mirrored or turned half way; 5..8
// lie on their side, so width and height change place.
inline constexpr int kUprightOrientation = 1;

// True for 5..8: the picture stands with width and height exchanged.
bool LiesOnItsSide(int orientation);

// The orientation that turns and mirrors a picture as first does and then as then does.
int CombinedOrientation(int first, int then);

// The size of a picture stored as size once it stands as its orientation says.
Size UprightSize(Size size, int orientation);

// The bitmap turned and mirrored as its orientation says; 1 and unknown values give a copy.
Bitmap UprightBitmap(ImagingContext &context, const Bitmap &bitmap, int orientation);

// As LoadPicture; with upright, a JPEG's EXIF orientation is applied to the decoded (already
// reduced) bitmap, and targetFor and original speak of the upright picture. Other kinds stand as
// their readers give them (TIFF applies its own tag).
DecodedPicture LoadUprightPicture(ImagingContext &context, const std::filesystem::path &path, bool upright,
                                  const TargetSizeRule &targetFor = {}, const std::function<void(ByteView)> &inspect = {});

} // namespace kelmo::imaging
