#pragma once

#include "core/FileResult.h"
#include "core/WrittenFiles.h"
#include "imaging/PictureJobs.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <filesystem>

// What the picture commands share about the files they make: what a file is made from, whether
// the one on disk is still up to date, and copying an original as its web image.
namespace kelmo {

// The original as it is now; the settings, sizes and digest are filled in once the file is made.
MadeFrom OriginalNow(const std::filesystem::path &original);
MadeFrom MadeFromOutcome(MadeFrom original, const QByteArray &settings, const imaging::PictureOutcome &outcome);
// A file made from this original as it is now with these settings, and still as it was written.
bool UpToDate(const MadeFrom &recorded, const MadeFrom &original, const QByteArray &settings);

// Why a file of the project's own (an original, the project file ...) is not made at target.
QString RefusedTarget(const QString &target);
// The original copied as its web image; withoutGps keeps its location out of the album.
FileResult CopyOriginal(const QString &original, const QString &target, bool withoutGps);

// The original's size (upright when asked), read only as far as that needs; the reason on failure.
imaging::PictureOutcome ReadPictureSize(imaging::ImagingContext &context, const std::filesystem::path &original, bool upright);

int PercentOf(std::size_t done, std::size_t count);

}
