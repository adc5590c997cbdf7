/*
 * Turns one original into thumbnail and web-image files. Each job builds a TargetSizeRule that
 * tells the loader how much detail the decode must keep, and loads once through Load.
 * WriteResampled then resamples, finishes and saves each output from the same decoded bitmap,
 * recording size, byte count or failure in a PictureOutcome. MakeAlbumPictureFiles shares one
 * decode among up to four outputs and reads EXIF from the same file bytes. Bitmaps go back to the
 * context for reuse once written.
 */
#include "PictureJobs.h"

#include "ThumbnailEffects.h"

#include "ExifText.h"
#include "Orientation.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>

namespace kelmo::imaging {
namespace {

// Resamples the decoded picture to the size wanted, finishes it and writes it to output; the
// outcome gets the written size or the reason it failed. Without a size (a double the original is
// too small for) nothing is written.
template <typename Finish>
void WriteResampled(ImagingContext &context, const DecodedPicture &picture, std::optional<Size> wanted,
                    const ResampleFilter &filter, const WriteOptions &options, const Finish &finish,
                    const std::filesystem::path &output, PictureOutcome &outcome)
{
    if (!wanted) {
        // No failure is set, so ok() still holds for an output that is not wanted.
        outcome.notNeeded = true;
        return;
    }
    const Size target = *wanted;
    try {
        // A setting that rounds a side to zero for this original is reported as a failure naming
        // both sizes.
        if (target.width <= 0 || target.height <= 0)
            throw ImageError("a picture of " + std::to_string(picture.original.width) + " x " +
                             std::to_string(picture.original.height) + " pixels would be " + std::to_string(target.width) +
                             " x " + std::to_string(target.height) + " pixels at this size setting");
        // Checked against the context's pixel limit before resampling allocates the result.
        CheckPictureSize(static_cast<std::uint64_t>(target.width), static_cast<std::uint64_t>(target.height),
                         context.options().pixelLimit);
        Bitmap result = ResampleBitmap(context, picture.bitmap, target.width, target.height, filter);
        // The finishing step works on the resampled bitmap before encoding, so an effect sees only
        // the output pixels.
        finish(result);
        SavePicture(context, result, output, options);
        // What was written, which the page layout later takes from the record instead of the file.
        outcome.written = {result.width, result.height};
        context.recycle(std::move(result));
        // The original's warning is passed on only once the file is written.
        outcome.warning = picture.warning;
        // The byte count comes from the file on disk after it was replaced.
        outcome.fileSize = std::filesystem::file_size(output);
    } catch (const std::bad_alloc &) {
        outcome.failure = "not enough memory for this picture";
    } catch (const std::exception &error) {
        outcome.failure = error.what();
    }
}

// Loads the original for sizeFor, or gives every outcome the reason it could not be loaded.
std::optional<DecodedPicture> Load(ImagingContext &context, const std::filesystem::path &original, bool upright,
                                   const TargetSizeRule &sizeFor, const std::function<void(ByteView)> &inspect,
                                   std::initializer_list<PictureOutcome *> outcomes)
{
    std::string failure;
    try {
        DecodedPicture picture = LoadUprightPicture(context, original, upright, sizeFor, inspect);
        // Every listed outcome gets the same original size, or on failure below the same reason,
        // including outputs the caller will not write.
        for (PictureOutcome *outcome : outcomes)
            outcome->original = picture.original;
        return picture;
    } catch (const std::bad_alloc &) {
        failure = "not enough memory for this picture";
    } catch (const std::exception &error) {
        failure = error.what();
    }
    for (PictureOutcome *outcome : outcomes)
        outcome->failure = failure;
    return std::nullopt;
}

void NoFinish(Bitmap &)
{
}

std::optional<Size> SizeOrDouble(Size original, Size single, bool doubleSize)
{
    return doubleSize ? DoubleSizeOf(original, single) : single;
}

// The size the settings give a picture of size original; for a double, nothing when the original
// is too small for one.
std::optional<Size> SizeFor(Size original, const ThumbnailSettings &settings)
{
    return SizeOrDouble(original, ThumbnailSize(original, settings.maxSize, settings.ratio), settings.doubleSize);
}

std::optional<Size> SizeFor(Size original, const WebImageSettings &settings)
{
    return SizeOrDouble(original, WebImageSize(original, settings.maxSize, settings.ratio, settings.onlyGreater),
                        settings.doubleSize);
}

const ResampleFilter &WebImageFilter(const WebImageSettings &settings)
{
    // An index past the end picks the last filter and a negative one the first.
    return kResampleFilters[std::clamp(settings.filter, 0, static_cast<int>(kResampleFilters.size()) - 1)];
}

// The detail a decode must keep for the file the settings make; a double not needed asks for no
// more than its single size.
template <typename Settings> Size DecodeSizeFor(Size original, Settings settings)
{
    // Settings arrive by value, so doubleSize can be cleared on this copy alone.
    if (const std::optional<Size> size = SizeFor(original, settings))
        return *size;
    settings.doubleSize = false;
    // With doubleSize cleared, SizeFor returns the single size itself, so value_or is only a
    // fallback.
    return SizeFor(original, settings).value_or(Size{});
}

} // namespace

ThumbnailSettings DoubleSize(ThumbnailSettings settings)
{
    settings.doubleSize = true;
    return settings;
}

WebImageSettings DoubleSize(WebImageSettings settings)
{
    settings.doubleSize = true;
    return settings;
}

PictureOutcome MakeThumbnailFile(ImagingContext &context, const std::filesystem::path &original,
                                 const std::filesystem::path &output, const ThumbnailSettings &settings)
{
    PictureOutcome outcome;
    // The rule receives the original's size and answers with the final file's size, so a reduced
    // decode keeps just the detail that file needs.
    const auto sizeFor = [&](Size size) { return DecodeSizeFor(size, settings); };
    if (auto picture = Load(context, original, settings.upright, sizeFor, {}, {&outcome})) {
        WriteResampled(
            context, *picture, SizeFor(picture->original, settings), kResampleFilters[kLanczos3], settings.output,
            [&](Bitmap &thumbnail) { ApplyThumbnailEffect(thumbnail, settings.effect, settings.amount); }, output, outcome);
        // The decoded bitmap returns to the context whether or not the write succeeded.
        context.recycle(std::move(picture->bitmap));
    }
    return outcome;
}

PictureOutcome MakeWebImageFile(ImagingContext &context, const std::filesystem::path &original,
                                const std::filesystem::path &output, const WebImageSettings &settings)
{
    PictureOutcome outcome;
    const auto sizeFor = [&](Size size) { return DecodeSizeFor(size, settings); };
    if (auto picture = Load(context, original, settings.upright, sizeFor, {}, {&outcome})) {
        WriteResampled(context, *picture, SizeFor(picture->original, settings), WebImageFilter(settings), settings.output,
                       NoFinish, output, outcome);
        context.recycle(std::move(picture->bitmap));
    }
    return outcome;
}

AlbumPictureOutcome MakeAlbumPictureFiles(ImagingContext &context, const std::filesystem::path &original,
                                          const AlbumPictureJob &job)
{
    AlbumPictureOutcome outcome;
    // An empty path leaves that output out.
    const bool thumbnail = !job.thumbnail.empty(), webImage = !job.webImage.empty();
    const ThumbnailSettings thumbnailDouble = DoubleSize(job.thumbnailSettings);
    const WebImageSettings webImageDouble = DoubleSize(job.webImageSettings);
    // Each output still has at least the detail its own decode would give it; with doubles, the
    // largest (doubled) outputs decide.
    const auto sizeFor = [&](Size size) {
        // The thumbnail counts in every case. The web image counts when it is made or
        // scaleForWebImage asks for it; otherwise large is just small. Taking the larger width and
        // height means, for example, that an 800-pixel web image outweighs a 110-pixel thumbnail.
        const Size small = DecodeSizeFor(size, job.doubleSize ? thumbnailDouble : job.thumbnailSettings);
        const Size large = webImage || job.scaleForWebImage
            ? DecodeSizeFor(size, job.doubleSize ? webImageDouble : job.webImageSettings)
            : small;
        return Size{std::max(small.width, large.width), std::max(small.height, large.height)};
    };
    // Set only when the inspect callback actually read EXIF, so a decode failing after the bytes
    // were seen does not read them a second time.
    bool exifRead = false;
    const auto readExif = [&](ByteView bytes) {
        if (job.readExif) {
            outcome.exifText = ReadExifText(original, bytes, job.extendedExif, job.exifWithoutGps);
            exifRead = true;
        }
    };
    // One decode serves both outputs, so its orientation follows thumbnailSettings.upright alone.
    if (auto picture = Load(context, original, job.thumbnailSettings.upright, sizeFor, readExif,
                            {&outcome.thumbnail, &outcome.webImage, &outcome.thumbnailDouble, &outcome.webImageDouble})) {
        const auto writeWebImage = [&](const WebImageSettings &settings, const std::filesystem::path &output,
                                       PictureOutcome &made) {
            WriteResampled(context, *picture, SizeFor(picture->original, settings), WebImageFilter(settings), settings.output,
                           NoFinish, output, made);
        };
        const auto writeThumbnail = [&](const ThumbnailSettings &settings, const std::filesystem::path &output,
                                        PictureOutcome &made) {
            WriteResampled(
                context, *picture, SizeFor(picture->original, settings), kResampleFilters[kLanczos3], settings.output,
                [&](Bitmap &result) { ApplyThumbnailEffect(result, settings.effect, settings.amount); }, output, made);
        };
        // The web image and its double come first, then the thumbnail and its double. Each
        // resamples the same unchanged decoded bitmap.
        if (webImage) {
            writeWebImage(job.webImageSettings, job.webImage, outcome.webImage);
            if (job.doubleSize)
                writeWebImage(webImageDouble, DoubleSizeFileName(job.webImage), outcome.webImageDouble);
        }
        if (thumbnail) {
            writeThumbnail(job.thumbnailSettings, job.thumbnail, outcome.thumbnail);
            if (job.doubleSize)
                writeThumbnail(thumbnailDouble, DoubleSizeFileName(job.thumbnail), outcome.thumbnailDouble);
        }
        context.recycle(std::move(picture->bitmap));
    }
    // A file too broken to reach the decoder still gets the reader's own verdict.
    if (job.readExif && !exifRead)
        outcome.exifText = ReadExifText(original, job.extendedExif, job.exifWithoutGps);
    return outcome;
}

} // namespace kelmo::imaging
