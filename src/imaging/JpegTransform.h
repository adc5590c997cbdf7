#pragma once

#include "Codecs.h"
#include "ImagingContext.h"

#include <filesystem>
#include <string>

namespace kelmo::imaging {

enum class JpegTransform { Rotate90, Rotate270, FlipHorizontal, FlipVertical };

// Lossless rotation or mirroring of a JPEG's coefficients; EXIF, comments and other markers are
// copied unchanged, including the EXIF orientation tag, so only the pixels turn. Partial 8/16-pixel
// blocks at the right and bottom edges cannot be moved losslessly and are trimmed off, so a
// picture's size may shrink by up to 15 pixels. Throws ImageError.
Bytes TransformJpeg(ImagingContext& context, ByteView jpeg, JpegTransform transform);

// Transforms the file in place through a temporary file and a rename; the original keeps its
// permissions and stays untouched on any failure. Returns the failure reason, empty on success.
std::string TransformJpegFile(ImagingContext& context, const std::filesystem::path& path, JpegTransform transform);

}  // namespace kelmo::imaging
