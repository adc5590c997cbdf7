/*
 * Runs the project's picture commands by building a PictureWork for each and handing it, with the
 * picture indexes, to a PictureRun under a CleanupGuard. The FileStep results of the run then feed
 * the prompts' file counts, the status totals line and, for a new choice, the removal of pictures
 * that failed. Failures collect in m_failures. startList clears the list and reportRun shows it at
 * the end of a run, and once gatherFailures has been called neither does anything, so a command of
 * several steps shows one list. Thumbnail runs first pass readyForThumbnails and then
 * startThumbnailRun.
 */
#include "commands/ImageCommands.h"

#include "commands/PictureAdmission.h"
#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "imaging/ExifText.h"
#include "imaging/FileIO.h"
#include "imaging/WorkerPool.h"
#include "site/CleanupGuard.h"
#include "site/PagePieces.h"

#include <numeric>

namespace kelmo {

namespace {

// Create All counts a file kept as kept, and one refused not at all.
void CountForCreateAll(Prompts &prompts, AlbumFile kind, FileStep step)
{
    // OwnOriginal counts as a kept file here. MadeWhole instead treats it as a whole file.
    switch (step) {
    case FileStep::Kept:
    case FileStep::OwnOriginal: prompts.albumFileKept(kind); break;
    case FileStep::Made:
    case FileStep::MadeWithoutDouble: prompts.albumFileDone(kind, true); break;
    case FileStep::Failed: prompts.albumFileDone(kind, false); break;
    case FileStep::Refused:
    case FileStep::NotAsked: break;
    }
}

// The commands that make one kind of file count a file written only together with its double.
bool MadeWhole(FileStep step)
{
    // A thumbnail made without its double (MadeWithoutDouble) is not whole here, so the
    // single-picture commands return false for it and addImages drops such a picture.
    return step == FileStep::Made || step == FileStep::OwnOriginal;
}

void CountEach(Prompts &prompts, AlbumFile kind, FileStep step)
{
    // NotAsked and OwnOriginal add nothing. Every other step is counted through MadeWhole, so
    // Kept, Refused, Failed and MadeWithoutDouble all count as not done.
    if (step != FileStep::NotAsked && step != FileStep::OwnOriginal)
        prompts.albumFileDone(kind, MadeWhole(step));
}

// A run over the whole project shows its progress; one over the whole project's web images also
// clears the images folder of those no picture has any more.
PictureWork ThumbnailsOnly(bool wholeProject)
{
    // Fields not named keep PictureWork's defaults, so only a whole-project run shows progress.
    return {.thumbnails = true, .withProgress = wholeProject};
}

PictureWork WebImagesOnly(bool wholeProject)
{
    // removeStaleWebImages follows wholeProject, so a single-picture web image run never clears
    // other files from the images folder.
    return {.webImages = true, .withProgress = wholeProject, .removeStaleWebImages = wholeProject};
}

}

QString FolderNotMadeMessage(PictureFolder folder, const QString &path, const QString &reason)
{
    const QString heading = folder == PictureFolder::Thumbnails ? QStringLiteral("Cannot create Thumbnail Folder:")
                                                                : QStringLiteral("Cannot create Images Folder:");
    // With an empty reason the message is only the heading and the path on two lines. Otherwise
    // FailureMessage composes them with the reason.
    return reason.isEmpty() ? heading + QStringLiteral("\n") + path : FailureMessage(heading, path, reason);
}

// pixelLimit is public and starts at the imaging default. Each run, EXIF read and transform passes
// its current value to the imaging context.
ImageCommands::ImageCommands(AlbumProject &project, Prompts &prompts, const QString &dataFolder)
    : pixelLimit(imaging::kDefaultPixelLimit)
    , m_project(project)
    , m_prompts(prompts)
    , m_dataFolder(dataFolder)
{
}

int ImageCommands::pictureCount() const
{
    return int(m_project.images.size());
}

QString ImageCommands::thumbnailsFolder() const
{
    return m_project.style.text(keys::thumbnailsFolder);
}

QString ImageCommands::imagesFolder() const
{
    return m_project.style.text(keys::imagesFolder);
}

std::vector<int> ImageCommands::allPictures() const
{
    std::vector<int> all(m_project.images.size());
    // Indexes 0 to n-1 in album order. An empty project gives an empty list.
    std::iota(all.begin(), all.end(), 0);
    return all;
}

std::vector<PictureFileSteps> ImageCommands::runPictures(const std::vector<int> &pictures, const PictureWork &work)
{
    // A fresh guard for each call, living only as long as this one run.
    const CleanupGuard guard(m_project, m_dataFolder);
    PictureRun run(m_project, m_prompts, m_failures, guard, pixelLimit, pictures, work);
    run.run();
    // Callers read the result position by position against pictures, for example with front() for
    // a single index or steps[i] against images[i] for allPictures().
    return run.steps();
}

void ImageCommands::reportFailures(bool leftOut)
{
    m_failures.show(m_prompts, leftOut);
}

void ImageCommands::startList()
{
    // While gathering, the entries from earlier steps are kept, so the command's final
    // reportFailures shows all of them.
    if (!m_gathering)
        m_failures.clear();
}

void ImageCommands::reportRun(bool leftOut)
{
    if (!m_gathering)
        reportFailures(leftOut);
}

void ImageCommands::startThumbnailRun(const QString &progressText)
{
    m_prompts.progressBegin(100, progressText);
    m_prompts.status(QString());
    // Both largest-thumbnail dimensions are set to the configured maximum before any thumbnail is
    // made, which replaces whatever a previous run left there.
    const int maxSize = m_project.style.integer(keys::thumbnailMaxSize);
    m_project.style.setInteger(keys::largestThumbnailWidth, maxSize);
    m_project.style.setInteger(keys::largestThumbnailHeight, maxSize);
}

bool ImageCommands::readyForThumbnails()
{
    // The refusals admit() may have listed are shown first, as left out, and only then the request
    // for images.
    if (m_project.images.empty()) {
        reportRun(true);
        m_prompts.inform(QStringLiteral("Please select some images"));
        return false;
    }
    if (m_project.style.text(keys::albumFolder).isEmpty()) {
        m_prompts.inform(QStringLiteral("Please select an album folder for your project"));
        return false;
    }
    // When the thumbnails folder is missing the user is asked, and any answer but Yes ends the
    // run. The images folder is created only when the thumbnails folder was. A failure to create
    // either is shown, but true is still returned, so the run goes on.
    if (!IsFolder(thumbnailsFolder())) {
        const QString question = QStringLiteral("Thumbs map:\n%1\ndoes not exist, creat it?").arg(thumbnailsFolder());
        if (m_prompts.message(MessageKind::Confirmation, question, Buttons::YesNo) != Answer::Yes)
            return false;
        if (const FileResult made = MakeFolders(thumbnailsFolder()); !made.ok())
            m_prompts.error(FolderNotMadeMessage(PictureFolder::Thumbnails, thumbnailsFolder(), made.error));
        else if (const FileResult madeImages = MakeFolders(imagesFolder()); !madeImages.ok())
            m_prompts.error(FolderNotMadeMessage(PictureFolder::Images, imagesFolder(), madeImages.error));
    }
    return true;
}

bool ImageCommands::makeThumbnail(int index)
{
    // An out-of-range index returns false without touching the failure list or the counts.
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    // This single-picture run shows no progress and removes no stale web images. Its one result is
    // read with front().
    const FileStep step = runPictures({index}, ThumbnailsOnly(false)).front().thumbnail;
    CountEach(m_prompts, AlbumFile::Thumbnail, step);
    return MadeWhole(step);
}

bool ImageCommands::rebuildThumbnails(Failed failed)
{
    // A run that could not start also gives false, the same as a run in which a picture failed.
    return runThumbnails(failed).value_or(false);
}

std::optional<bool> ImageCommands::runThumbnails(Failed failed)
{
    // A new choice keeps the refusals admit() listed.
    if (failed == Failed::Kept)
        startList();
    if (!readyForThumbnails())
        return std::nullopt;
    {
        BusyScope busy(m_prompts);
        startThumbnailRun(QStringLiteral("Resize thumbs ... "));
        const std::vector<PictureFileSteps> steps = runPictures(allPictures(), ThumbnailsOnly(true));
        m_prompts.progressEnd();

        // The status line sums the thumbnails just made, a picture that failed keeps its entry and
        // its old thumbnail path.
        PictureFileTotals made;
        // steps[i] describes images[i] because the run covered allPictures() in order. Only Made
        // and MadeWithoutDouble go into the sum, so kept or failed thumbnails are left out of it.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            CountEach(m_prompts, AlbumFile::Thumbnail, steps[i].thumbnail);
            if (steps[i].thumbnail == FileStep::Made || steps[i].thumbnail == FileStep::MadeWithoutDouble)
                made.add(m_project, m_project.images[i]);
        }
        // The loop runs only with LeftOut, and it runs backwards so that deletePicture(i) does not
        // shift the pictures still to be checked. With pictures 0 to 3 where 1 and 3 failed, 3
        // goes first and then 1, and steps[1] still describes the picture at 1.
        for (int i = int(steps.size()) - 1; i >= 0 && failed == Failed::LeftOut; --i) {
            if (!MadeWhole(steps[std::size_t(i)].thumbnail))
                m_project.deletePicture(i);
        }
        // made was summed before the deletions, but the line is built on the project after them.
        m_prompts.status(PictureTotalsLine(m_project, made));
    }
    reportRun(failed == Failed::LeftOut);
    // With LeftOut the list was not cleared here, so a refusal admit() listed makes this false
    // even when every thumbnail was made.
    return m_failures.isEmpty();
}

QStringList ImageCommands::admit(const QStringList &files)
{
    return AdmitPictures(m_project, files, m_failures);
}

void ImageCommands::selectImages(const QStringList &files)
{
    const CleanupGuard guard(m_project, m_dataFolder);
    WrittenFiles written(thumbnailsFolder());
    for (const ImageEntry &entry : m_project.images) {
        // The folder part is the path minus its file name, trailing separator kept. For example,
        // "a/t/p.jpg" with the name "p.jpg" gives "a/t/".
        const QString folder = entry.thumbnailPath.left(entry.thumbnailPath.size() - FileNameOf(entry.thumbnailPath).size());
        // Each old thumbnail and its double are deleted through the guard before the pictures are
        // cleared. Results are ignored, so a file already gone does not stop the selection.
        for (const QString &name : {FileNameOf(entry.thumbnailPath), DoubleSizeName(FileNameOf(entry.thumbnailPath))})
            (void)DeleteWrittenFile(folder, name, WrittenKind::Thumbnail, written, guard);
    }
    (void)written.store();
    m_project.images.clear();
    // The list is started after the deletions and before admit, so its refusals land in a fresh
    // list, and rebuildThumbnails(LeftOut) keeps them.
    startList();
    for (const QString &file : admit(files)) {
        // Because images was just cleared, admit compares the chosen files only with each other,
        // so a file from the old selection is admitted again.
        ImageEntry entry = m_project.entryFor(file);
        // The descriptions start as a line of five empty fields.
        entry.descriptions = PictureDescriptions::fromLine(QStringLiteral(",,,,"));
        m_project.images.push_back(entry);
    }
    rebuildThumbnails(Failed::LeftOut);
}

bool ImageCommands::createThumbnails(Failed failed)
{
    // The run's success flag is dropped. true only means the run started, even if pictures failed.
    const bool ran = runThumbnails(failed).has_value();
    // The EXIF texts are reread even when the thumbnail run could not start.
    rereadExifTexts();
    return ran;
}

void ImageCommands::rereadExifTexts()
{
    BusyScope busy(m_prompts);
    const bool extended = m_project.style.flag(keys::extendedExif), withoutGps = m_project.style.flag(keys::stripGps);
    std::vector<std::filesystem::path> paths;
    for (const ImageEntry &entry : m_project.images)
        paths.push_back(FsPath(entry.originalPath));
    std::vector<std::string> texts(paths.size());
    imaging::ImagingContext::Options options;
    options.pixelLimit = pixelLimit;
    // The texts are read on worker threads into texts. The second callback copies each one into
    // the project, so the project is written only there.
    imaging::WorkerPool(0, options)
        .run(
            paths.size(),
            [&](imaging::ImagingContext &, std::size_t k) {
                // Each worker writes only its own slot k, which is why the vector is sized before
                // the pool runs and never resized.
                texts[k] = imaging::ReadExifText(paths[k], extended, withoutGps);
                // A default outcome, so reading an EXIF text is never listed as a failure.
                return imaging::PictureOutcome{};
            },
            [&](std::size_t k, imaging::PictureOutcome &) {
                m_prompts.pumpEvents();
                m_project.images[k].exifText = QString::fromStdString(texts[k]);
            });
}

bool ImageCommands::makeWebImage(int index)
{
    // When the resize option is off this is false as well, with no run and no count.
    if (index < 0 || index >= int(m_project.images.size()) || !m_project.style.flag(keys::resizeImages))
        return false;
    const FileStep step = runPictures({index}, WebImagesOnly(false)).front().webImage;
    CountEach(m_prompts, AlbumFile::WebImage, step);
    return MadeWhole(step);
}

void ImageCommands::resizeImages()
{
    BusyScope busy(m_prompts);
    m_prompts.progressBegin(100, QStringLiteral("Resize images ..."));
    m_prompts.status(QString());
    startList();
    for (const PictureFileSteps &steps : runPictures(allPictures(), WebImagesOnly(true)))
        CountEach(m_prompts, AlbumFile::WebImage, steps.webImage);
    m_prompts.progressEnd();
    // The totals are computed afresh from the project rather than from this run's steps.
    updateStatusTotals();
    reportRun(false);
}

void ImageCommands::createAll(Rebuild rebuild, Failed failed, const CleanupGuard *sharedGuard)
{
    // A new choice keeps the refusals admit() listed.
    if (failed == Failed::Kept)
        startList();
    // Reset first, so thumbnailSizes() is empty when the run does not start.
    m_thumbnailSizes.reset();
    if (!readyForThumbnails())
        return;
    {
        BusyScope busy(m_prompts);
        startThumbnailRun(QStringLiteral("Resize thumbs and images ... "));

        // A guard of its own is created only when no shared one is given. emplace returns a
        // reference to it, and the optional lives in this block as long as run does.
        std::optional<CleanupGuard> ownGuard;
        const PictureWork work{.thumbnails = true,
                               .webImages = true,
                               .exifTexts = true,
                               .rebuild = rebuild,
                               .leaveOutFailed = failed == Failed::LeftOut,
                               .withProgress = true,
                               .removeStaleWebImages = true,
                               .downloadCopies = true};
        PictureRun run(m_project, m_prompts, m_failures, sharedGuard ? *sharedGuard : ownGuard.emplace(m_project, m_dataFolder),
                       pixelLimit, allPictures(), work);
        run.run();
        for (const PictureFileSteps &steps : run.steps()) {
            CountForCreateAll(m_prompts, AlbumFile::Thumbnail, steps.thumbnail);
            CountForCreateAll(m_prompts, AlbumFile::WebImage, steps.webImage);
        }
        m_prompts.progressEnd();
        // The totals and thumbnail sizes are taken before dropFailedPictures changes the project.
        // The status line after it is built on the changed project.
        const PictureFileTotals totals = run.totals();
        m_thumbnailSizes = run.thumbnailSizes();
        run.dropFailedPictures();
        m_prompts.status(PictureTotalsLine(m_project, totals));
    }
    reportRun(failed == Failed::LeftOut);
}

int ImageCommands::addImages(const QStringList &files)
{
    // An empty project gets nothing added: 0 is returned and nothing is shown.
    if (m_project.images.empty())
        return 0;
    const std::size_t before = m_project.images.size();
    BusyScope busy(m_prompts);
    // The bar's range is one step per chosen file. ReadablePictures advances it once for each file
    // it reads.
    m_prompts.progressBegin(int(files.size()), QStringLiteral("Add thumbs ... "));
    startList();
    // Files no reader can open are left out before anything is added.
    std::vector<int> added;
    for (const QString &file : ReadablePictures(admit(files), pixelLimit, m_prompts, m_failures)) {
        // Each new picture's index is the album size before its push_back, so added holds
        // consecutive indexes at the end of the album.
        added.push_back(int(m_project.images.size()));
        m_project.images.push_back(m_project.newPicture(file, added.back()));
    }
    if (!added.empty()) {
        PictureWork thumbnails = ThumbnailsOnly(false);
        thumbnails.exifTexts = true;
        // Thumbnails and EXIF texts are made in one run and web images in a second. Both cover
        // only the new indexes, so made[k] and copied[k] line up with added[k].
        const std::vector<PictureFileSteps> made = runPictures(added, thumbnails);
        const std::vector<PictureFileSteps> copied = runPictures(added, WebImagesOnly(false));
        // A new picture without its thumbnail or web image would leave a hole in the album.
        for (std::size_t k = added.size(); k-- > 0;) {
            CountEach(m_prompts, AlbumFile::Thumbnail, made[k].thumbnail);
            CountEach(m_prompts, AlbumFile::WebImage, copied[k].webImage);
            if (!MadeWhole(made[k].thumbnail) || !MadeWhole(copied[k].webImage))
                m_project.deletePicture(added[k]);
        }
        updateStatusTotals();
    }
    m_prompts.progressEnd();
    // The count after deletions. For example, 5 readable files of which 2 lose a file give 3.
    return int(m_project.images.size() - before);
}

void ImageCommands::reportAdded(int count)
{
    // Shown whether or not gatherFailures was called.
    reportFailures(true);
    if (count == 0)
        m_prompts.inform(QStringLiteral("No thumbnails added"));
    else
        m_prompts.inform(QStringLiteral("Added %1 thumbnails").arg(count));
}

bool ImageCommands::transformOriginal(int index, imaging::JpegTransform transform)
{
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    startList();
    BusyScope busy(m_prompts);
    imaging::ImagingContext::Options options;
    options.pixelLimit = pixelLimit;
    imaging::ImagingContext context(options);
    const std::string failure =
        imaging::TransformJpegFile(context, FsPath(m_project.images[std::size_t(index)].originalPath), transform);
    // An empty string means the transform succeeded. Otherwise it holds the reason that is shown.
    if (!failure.empty()) {
        m_prompts.error(QString::fromStdString(failure));
        return false;
    }
    // The web image is remade first and then the thumbnail, each from the rewritten original and
    // each in its own run.
    CountEach(m_prompts, AlbumFile::WebImage, runPictures({index}, WebImagesOnly(false)).front().webImage);
    CountEach(m_prompts, AlbumFile::Thumbnail, runPictures({index}, ThumbnailsOnly(false)).front().thumbnail);
    // True only if neither remake listed a failure, since startList cleared the list at the start
    // unless failures are being gathered.
    return m_failures.isEmpty();
}

PictureFileTotals ImageCommands::updateStatusTotals()
{
    const PictureFileTotals totals = PictureFileTotals::of(m_project);
    m_prompts.status(PictureTotalsLine(m_project, totals));
    return totals;
}

}
