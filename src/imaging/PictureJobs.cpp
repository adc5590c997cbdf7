#include "PictureJobs.h"

#include "ThumbnailEffects.h"

#include <algorithm>
#include <exception>

namespace kelmo::imaging {
namespace {

template <typename SizeRule, typename Finish>
PictureOutcome MakePictureFile(ImagingContext& context, const std::filesystem::path& original,
                               const std::filesystem::path& output, const SizeRule& sizeFor,
                               const ResampleFilter& filter, const WriteOptions& options, const Finish& finish) {
    PictureOutcome outcome;
    try {
        DecodedPicture picture = LoadPicture(context, original, sizeFor);
        outcome.original = picture.original;
        const Size target = sizeFor(picture.original);
        if (target.width <= 0 || target.height <= 0)
            throw ImageError("a picture of " + std::to_string(picture.original.width) + " x " +
                             std::to_string(picture.original.height) + " pixels would be " +
                             std::to_string(target.width) + " x " + std::to_string(target.height) +
                             " pixels at this size setting");
        CheckPictureSize(static_cast<std::uint64_t>(target.width), static_cast<std::uint64_t>(target.height),
                         context.options().pixelLimit);
        Bitmap result = ResampleBitmap(context, picture.bitmap, target.width, target.height, filter);
        context.recycle(std::move(picture.bitmap));
        finish(result);
        SavePicture(context, result, output, options);
        context.recycle(std::move(result));
        outcome.warning = std::move(picture.warning);
        outcome.written = target;
        outcome.fileSize = std::filesystem::file_size(output);
    } catch (const std::bad_alloc&) {
        outcome.failure = "not enough memory for this picture";
    } catch (const std::exception& error) {
        outcome.failure = error.what();
    }
    return outcome;
}

}  // namespace

PictureOutcome MakeThumbnailFile(ImagingContext& context, const std::filesystem::path& original,
                                 const std::filesystem::path& output, const ThumbnailSettings& settings) {
    return MakePictureFile(
        context, original, output, [&](Size size) { return ThumbnailSize(size, settings.maxSize, settings.ratio); },
        kResampleFilters[kLanczos3], settings.output,
        [&](Bitmap& thumbnail) { ApplyThumbnailEffect(thumbnail, settings.effect, settings.amount); });
}

PictureOutcome MakeWebImageFile(ImagingContext& context, const std::filesystem::path& original,
                                const std::filesystem::path& output, const WebImageSettings& settings) {
    const int filter = std::clamp(settings.filter, 0, static_cast<int>(kResampleFilters.size()) - 1);
    return MakePictureFile(
        context, original, output,
        [&](Size size) { return WebImageSize(size, settings.maxSize, settings.ratio, settings.onlyGreater); },
        kResampleFilters[filter], settings.output, [](Bitmap&) {});
}

}  // namespace kelmo::imaging
