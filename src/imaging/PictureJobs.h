#pragma once

#include "ImagingContext.h"
#include "PictureIO.h"
#include "PictureSizes.h"
#include "Resample.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kelmo::imaging {

struct ThumbnailSettings {
    int maxSize = 110;
    SizeRatio ratio = SizeRatio::LongerSideIsMaxSize;
    int effect = 0; // index into kThumbnailEffects
    int amount = 1;
    WriteOptions output{65, {}};
    bool upright = false; // follow the original's EXIF orientation (see LoadUprightPicture)
    bool doubleSize = false; // the file at twice the size for high-density screens (DoubleSizeOf)
};

struct WebImageSettings {
    int maxSize = 800;
    SizeRatio ratio = SizeRatio::LongerSideIsMaxSize;
    bool onlyGreater = true;
    int filter = kLanczos3; // index into kResampleFilters
    WriteOptions output{65, {}};
    bool upright = false;
    bool doubleSize = false;
};

// What making one picture's file gave: on failure only the reason (and the original's size if it
// was read); on success the original's real size (upright when the settings follow the orientation), the written size and the
// file's byte count, and a warning when the original was damaged but still usable.
struct PictureOutcome {
    std::string failure;
    std::string warning;
    Size original;
    Size written;
    std::uintmax_t fileSize = 0;
    // A double the original is too small for: no file was written and none is wanted.
    bool notNeeded = false;
    bool ok() const { return failure.empty(); }
};

// Loads the original (reduced JPEG decoding where the target allows), resamples it with
// Lanczos3, applies the effect and writes the thumbnail in the format of the output's extension.
// Never throws for a bad picture or an unwritable file: the reason is in the outcome.
PictureOutcome MakeThumbnailFile(ImagingContext &context, const std::filesystem::path &original,
                                 const std::filesystem::path &output, const ThumbnailSettings &settings);

// As MakeThumbnailFile for the web-size image: the chosen filter, no effect; a picture kept at
// its own size still passes the filter at scale 1 and is re-encoded.
PictureOutcome MakeWebImageFile(ImagingContext &context, const std::filesystem::path &original,
                                const std::filesystem::path &output, const WebImageSettings &settings);

// One original's thumbnail and web image from a single decode, at the scale the larger of the two
// needs, and its EXIF text from the same bytes. An empty output path leaves that output out. The
// decode stands upright when the thumbnail settings say so.
struct AlbumPictureJob {
    std::filesystem::path thumbnail;
    std::filesystem::path webImage;
    ThumbnailSettings thumbnailSettings;
    WebImageSettings webImageSettings;
    // The decode suits the web image's size even when only the thumbnail is made, so that a
    // thumbnail remade alone is the one made together with the web image.
    bool scaleForWebImage = false;
    bool readExif = false;
    bool extendedExif = false;
    bool exifWithoutGps = false;
    // Each output also at twice its size, for high-density screens, as DoubleSizeFileName.
    bool doubleSize = false;
};

struct AlbumPictureOutcome {
    PictureOutcome thumbnail;
    PictureOutcome webImage;
    PictureOutcome thumbnailDouble;
    PictureOutcome webImageDouble;
    std::string exifText;
};

// The settings for the file at twice the size: all else the same.
ThumbnailSettings DoubleSize(ThumbnailSettings settings);
WebImageSettings DoubleSize(WebImageSettings settings);

// The web image equals MakeWebImageFile's. The thumbnail equals MakeThumbnailFile's when its decode
// scale is the same (no web image, or one small enough); otherwise it is resampled from a finer decode.
AlbumPictureOutcome MakeAlbumPictureFiles(ImagingContext &context, const std::filesystem::path &original,
                                          const AlbumPictureJob &job);

} // namespace kelmo::imaging
