/*
 * Makes the thumbnails, web images and download copies of a batch of pictures in phases. run first
 * plans every picture, choosing per output to make, keep or refuse it from the written-file
 * records and the cleanup guard, and removes files no longer wanted. A worker pool then makes the
 * files for the pictures that need work. Each picture is booked into the project strictly in plan
 * order: project sizes, names, records and the shared report are updated there. make writes only
 * its own picture's slot in m_made. The records are stored after every picture is booked.
 */
#include "commands/PictureRun.h"

#include "commands/MadeFiles.h"
#include "core/AlbumProject.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "imaging/ExifText.h"
#include "imaging/WorkerPool.h"
#include "site/AlbumDownloads.h"
#include "site/CleanupGuard.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace kelmo {

namespace fs = std::filesystem;
using imaging::PictureOutcome;

// Each constructor argument is read once here. The project's style decides GPS stripping, extended
// EXIF, download copies and the double-size setting for the whole run.
PictureRun::PictureRun(AlbumProject &project, Prompts &prompts, PictureReport &failures, const CleanupGuard &guard,
                       std::uint64_t pixelLimit, std::vector<int> pictures, const PictureWork &work)
    : m_project(project)
    , m_prompts(prompts)
    , m_failures(failures)
    , m_guard(guard)
    , m_pixelLimit(pixelLimit)
    , m_work(work)
    , m_settings(project)
    , m_photoSize(m_settings.photoSize())
    , m_doubles(m_settings.doubles())
    , m_doubleNames(project)
    , m_thumbnailSettings(m_settings.thumbnailDigest(work.webImages))
    , m_webImageSettings(m_settings.webImageDigest())
    , m_downloads(work.downloadCopies && project.style.flag(keys::downloadOriginals))
    , m_downloadsFolder(DownloadCopiesFolder(project))
    , m_downloadSettings(project.style.flag(keys::stripGps) ? "copy-without-gps" : "copy")
    , m_thumbnailsRecord(m_settings.thumbnailsFolder())
    , m_ownImagesRecord(NormalizeFolder(m_settings.imagesFolder()) != NormalizeFolder(m_settings.thumbnailsFolder())
                            ? std::optional<WrittenFiles>(std::in_place, m_settings.imagesFolder())
                            : std::nullopt)
    , m_imagesRecord(m_ownImagesRecord ? *m_ownImagesRecord : m_thumbnailsRecord)
    , m_downloadsRecord(m_downloadsFolder)
    , m_plans(pictures.size())
    , m_made(pictures.size())
    , m_steps(pictures.size())
{
    for (std::size_t k = 0; k < pictures.size(); ++k)
        m_plans[k].index = pictures[k];
    m_job.thumbnailSettings = m_settings.thumbnail();
    m_job.webImageSettings = m_settings.webImage();
    // A thumbnail made without its web image keeps the detail of its own decode.
    m_job.scaleForWebImage = m_photoSize && work.webImages;
    m_job.readExif = work.exifTexts;
    m_job.extendedExif = m_project.style.flag(keys::extendedExif);
    m_job.exifWithoutGps = m_project.style.flag(keys::stripGps);
}

void PictureRun::run()
{
    for (Plan &each : m_plans)
        plan(each);
    // Stale files go before any making, using the plans just built for this run's download-copy
    // names.
    removeStaleFiles();

    std::vector<std::size_t> work;
    // Only pictures with something to make go to the pool; the others are still booked below.
    for (std::size_t k = 0; k < m_plans.size(); ++k) {
        if (needsWork(k))
            work.push_back(k);
    }
    // A folder that cannot be made fails each copy with the reason.
    if (std::any_of(m_plans.cbegin(), m_plans.cend(), [](const Plan &each) { return each.downloadCopy.step == Step::Make; }))
        (void)MakeFolders(m_downloadsFolder);
    // Booking runs in plan order: when the job for work[j] finishes, every plan up to and
    // including it is booked. For example, with work {1, 4}, finishing plan 1 books plans 0 and 1,
    // and finishing plan 4 books 2, 3 and 4.
    std::size_t booked = 0;
    const auto bookUpTo = [&](std::size_t end) {
        for (; booked < end; ++booked)
            book(booked);
    };
    imaging::ImagingContext::Options options;
    options.pixelLimit = m_pixelLimit;
    imaging::WorkerPool(0, options)
        .run(
            work.size(),
            [&](imaging::ImagingContext &context, std::size_t j) {
                make(context, work[j]);
                // Results live in m_made, so the pool's own outcome stays empty.
                return PictureOutcome{};
            },
            [&](std::size_t j, PictureOutcome &) { bookUpTo(work[j] + 1); });
    // Books the plans after the last one with work, or every plan when no picture needed work.
    bookUpTo(m_plans.size());
    // Stored last, because booking adds the entries of files just made.
    storeRecords();
}

void PictureRun::plan(Plan &plan)
{
    const ImageEntry &entry = m_project.images[std::size_t(plan.index)];
    plan.original = FsPath(entry.originalPath);
    // The original's current stamp, compared against records to keep outputs and stored with new
    // ones.
    plan.source = OriginalNow(plan.original);
    // A double-size file is planned only when doubles are on and this picture's double-size name
    // is free.
    plan.doubles = m_doubles && m_doubleNames.free(plan.index);
    plan.thumbnail.path = FsPath(m_project.thumbnailPathFor(entry.originalPath));
    plan.webImage.path = FsPath(m_settings.imagesFolder()) /
        (m_photoSize ? imaging::WebImageFileName(plan.original, m_settings.jpeg2000()) : FsPath(entry.fileName));
    if (m_work.thumbnails)
        planWithDouble(plan.thumbnail, m_thumbnailsRecord, WrittenKind::Thumbnail, plan, m_thumbnailSettings);
    if (m_downloads)
        planDownloadCopy(plan, entry.fileName);
    if (!m_work.webImages)
        return;
    std::error_code code;
    // The error_code overload returns false instead of throwing, for example when the web image
    // does not exist yet.
    plan.ownWebImage = !m_photoSize && fs::equivalent(plan.original, plan.webImage.path, code);
    // The original already sits at the web image's path, so there is nothing to copy.
    if (plan.ownWebImage)
        plan.webImage.step = Step::Keep;
    else if (m_photoSize)
        planWithDouble(plan.webImage, m_imagesRecord, WrittenKind::WebImage, plan, m_webImageSettings);
    else
        planOutput(plan.webImage, m_imagesRecord, WrittenKind::WebImage, plan, m_webImageSettings);
}

void PictureRun::planOutput(Output &output, const WrittenFiles &record, WrittenKind kind, const Plan &plan,
                            const QByteArray &settings)
{
    const QString path = PathText(output.path);
    output.now = StampOf(path, Links::Keep);
    // Looks the file up by bare name in the folder's record, matching the stamp it has now.
    output.from = record.madeFrom(PathText(output.path.filename()), kind, output.now);
    // A target the guard spares is refused, reported, and never written.
    if (m_guard.sparesFile(path, output.now)) {
        fail(PathText(plan.original), RefusedTarget(path));
        output.step = Step::Refused;
    } else {
        // Only the "changed" rebuild mode keeps outputs, and only those the record shows made from
        // this original with the same settings; other modes make everything.
        output.step = m_work.rebuild == PictureWork::Rebuild::Changed && UpToDate(output.from, plan.source, settings)
            ? Step::Keep
            : Step::Make;
    }
}

void PictureRun::planWithDouble(Output &single, const WrittenFiles &record, WrittenKind kind, const Plan &plan,
                                const QByteArray &settings)
{
    planOutput(single, record, kind, plan, settings);
    // A refused single or a picture without doubles needs no double-size plan.
    if (!plan.doubles || single.step == Step::Refused)
        return;
    // A single kept whose original is too small for a double has none to keep.
    if (single.step == Step::Keep &&
        !imaging::DoubleSizeOf({single.from.originalWidth, single.from.originalHeight}, {single.from.width, single.from.height}))
        return;
    Output doubled;
    doubled.path = imaging::DoubleSizeFileName(single.path);
    planOutput(doubled, record, kind, plan, settings);
    // Both sizes are made by one job, so a double that must be made or is refused sets the
    // single's step. For example, a kept single with a missing double becomes Make.
    if (doubled.step != Step::Keep)
        single.step = doubled.step;
}

void PictureRun::planDownloadCopy(Plan &plan, const QString &name)
{
    Output &copy = plan.downloadCopy;
    const QString original = PathText(plan.original);
    const QString problem = name.isEmpty() ? QStringLiteral("it has no name") : PlainFileNameProblem(name);
    // A copy with no usable name is refused before any path is set.
    if (!problem.isEmpty()) {
        fail(original, QStringLiteral("no copy for download: ") + problem);
        copy.step = Step::Refused;
        return;
    }
    copy.path = FsPath(m_downloadsFolder + name);
    // Names compare in lower case: once "A.jpg" is claimed, "a.jpg" from another picture is
    // refused.
    if (m_downloadNames.contains(name.toLower())) {
        fail(original, QStringLiteral("no copy for download: another picture's copy is named ") + name);
        copy.step = Step::Refused;
        return;
    }
    m_downloadNames.insert(name.toLower());
    planOutput(copy, m_downloadsRecord, WrittenKind::DownloadCopy, plan, m_downloadSettings);
    // An existing file is written over only when the record says the program wrote exactly that
    // file; a missing file may always be written.
    if (copy.step == Step::Make && copy.now.kind != FileStamp::Kind::Missing &&
        !m_downloadsRecord.wrote(name, WrittenKind::DownloadCopy, copy.now)) {
        fail(original,
             QStringLiteral("not written over ") + PathText(copy.path) + QStringLiteral(": the file there is not Kelmo's"));
        copy.step = Step::Refused;
    }
}

void PictureRun::removeStaleFiles()
{
    if (m_work.removeStaleWebImages)
        removeStaleWebImages();
    if (m_work.thumbnails && !m_doubles)
        removeThumbnailDoubles();
    if (m_work.downloadCopies)
        removeStaleDownloadCopies();
}

void PictureRun::removeStaleDownloadCopies()
{
    QSet<QString> wanted;
    for (const Plan &plan : m_plans) {
        // Every copy that got a path counts as wanted, even a refused one, so its file is not
        // deleted.
        if (!plan.downloadCopy.path.empty())
            wanted.insert(PathText(plan.downloadCopy.path.filename()));
    }
    for (const QString &name : m_downloadsRecord.names(WrittenKind::DownloadCopy)) {
        if (!wanted.contains(name))
            (void)DeleteWrittenFile(m_downloadsFolder, name, WrittenKind::DownloadCopy, m_downloadsRecord, m_guard);
    }
}

void PictureRun::removeStaleWebImages()
{
    QSet<QString> wanted;
    // Unlike download copies, wanted web images come from every picture in the project, not only
    // this run's.
    for (std::size_t i = 0; i < m_project.images.size(); ++i) {
        const ImageEntry &entry = m_project.images[i];
        if (!m_photoSize) {
            wanted.insert(entry.fileName);
            continue;
        }
        const QString name = PathText(imaging::WebImageFileName(FsPath(entry.originalPath), m_settings.jpeg2000()));
        wanted.insert(name);
        if (m_doubles && m_doubleNames.free(int(i)))
            wanted.insert(DoubleSizeName(name));
    }
    // Only names the record lists as written web images can be deleted, and DeleteWrittenFile
    // decides with the guard.
    for (const QString &name : m_imagesRecord.names(WrittenKind::WebImage)) {
        if (!wanted.contains(name))
            (void)DeleteWrittenFile(m_settings.imagesFolder(), name, WrittenKind::WebImage, m_imagesRecord, m_guard);
    }
}

void PictureRun::removeThumbnailDoubles()
{
    for (const Plan &plan : m_plans) {
        // Only pictures whose double-size name is free could have a double-size thumbnail of their
        // own.
        if (!m_doubleNames.free(plan.index))
            continue;
        const QString name = DoubleSizeName(PathText(plan.thumbnail.path.filename()));
        (void)DeleteWrittenFile(m_settings.thumbnailsFolder(), name, WrittenKind::Thumbnail, m_thumbnailsRecord, m_guard);
    }
}

bool PictureRun::readsSizes() const
{
    // Copying originals as web images without making thumbnails decodes nothing, so the picture's
    // size must be read on its own.
    return m_work.webImages && !m_photoSize && !m_work.thumbnails;
}

bool PictureRun::needsWork(std::size_t k) const
{
    const Plan &plan = m_plans[k];
    // While sizes must be read, every picture needs work.
    return plan.thumbnail.step == Step::Make || plan.webImage.step == Step::Make || plan.downloadCopy.step == Step::Make ||
        readsSizes();
}

// On a worker: touches nothing but its own picture's results.
void PictureRun::make(imaging::ImagingContext &context, std::size_t k)
{
    const Plan &plan = m_plans[k];
    Made &made = m_made[k];
    const bool webImage = plan.webImage.step == Step::Make;
    // Without photo size the web image is a copy of the original, not a decoded file.
    const bool copy = webImage && !m_photoSize;
    imaging::AlbumPictureJob job = m_job;
    job.doubleSize = plan.doubles;
    // An empty path tells the job not to write that output.
    job.thumbnail = plan.thumbnail.step == Step::Make ? plan.thumbnail.path : fs::path();
    job.webImage = webImage && m_photoSize ? plan.webImage.path : fs::path();
    if (!job.thumbnail.empty() || !job.webImage.empty())
        made.files = imaging::MakeAlbumPictureFiles(context, plan.original, job);
    else if (job.readExif)
        made.files.exifText = imaging::ReadExifText(plan.original, job.extendedExif);
    // Browsers stand a copied original upright by its tag; the page gives the size they show.
    if (readsSizes())
        made.sizeRead = ReadPictureSize(context, plan.original, m_settings.upright());
    const bool withoutGps = m_project.style.flag(keys::stripGps);
    // A copy is skipped when the size read failed; booking then reports that failure for the
    // picture.
    if (copy && (!made.sizeRead || made.sizeRead->ok()))
        made.copyFailure = CopyOriginal(PathText(plan.original), PathText(plan.webImage.path), withoutGps).error;
    if (plan.downloadCopy.step == Step::Make)
        made.downloadFailure = CopyOriginal(PathText(plan.original), PathText(plan.downloadCopy.path), withoutGps).error;
}

void PictureRun::book(std::size_t k)
{
    const Plan &plan = m_plans[k];
    const Made &result = m_made[k];
    ImageEntry &entry = m_project.images[std::size_t(plan.index)];
    // Keeps the interface responsive while the workers run.
    m_prompts.pumpEvents();
    if (m_work.withProgress) {
        m_prompts.progressStep(PercentOf(k, m_plans.size()), {});
        m_prompts.progressCount(int(k) + 1, int(m_plans.size()));
    }
    noteWarnings(k);
    // Whether this run decoded the picture, so the decode's original size can be used.
    const bool decoded = plan.thumbnail.step == Step::Make || (m_photoSize && plan.webImage.step == Step::Make);
    // The original's size: from this decode, else from the record of the thumbnail kept.
    const imaging::Size originalSize = decoded ? result.files.thumbnail.original
        : result.sizeRead                      ? result.sizeRead->original
                          : imaging::Size{plan.thumbnail.from.originalWidth, plan.thumbnail.from.originalHeight};

    PictureFileSteps &steps = m_steps[k];
    steps.thumbnail = bookThumbnail(k, originalSize);
    // A picture leaving the project takes the web image just made for it along.
    if (!counted(k)) {
        const imaging::AlbumPictureOutcome &files = result.files;
        // Only files that were made without error are removed; a failed output left nothing to
        // take away.
        if (plan.webImage.step == Step::Make && (m_photoSize ? files.webImage.ok() : result.copyFailure.isEmpty()))
            QFile::remove(PathText(plan.webImage.path));
        if (plan.webImage.step == Step::Make && m_photoSize && files.webImageDouble.ok() && !files.webImageDouble.notNeeded)
            QFile::remove(PathText(imaging::DoubleSizeFileName(plan.webImage.path)));
        if (plan.downloadCopy.step == Step::Make && result.downloadFailure.isEmpty())
            QFile::remove(PathText(plan.downloadCopy.path));
        // A picture that is left out books no web image, copy or record entry.
        return;
    }
    steps.webImage = bookWebImage(k, originalSize);
    bookDownloadCopy(k);
    // A copied original is shown at its own size, set only when that size is known.
    if (m_work.webImages && !m_photoSize && originalSize.width > 0)
        m_project.setWebImageSize(plan.index, originalSize.width, originalSize.height);
    // EXIF text is replaced only for pictures that went through make; the others keep what they
    // had.
    if (m_work.exifTexts && needsWork(k))
        entry.exifText = QString::fromStdString(result.files.exifText);
}

void PictureRun::noteWarnings(std::size_t k)
{
    const imaging::AlbumPictureOutcome &files = m_made[k].files;
    const QString &original = m_project.images[std::size_t(m_plans[k].index)].originalPath;
    for (const imaging::PictureOutcome *made :
         {&files.thumbnail, &files.webImage, &files.thumbnailDouble, &files.webImageDouble}) {
        // The same damage met again is listed once by the report.
        if (!made->warning.empty())
            m_failures.addDamaged(original, QString::fromStdString(made->warning));
    }
}

FileStep PictureRun::bookThumbnail(std::size_t k, imaging::Size originalSize)
{
    const Plan &plan = m_plans[k];
    const PictureOutcome &thumbnail = m_made[k].files.thumbnail;
    switch (plan.thumbnail.step) {
    case Step::Make:
        if (!thumbnail.ok()) {
            fail(PathText(plan.original), QString::fromStdString(thumbnail.failure));
            return FileStep::Failed;
        }
        // The record entry lets a later run in "changed" mode keep this thumbnail.
        m_thumbnailsRecord.add(PathText(plan.thumbnail.path.filename()), WrittenKind::Thumbnail,
                               MadeFromOutcome(plan.source, m_thumbnailSettings, thumbnail));
        thumbnailMade(plan.index, plan.thumbnail.path, thumbnail.original, thumbnail.written);
        if (!plan.doubles)
            return FileStep::Made;
        // The double-size result decides between Made and MadeWithoutDouble.
        return recordDouble(m_thumbnailsRecord, WrittenKind::Thumbnail, plan.thumbnail.path, plan, m_thumbnailSettings,
                            m_made[k].files.thumbnailDouble);
    case Step::Keep:
        // A kept thumbnail's written size comes from its record.
        thumbnailMade(plan.index, plan.thumbnail.path, originalSize, {plan.thumbnail.from.width, plan.thumbnail.from.height});
        return FileStep::Kept;
    case Step::Refused: return FileStep::Refused;
    case Step::Skip: break;
    }
    return FileStep::NotAsked;
}

FileStep PictureRun::bookWebImage(std::size_t k, imaging::Size originalSize)
{
    const Plan &plan = m_plans[k];
    const Made &result = m_made[k];
    ImageEntry &entry = m_project.images[std::size_t(plan.index)];
    const PictureOutcome &webImage = result.files.webImage;
    // A failed size read fails the picture unless its web image was already refused and reported
    // during planning.
    if (result.sizeRead && !result.sizeRead->ok() && plan.webImage.step != Step::Refused) {
        fail(entry.originalPath, QString::fromStdString(result.sizeRead->failure));
        return FileStep::Failed;
    }
    if (plan.webImage.step == Step::Keep) {
        if (m_photoSize)
            webImageMade(plan.index, plan.webImage.path, {plan.webImage.from.width, plan.webImage.from.height});
        else
            entry.webImageName = entry.fileName;
        // A picture whose original is its own web image reports OwnOriginal rather than Kept.
        return plan.ownWebImage ? FileStep::OwnOriginal : FileStep::Kept;
    }
    if (plan.webImage.step != Step::Make)
        return plan.webImage.step == Step::Refused ? FileStep::Refused : FileStep::NotAsked;
    if (m_photoSize ? !webImage.ok() : !result.copyFailure.isEmpty()) {
        // A picture that cannot be read is listed once.
        if (!m_photoSize)
            fail(entry.originalPath, result.copyFailure);
        else if (plan.thumbnail.step != Step::Make || webImage.failure != result.files.thumbnail.failure)
            fail(entry.originalPath, QString::fromStdString(webImage.failure));
        return FileStep::Failed;
    }
    PictureOutcome copied;
    // A copy made without its thumbnail has always been recorded without the original's size.
    if (!readsSizes())
        copied.original = originalSize;
    // Recorded with the source stamp and settings so the next run can keep it.
    m_imagesRecord.add(PathText(plan.webImage.path.filename()), WrittenKind::WebImage,
                       MadeFromOutcome(plan.source, m_webImageSettings, m_photoSize ? webImage : copied));
    if (!m_photoSize) {
        entry.webImageName = entry.fileName;
        return FileStep::Made;
    }
    webImageMade(plan.index, plan.webImage.path, webImage.written);
    if (!plan.doubles)
        return FileStep::Made;
    return recordDouble(m_imagesRecord, WrittenKind::WebImage, plan.webImage.path, plan, m_webImageSettings,
                        result.files.webImageDouble);
}

void PictureRun::bookDownloadCopy(std::size_t k)
{
    const Plan &plan = m_plans[k];
    if (plan.downloadCopy.step != Step::Make)
        return;
    // A failed copy is reported and gets no record entry, so it is made again next time.
    if (const QString &failure = m_made[k].downloadFailure; !failure.isEmpty())
        fail(PathText(plan.original), failure);
    else
        m_downloadsRecord.add(PathText(plan.downloadCopy.path.filename()), WrittenKind::DownloadCopy,
                              MadeFromOutcome(plan.source, m_downloadSettings, {}));
}

void PictureRun::thumbnailMade(int index, const fs::path &output, imaging::Size original, imaging::Size written)
{
    ImageEntry &entry = m_project.images[std::size_t(index)];
    // Without web-size copies the photo page shows the original at its own size.
    if (!m_photoSize)
        m_project.setWebImageSize(index, original.width, original.height);
    entry.thumbnailPath = PathText(output);
    m_prompts.status(u'#' + QString::number(index) + u' ' + entry.thumbnailPath);
    // The grid's cells grow with the side that Max Size does not fix.
    auto raise = [&](StyleKey key, int side) { m_project.style.setInteger(key, std::max(m_project.style.integer(key), side)); };
    const auto ratio = m_project.style.choice<ThumbnailRatio>(keys::thumbnailRatio);
    if (ratio == ThumbnailRatio::WidthIsMaxSize)
        raise(keys::largestThumbnailHeight, written.height);
    else if (ratio == ThumbnailRatio::HeightIsMaxSize)
        raise(keys::largestThumbnailWidth, written.width);
}

void PictureRun::webImageMade(int index, const fs::path &output, imaging::Size written)
{
    ImageEntry &entry = m_project.images[std::size_t(index)];
    // With photo size the page shows the web image at its written size.
    m_project.setWebImageSize(index, written.width, written.height);
    entry.webImageName = PathText(output.filename());
    // A JPEG 2000 web image is shown in the status by its full path, any other by its bare name.
    m_prompts.status(u'#' + QString::number(index) + u' ' + (m_settings.jpeg2000() ? PathText(output) : entry.webImageName));
}

FileStep PictureRun::recordDouble(WrittenFiles &record, WrittenKind kind, const fs::path &single, const Plan &plan,
                                  const QByteArray &settings, const PictureOutcome &made)
{
    const QString name = PathText(imaging::DoubleSizeFileName(single).filename());
    // The original is too small for a double, so any double recorded before is removed. The folder
    // text gets a trailing '/' because names are appended to it directly.
    if (made.notNeeded) {
        (void)DeleteWrittenFile(PathText(single.parent_path()) + u'/', name, kind, record, m_guard);
        return FileStep::Made;
    }
    if (!made.ok()) {
        fail(PathText(plan.original), QString::fromStdString(made.failure));
        // The single stays made; only its double failed.
        return FileStep::MadeWithoutDouble;
    }
    record.add(name, kind, MadeFromOutcome(plan.source, settings, made));
    return FileStep::Made;
}

void PictureRun::storeRecords()
{
    const std::pair<WrittenFiles *, QString> records[] = {{&m_thumbnailsRecord, m_settings.thumbnailsFolder()},
                                                          {&m_imagesRecord, m_settings.imagesFolder()},
                                                          {&m_downloadsRecord, m_downloadsFolder}};
    for (const auto &[record, folder] : records) {
        if (const FileResult stored = record->store(); !stored.ok())
            m_failures.addUnstoredRecord(NormalizeFolder(folder) + WrittenFiles::kFileName, stored.error);
    }
}

void PictureRun::fail(const QString &original, const QString &reason)
{
    m_failures.add(original, reason);
}

bool PictureRun::counted(std::size_t k) const
{
    const FileStep thumbnail = m_steps[k].thumbnail;
    // Pictures are left out only when the command asks for it, and only for a failed or refused
    // thumbnail.
    return !m_work.leaveOutFailed || (thumbnail != FileStep::Failed && thumbnail != FileStep::Refused);
}

qint64 PictureRun::bytesOf(const Output &output, const PictureOutcome &outcome, const QString &path) const
{
    // Known sizes are used only for this output's own path; any other path is measured on disk.
    if (PathText(output.path) == path) {
        if (output.step == Step::Keep && output.now.isFile())
            return output.now.size;
        if (output.step == Step::Make && outcome.ok() && outcome.fileSize > 0)
            return qint64(outcome.fileSize);
    }
    // A missing file counts as 0 bytes.
    return std::max<qint64>(0, FileSizeOf(path));
}

QSize PictureRun::thumbnailSize(const Plan &plan, const PictureOutcome &outcome, const QString &path) const
{
    const imaging::Size known = plan.thumbnail.step == Step::Keep
        ? imaging::Size{plan.thumbnail.from.width, plan.thumbnail.from.height}
        : plan.thumbnail.step == Step::Make && outcome.ok() ? outcome.written
                                                            : imaging::Size{};
    // A known size needs both sides positive; otherwise the file itself is read, and an unreadable
    // file counts as 0 by 0.
    if (PathText(plan.thumbnail.path) == path && known.width > 0 && known.height > 0)
        return QSize(known.width, known.height);
    return PictureFileSize(path).value_or(QSize(0, 0));
}

PictureFileTotals PictureRun::totals() const
{
    PictureFileTotals totals;
    for (std::size_t k = 0; k < m_plans.size(); ++k) {
        // Left-out pictures add nothing to the totals.
        if (!counted(k))
            continue;
        const ImageEntry &entry = m_project.images[std::size_t(m_plans[k].index)];
        const imaging::AlbumPictureOutcome &files = m_made[k].files;
        totals.thumbnails += bytesOf(m_plans[k].thumbnail, files.thumbnail, entry.thumbnailPath);
        totals.images += bytesOf(m_plans[k].webImage, m_photoSize ? files.webImage : PictureOutcome{},
                                 m_settings.imagesFolder() + entry.fileName);
    }
    return totals;
}

ThumbnailSizes PictureRun::thumbnailSizes() const
{
    ThumbnailSizes sizes;
    for (std::size_t k = 0; k < m_plans.size(); ++k) {
        if (counted(k))
            sizes.add(thumbnailSize(m_plans[k], m_made[k].files.thumbnail,
                                    m_project.images[std::size_t(m_plans[k].index)].thumbnailPath));
    }
    return sizes;
}

void PictureRun::dropFailedPictures()
{
    // Must follow run, because counted reads the steps set by booking.
    for (std::size_t k = m_plans.size(); k-- > 0;) {
        if (!counted(k))
            m_project.deletePicture(m_plans[k].index);
    }
}

}
