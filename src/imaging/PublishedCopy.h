#pragma once

#include "Codecs.h"

#include <optional>

namespace kelmo::imaging {

// A picture file's bytes without its location: every EXIF GPS tag and XMP GPS property removed,
// all other metadata and the pixels kept. Nothing when the file holds no GPS data, or is of a
// kind that carries no metadata. Throws ImageError when its metadata cannot be read or written
// back, so a location is never published by mistake.
std::optional<Bytes> WithoutGps(ByteView file);

} // namespace kelmo::imaging
