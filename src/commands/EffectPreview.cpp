/*
 * Renders a preview of the thumbnail effect for one picture, and puts the effect settings back
 * from the project file. The preview loads the original upright and resamples it to the preview
 * size with Lanczos3. It then encodes and decodes it with the chosen codec and thumbnail quality,
 * so compression shows in the preview, and applies the effect last. A bad index or any ImageError
 * gives an empty Bitmap.
 */
#include "commands/EffectPreview.h"

#include "core/AlbumProject.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"
#include "imaging/Codecs.h"
#include "imaging/Orientation.h"
#include "imaging/PictureIO.h"
#include "imaging/PictureSizes.h"
#include "imaging/Resample.h"
#include "imaging/ThumbnailEffects.h"

#include <filesystem>

namespace kelmo {

// Fails the build unless the effect functions and the effect labels have the same count, so every
// labelled index has a function.
static_assert(std::tuple_size_v<decltype(imaging::kThumbnailEffects)> == kChoiceLabels<Effect>.size(),
              "every effect the project's list names has its function");

imaging::Bitmap PreviewEffectImage(const AlbumProject &project, int index, imaging::Size previewSize)
{
    if (index < 0 || index >= int(project.images.size()))
        return {};
    const StyleSettings &style = project.style;
    const int quality = style.integer(keys::thumbnailQuality);
    try {
        imaging::ImagingContext context;
        const std::filesystem::path original(project.images[std::size_t(index)].originalPath.toStdU16String());
        const imaging::DecodedPicture loaded = imaging::LoadUprightPicture(context, original, style.flag(keys::uprightPictures),
                                                                           [previewSize](imaging::Size) { return previewSize; });
        const imaging::Bitmap resampled = imaging::ResampleBitmap(loaded.bitmap, previewSize.width, previewSize.height,
                                                                  imaging::kResampleFilters[imaging::kLanczos3]);
        // Through memory rather than a temporary file: the same codec, nothing left behind.
        imaging::Bitmap preview;
        if (style.flag(keys::jpeg2000)) {
            const imaging::Bytes coded =
                imaging::EncodeJpeg2000(resampled, imaging::Jpeg2000Container::Jp2, imaging::Jpeg2000RateText(quality));
            preview = imaging::DecodeJpeg2000(coded, context.options().pixelLimit);
        } else {
            const imaging::Bytes coded = imaging::EncodeJpeg(context, resampled, quality);
            preview = imaging::DecodeJpeg(context, coded, {}).bitmap;
        }
        // A negative stored effect is clamped to 0, which picks the first effect.
        imaging::ApplyThumbnailEffect(preview, std::max(0, style.integer(keys::thumbnailEffect)),
                                      style.integer(keys::thumbnailEffectAmount));
        return preview;
    } catch (const imaging::ImageError &) {
        return {};
    }
}

void RestoreSavedEffect(AlbumProject &project)
{
    if (project.state.isOpen()) {
        const Utf16IniFile file(project.state.path());
        // Reads the stored amount and effect back from the file, replacing the values being
        // previewed.
        for (const StyleKey key : {keys::thumbnailEffectAmount, keys::thumbnailEffect})
            project.style.applyStored(key, StoredText(file, key), ValueRules{});
    }
    // The flag is cleared whether or not a file was read.
    project.state.setModified(false);
}

}
