#pragma once

#include "Bitmap.h"

namespace Exiv2 {
class Image;
}

namespace kelmo::imaging {

// Exiv2's one-time set-up; every use of Exiv2 calls it first, from any thread.
void PrepareExiv2();

// Writes the image's changed metadata into its in-memory file and gives the whole file back.
// Throws ImageError, or Exiv2's error when the metadata cannot be written.
Bytes WriteMetadataBack(Exiv2::Image &image);

} // namespace kelmo::imaging
