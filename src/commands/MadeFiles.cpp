/*
 * Helpers the picture commands share. They build and compare the MadeFrom record of which original
 * and settings a made file came from, copy an original as its web image, read only an original's
 * size, and turn a count into a percentage. OriginalNow records the original's size and
 * modification time. MadeFromOutcome adds the settings and sizes once a file is made. UpToDate
 * compares a stored record against the current one.
 */
#include "commands/MadeFiles.h"

#include "core/FileUtils.h"
#include "imaging/FileIO.h"
#include "imaging/Orientation.h"
#include "imaging/PublishedCopy.h"

#include <cmath>
#include <optional>

namespace kelmo {

MadeFrom OriginalNow(const std::filesystem::path &original)
{
    const FileStamp now = StampOf(PathText(original));
    if (!now.isFile())
        return {};
    // The settings start empty and the four sizes at zero; MadeFromOutcome fills them in.
    return {now.size, now.modified, {}, 0, 0, 0, 0};
}

MadeFrom MadeFromOutcome(MadeFrom original, const QByteArray &settings, const imaging::PictureOutcome &outcome)
{
    original.settings = settings;
    original.originalWidth = outcome.original.width;
    original.originalHeight = outcome.original.height;
    original.width = outcome.written.width;
    original.height = outcome.written.height;
    return original;
}

bool UpToDate(const MadeFrom &recorded, const MadeFrom &original, const QByteArray &settings)
{
    // Only size, modification time and settings are compared; the recorded pixel sizes are not. If
    // either record is not known, the file counts as out of date.
    return recorded.known() && original.known() && recorded.originalSize == original.originalSize &&
        recorded.originalModified == original.originalModified && recorded.settings == settings;
}

QString RefusedTarget(const QString &target)
{
    return QStringLiteral("not written over ") + target + QStringLiteral(", an original picture or another file of the project");
}

FileResult CopyOriginal(const QString &original, const QString &target, bool withoutGps)
{
    if (const std::string reason = imaging::NotRegularFileReason(FsPath(original)); !reason.empty())
        return FileResult::failure(QStringLiteral("cannot read ") + original + QStringLiteral(": ") +
                                   QString::fromStdString(reason));
    // Without GPS removal the file is copied as it is. Otherwise it is read into memory and
    // written anew.
    if (!withoutGps)
        return CopyFileOver(original, target);
    try {
        const imaging::Bytes bytes = imaging::ReadFileBytes(FsPath(original));
        const std::optional<imaging::Bytes> withoutLocation = imaging::WithoutGps(bytes);
        // When WithoutGps returns no value, the original bytes are written unchanged.
        imaging::ReplaceFile(FsPath(target), withoutLocation ? *withoutLocation : bytes);
        return FileResult::success();
    } catch (const std::exception &error) {
        return FileResult::failure(original + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

imaging::PictureOutcome ReadPictureSize(imaging::ImagingContext &context, const std::filesystem::path &original, bool upright)
{
    imaging::PictureOutcome outcome;
    try {
        // A reduced decode is plenty.
        outcome.original = imaging::LoadUprightPicture(context, original, upright, [](imaging::Size) {
                               return imaging::Size{1, 1};
                           }).original;
    } catch (const std::exception &error) {
        outcome.failure = error.what();
    }
    return outcome;
}

int PercentOf(std::size_t done, std::size_t count)
{
    // Rounded to the nearest percent: 1 of 3 gives 33, 2 of 3 gives 67.
    return int(std::lround(double(done) / double(count) * 100.0));
}

}
