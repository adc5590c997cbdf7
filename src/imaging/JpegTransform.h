#pragma once

#include "Codecs.h"
#include "ImagingContext.h"

#include <filesystem>
#include <string>

namespace kelmo::imaging {

enum class JpegTransform { Rotate90, Rotate270, FlipHorizontal, FlipVertical };

// Lossless rotation or mirroring of a JPEG as it is shown: the turn its EXIF orientation asks for
// and then the command's are made one, the coefficients are stored that way and the orientation
// tags become 1. The EXIF pixel sizes follow a quarter turn and the EXIF preview turns too;
// comments and all other markers and tags are kept. A picture whose side that must move is not a
// whole number of JPEG blocks (8 or 16 pixels) is refused: its part-block could only be cut off or
// left unmoved. Throws ImageError with the reason, a clause that follows the file's name.
Bytes TransformJpeg(ImagingContext &context, ByteView jpeg, JpegTransform transform);

// The sentence that refuses to transform path for reason (a clause as TransformJpeg gives it).
std::string TransformRefusal(const std::filesystem::path &path, const std::string &reason);

// Transforms the file in place through a temporary file and a rename; the original keeps its
// permissions and stays untouched on any failure. Returns the refusal, naming the file and the
// reason; empty on success.
std::string TransformJpegFile(ImagingContext &context, const std::filesystem::path &path, JpegTransform transform);

} // namespace kelmo::imaging
