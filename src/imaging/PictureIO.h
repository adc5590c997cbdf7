#pragma once

#include "Codecs.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace kelmo::imaging {

struct WriteOptions {
    int jpegQuality = 75;
    std::string jpeg2000Options; // "rate=..." text, see EncodeJpeg2000
};

// One row of the codec registry: the file extensions it claims and what it can do with them.
struct PictureFormat {
    std::string_view name;
    std::string_view extensions; // lower case, space separated
    DecodedPicture (*read)(ImagingContext &, ByteView, const TargetSizeRule &);
    Bytes (*write)(ImagingContext &, const Bitmap &, const WriteOptions &); // null when read-only
};

// The row whose extensions include the path's (letter case ignored), or null.
const PictureFormat *FindPictureFormat(const std::filesystem::path &path);

// Reads a picture by its extension into 24-bit RGB; throws ImageError with the reason.
// With a target rule, JPEGs may come back reduced (see DecodeJpeg); original is always the real size.
// inspect, when given, sees the file's bytes before they are decoded.
DecodedPicture LoadPicture(ImagingContext &context, const std::filesystem::path &path, const TargetSizeRule &targetFor = {},
                           const std::function<void(ByteView)> &inspect = {});

// Encodes by the path's extension (JPEG or JPEG 2000) and replaces the file whole.
void SavePicture(ImagingContext &context, const Bitmap &bitmap, const std::filesystem::path &path, const WriteOptions &options);

} // namespace kelmo::imaging
