/*
 * Implements "Create All" for the image commands. For each picture it decides whether the
 * thumbnail and web image, with their double-size files, are made, kept or refused. The needed
 * files are made on the worker pool, and each result is applied to the project in album order
 * while the workers go on. One record per output folder says what each written file was made from;
 * it decides what is up to date and is stored at the end. createAll wraps the run with busy state,
 * progress, totals, thumbnail sizes, removal of failed pictures, automatic save and the failure
 * report.
 */
#include "commands/ImageCommands.h"

#include "commands/MadeFiles.h"
#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "imaging/ExifText.h"
#include "site/CleanupGuard.h"
#include "site/PagePieces.h"

#include <QFile>
#include <QSet>

namespace kelmo {

namespace fs = std::filesystem;
using imaging::PictureOutcome;

// One "Create All" over the project's pictures: what each picture needs (plan), its files made on
// the workers from one decode (make), and the project's side of each, strictly in album order
// (book). Only pictures with a file to make go to the workers; the others are booked between them.
class ImageCommands::CreateAllRun {
public:
    CreateAllRun(ImageCommands &commands, Rebuild rebuild, Failed failed, const CleanupGuard &guard);
    CreateAllRun(const CreateAllRun &) = delete;
    CreateAllRun &operator=(const CreateAllRun &) = delete;

    // Must run before totals, thumbnailSizes and dropFailedPictures, which read what it planned
    // and made.
    void run();
    // From what the run already knows of each file it kept or made; only the rest is asked of the disk.
    Totals totals() const;
    ThumbnailSizes thumbnailSizes() const;
    // With Failed::LeftOut: the pictures whose thumbnail failed leave the project.
    void dropFailedPictures();

private:
    // Each file is made, kept as it is, or refused (then listed already).
    enum class Step { Make, Keep, Refused };
    // One file a picture may produce. Besides the planned step, it keeps the record entry and disk
    // status read while planning, so that sizes can later be told without asking the disk again.
    struct Output {
        fs::path path;
        Step step = Step::Make;
        // What the file there was made from, when its record says, and its status (links kept).
        MadeFrom from;
        FileStamp now;
    };
    // Filled by plan() before any worker starts, and only read afterwards.
    struct Plan {
        fs::path original;
        MadeFrom source;
        Output thumbnail, webImage;
        // With the images folder being the photo folder the original is its own web image.
        bool ownWebImage = false;
        // True when double-size files are on and this picture's double-size names are free.
        bool doubles = false;
    };
    // Written only by the worker making this picture, and read later by book and totals.
    struct Made {
        imaging::AlbumPictureOutcome files;
        // The error text of copying the original as its web image; it is empty on success or when
        // nothing was copied.
        QString copyFailure;
    };

    void plan(std::size_t i);
    // What the output at its path was made from and what to do with it: one status call answers both.
    void planOutput(Output &output, const WrittenFiles &record, WrittenKind kind, const Plan &plan, const QByteArray &settings);
    // A file at the single size is kept only while its double is kept too: the two are made together.
    void planWithDouble(Output &single, const WrittenFiles &record, WrittenKind kind, const Plan &plan,
                        const QByteArray &settings);
    // Web images Kelmo wrote that no picture makes or keeps any more go first; one to be made again
    // stays until its successor is complete.
    void removeStaleFiles();
    void make(imaging::ImagingContext &context, std::size_t i);
    void book(std::size_t i);
    // False when the picture has no thumbnail.
    bool bookThumbnail(std::size_t i, imaging::Size originalSize);
    void bookWebImage(std::size_t i, imaging::Size originalSize);
    // A double that failed is listed; its picture keeps the single size.
    void recordDouble(WrittenFiles &record, WrittenKind kind, const fs::path &single, const Plan &plan,
                      const QByteArray &settings, const PictureOutcome &made);
    void storeRecords();
    // Only pictures with a file to make go to the workers.
    bool needsWork(std::size_t i) const;
    // Every picture counts unless the run uses Failed::LeftOut and the picture's thumbnail failed.
    bool counted(std::size_t i) const;
    qint64 bytesOf(const Output &output, const PictureOutcome &outcome, const QString &path) const;
    QSize thumbnailSize(const Plan &plan, const PictureOutcome &outcome, const QString &path) const;

    ImageCommands &m_commands;
    AlbumProject &m_project;
    Prompts &m_prompts;
    const Rebuild m_rebuild;
    const Failed m_failed;
    // Either the caller's guard or one owned by createAll that outlives the run.
    const CleanupGuard &m_guard;
    // With photo size on, web images are scaled and get names of their own; with it off, the
    // original is copied under its file name.
    const bool m_photoSize;
    const bool m_doubles;
    const DoubleSizeNames m_doubleNames;
    const QByteArray m_thumbnailSettings;
    const QByteArray m_webImageSettings;
    // The settings shared by every picture; make copies the job and adds the picture's paths.
    imaging::AlbumPictureJob m_job;
    // One record per folder, also when thumbnails and web images share theirs.
    WrittenFiles m_thumbnailsRecord;
    std::optional<WrittenFiles> m_ownImagesRecord;
    // Refers to m_ownImagesRecord when the folders differ, else to m_thumbnailsRecord. It is
    // declared after both, so it is bound only after they exist.
    WrittenFiles &m_imagesRecord;
    // These vectors are indexed like project.images and sized in the constructor, so pictures must
    // not be added or removed while the run is used, except by dropFailedPictures.
    std::vector<Plan> m_plans;
    std::vector<Made> m_made;
    std::vector<bool> m_thumbnailOk;
    // Warnings from all pictures, shown together in one message at the end of run.
    PictureReport m_warnings;
};

ImageCommands::CreateAllRun::CreateAllRun(ImageCommands &commands, Rebuild rebuild, Failed failed, const CleanupGuard &guard)
    : m_commands(commands)
    , m_project(commands.m_project)
    , m_prompts(commands.m_prompts)
    , m_rebuild(rebuild)
    , m_failed(failed)
    , m_guard(guard)
    , m_photoSize(commands.photoSizeOn())
    , m_doubles(commands.hiDpiOn())
    , m_doubleNames(m_project)
    , m_thumbnailSettings(commands.thumbnailDigest(true))
    , m_webImageSettings(commands.webImageDigest())
    , m_thumbnailsRecord(commands.thumbnailsFolder())
    , m_ownImagesRecord(NormalizeFolder(commands.imagesFolder()) != NormalizeFolder(commands.thumbnailsFolder())
                            ? std::optional<WrittenFiles>(std::in_place, commands.imagesFolder())
                            : std::nullopt)
    , m_imagesRecord(m_ownImagesRecord ? *m_ownImagesRecord : m_thumbnailsRecord)
    , m_plans(m_project.images.size())
    , m_made(m_project.images.size())
    , m_thumbnailOk(m_project.images.size(), true)
{
    m_job.thumbnailSettings = commands.thumbnailSettings();
    m_job.webImageSettings = commands.webImageSettings();
    // The job scales web images only with photo size on; otherwise make copies the original.
    m_job.scaleForWebImage = m_photoSize;
    // EXIF text is read on every decode, so made pictures get their text from the same pass.
    m_job.readExif = true;
    m_job.extendedExif = m_project.style.flag(keys::extendedExif);
    m_job.exifWithoutGps = m_project.style.flag(keys::stripGps);
}

void ImageCommands::CreateAllRun::run()
{
    const std::size_t count = m_plans.size();
    for (std::size_t i = 0; i < count; ++i)
        plan(i);
    // Stale files are removed after planning has read the records and before any new file is made.
    removeStaleFiles();

    // work lists picture indices in album order, so work[k] grows with k.
    std::vector<std::size_t> work;
    for (std::size_t i = 0; i < count; ++i) {
        if (needsWork(i))
            work.push_back(i);
    }
    std::size_t booked = 0;
    // bookUpTo books every picture below end that is not booked yet, so pictures with nothing to
    // make are booked as the made pictures around them finish. For example, with work {1, 4},
    // finishing work[0] books 0 and 1, finishing work[1] books 2, 3 and 4, and the last call books
    // the rest. The pool's callbacks must come after each make and in order of k.
    const auto bookUpTo = [&](std::size_t end) {
        for (; booked < end; ++booked)
            book(booked);
    };
    m_commands.pool().run(
        work.size(),
        [&](imaging::ImagingContext &context, std::size_t k) {
            make(context, work[k]);
            // Results go to m_made, so the pool is handed an empty outcome.
            return PictureOutcome{};
        },
        [&](std::size_t k, PictureOutcome &) { bookUpTo(work[k] + 1); });
    // Books the pictures after the last one made, or all of them when none needed work.
    bookUpTo(count);
    // The records are stored only after every picture has been booked.
    storeRecords();
    if (!m_warnings.isEmpty())
        m_prompts.warn(m_warnings.lines());
}

void ImageCommands::CreateAllRun::plan(std::size_t i)
{
    const ImageEntry &entry = m_project.images[i];
    Plan &plan = m_plans[i];
    plan.original = FsPath(entry.originalPath);
    plan.source = OriginalNow(plan.original);
    plan.doubles = m_doubles && m_doubleNames.free(int(i));
    plan.thumbnail.path = FsPath(m_project.thumbnailPathFor(entry.originalPath));
    // With photo size, WebImageFileName names the web image, taking the jpeg2000 flag into
    // account; without it, the web image is the original's file name in the images folder.
    plan.webImage.path = FsPath(m_commands.imagesFolder()) /
        (m_photoSize ? imaging::WebImageFileName(plan.original, m_project.style.flag(keys::jpeg2000)) : FsPath(entry.fileName));
    planWithDouble(plan.thumbnail, m_thumbnailsRecord, WrittenKind::Thumbnail, plan, m_thumbnailSettings);
    std::error_code code;
    // When the images folder is the photo folder, the target is the original itself: it is kept
    // and never copied onto itself. With the error-code form of equivalent, a missing file counts
    // as not equivalent instead of throwing.
    plan.ownWebImage = !m_photoSize && fs::equivalent(plan.original, plan.webImage.path, code);
    if (plan.ownWebImage)
        plan.webImage.step = Step::Keep;
    else if (m_photoSize)
        planWithDouble(plan.webImage, m_imagesRecord, WrittenKind::WebImage, plan, m_webImageSettings);
    else
        planOutput(plan.webImage, m_imagesRecord, WrittenKind::WebImage, plan, m_webImageSettings);
}

void ImageCommands::CreateAllRun::planOutput(Output &output, const WrittenFiles &record, WrittenKind kind, const Plan &plan,
                                             const QByteArray &settings)
{
    const QString path = PathText(output.path);
    output.now = StampOf(path, Links::Keep);
    // The record is looked up by file name alone, since each folder has a record of its own.
    output.from = record.madeFrom(PathText(output.path.filename()), kind, output.now);
    // A file the guard spares is never overwritten: the picture is listed as failed and the output
    // is refused.
    if (m_guard.sparesFile(path, output.now)) {
        m_commands.fail(PathText(plan.original), RefusedTarget(path));
        output.step = Step::Refused;
    } else {
        // Rebuild::Everything makes every file that is not refused. Changed keeps a file only
        // while its record matches the original's current state and the settings digest.
        output.step = m_rebuild == Rebuild::Changed && UpToDate(output.from, plan.source, settings) ? Step::Keep : Step::Make;
    }
}

void ImageCommands::CreateAllRun::planWithDouble(Output &single, const WrittenFiles &record, WrittenKind kind, const Plan &plan,
                                                 const QByteArray &settings)
{
    planOutput(single, record, kind, plan, settings);
    // A refused single stops here, and so does a run without doubles.
    if (!plan.doubles || single.step == Step::Refused)
        return;
    // A single kept whose original is too small for a double has none to keep.
    if (single.step == Step::Keep &&
        !imaging::DoubleSizeOf({single.from.originalWidth, single.from.originalHeight}, {single.from.width, single.from.height}))
        return;
    Output doubled;
    doubled.path = imaging::DoubleSizeFileName(single.path);
    planOutput(doubled, record, kind, plan, settings);
    // The double has no Output of its own: it is made whenever the single is, through
    // job.doubleSize. Its step therefore decides the pair, e.g. a kept single with a double to
    // make becomes Make.
    if (doubled.step != Step::Keep)
        single.step = doubled.step;
}

void ImageCommands::CreateAllRun::removeStaleFiles()
{
    m_commands.removeStaleWebImages(m_imagesRecord, m_guard);
    // With doubles off, thumbnail doubles left from earlier runs are removed.
    if (!m_doubles)
        m_commands.removeThumbnailDoubles(m_commands.allPictures(), m_doubleNames, m_thumbnailsRecord, m_guard);
}

bool ImageCommands::CreateAllRun::needsWork(std::size_t i) const
{
    return m_plans[i].thumbnail.step == Step::Make || m_plans[i].webImage.step == Step::Make;
}

// On a worker: touches nothing but its own picture's results.
void ImageCommands::CreateAllRun::make(imaging::ImagingContext &context, std::size_t i)
{
    const Plan &plan = m_plans[i];
    Made &made = m_made[i];
    const bool webImage = plan.webImage.step == Step::Make;
    imaging::AlbumPictureJob job = m_job;
    job.doubleSize = plan.doubles;
    // An empty path tells the job to skip that file.
    job.thumbnail = plan.thumbnail.step == Step::Make ? plan.thumbnail.path : fs::path();
    // Copies are not part of the job, so the web image path is set only with photo size on.
    job.webImage = webImage && m_photoSize ? plan.webImage.path : fs::path();
    // When only a copy is needed the original is not decoded, but its EXIF text is still read,
    // because book stores it for every picture that needed work.
    if (job.thumbnail.empty() && job.webImage.empty())
        made.files.exifText = imaging::ReadExifText(plan.original, job.extendedExif);
    else
        made.files = imaging::MakeAlbumPictureFiles(context, plan.original, job);
    if (webImage && !m_photoSize)
        made.copyFailure =
            CopyOriginal(PathText(plan.original), PathText(plan.webImage.path), m_project.style.flag(keys::stripGps)).error;
}

void ImageCommands::CreateAllRun::book(std::size_t i)
{
    const Plan &plan = m_plans[i];
    const Made &result = m_made[i];
    ImageEntry &entry = m_project.images[i];
    // Called for every picture, made or kept, so events and progress keep moving across long
    // stretches of kept pictures.
    m_prompts.pumpEvents();
    m_prompts.progressStep(PercentOf(i, m_plans.size()), {});
    m_prompts.progressCount(int(i) + 1, int(m_plans.size()));
    const PictureOutcome &thumbnail = result.files.thumbnail, &webImage = result.files.webImage;
    // A picture gets one warning at most: the thumbnail's when it has one, else the web image's.
    const std::string &warning = thumbnail.warning.empty() ? webImage.warning : thumbnail.warning;
    if (!warning.empty())
        m_warnings.add(entry.originalPath, QString::fromStdString(warning));
    // decoded is true exactly when make ran MakeAlbumPictureFiles for this picture.
    const bool decoded = plan.thumbnail.step == Step::Make || (m_photoSize && plan.webImage.step == Step::Make);
    // The original's size: from this decode, else from the record of the thumbnail kept.
    const imaging::Size originalSize =
        decoded ? thumbnail.original : imaging::Size{plan.thumbnail.from.originalWidth, plan.thumbnail.from.originalHeight};

    m_thumbnailOk[i] = bookThumbnail(i, originalSize);
    // A picture leaving the project takes the web image just made for it along.
    if (m_failed == Failed::LeftOut && !m_thumbnailOk[i]) {
        if (plan.webImage.step == Step::Make && (m_photoSize ? webImage.ok() : result.copyFailure.isEmpty()))
            QFile::remove(PathText(plan.webImage.path));
        // The web image's double is removed only when one was actually written, not when it was
        // reported as not needed.
        if (plan.webImage.step == Step::Make && m_photoSize && result.files.webImageDouble.ok() &&
            !result.files.webImageDouble.notNeeded)
            QFile::remove(PathText(imaging::DoubleSizeFileName(plan.webImage.path)));
        return;
    }
    bookWebImage(i, originalSize);
    // Without photo size the web image is the original itself, so it takes the original's size; an
    // unknown size is skipped.
    if (!m_photoSize && originalSize.width > 0)
        m_project.setWebImageSize(int(i), originalSize.width, originalSize.height);
    // The EXIF text is replaced only for pictures that went to the workers; the others keep
    // theirs.
    if (needsWork(i))
        entry.exifText = QString::fromStdString(result.files.exifText);
}

bool ImageCommands::CreateAllRun::bookThumbnail(std::size_t i, imaging::Size originalSize)
{
    const Plan &plan = m_plans[i];
    const PictureOutcome &thumbnail = m_made[i].files.thumbnail;
    switch (plan.thumbnail.step) {
    case Step::Make:
        m_prompts.albumFileDone(AlbumFile::Thumbnail, thumbnail.ok());
        if (!thumbnail.ok()) {
            // A failed thumbnail is listed, and false marks the picture as having no thumbnail.
            m_commands.fail(m_project.images[i].originalPath, QString::fromStdString(thumbnail.failure));
            return false;
        }
        m_thumbnailsRecord.add(PathText(plan.thumbnail.path.filename()), WrittenKind::Thumbnail,
                               MadeFromOutcome(plan.source, m_thumbnailSettings, thumbnail));
        m_commands.thumbnailMade(int(i), plan.thumbnail.path, thumbnail.original, thumbnail.written);
        if (plan.doubles)
            recordDouble(m_thumbnailsRecord, WrittenKind::Thumbnail, plan.thumbnail.path, plan, m_thumbnailSettings,
                         m_made[i].files.thumbnailDouble);
        return true;
    case Step::Keep:
        m_prompts.albumFileKept(AlbumFile::Thumbnail);
        // A kept thumbnail is booked with the sizes from its record, without reading the file.
        m_commands.thumbnailMade(int(i), plan.thumbnail.path, originalSize,
                                 {plan.thumbnail.from.width, plan.thumbnail.from.height});
        return true;
    // A refused thumbnail was already listed while planning.
    case Step::Refused: break;
    }
    return false;
}

void ImageCommands::CreateAllRun::bookWebImage(std::size_t i, imaging::Size originalSize)
{
    const Plan &plan = m_plans[i];
    const Made &result = m_made[i];
    ImageEntry &entry = m_project.images[i];
    const PictureOutcome &webImage = result.files.webImage;
    if (plan.webImage.step == Step::Keep) {
        m_prompts.albumFileKept(AlbumFile::WebImage);
        if (m_photoSize)
            m_commands.webImageMade(int(i), plan.webImage.path, {plan.webImage.from.width, plan.webImage.from.height});
        else
            entry.webImageName = entry.fileName;
        return;
    }
    // A refused web image was listed while planning and is left alone here.
    if (plan.webImage.step != Step::Make)
        return;
    const bool ok = m_photoSize ? webImage.ok() : result.copyFailure.isEmpty();
    m_prompts.albumFileDone(AlbumFile::WebImage, ok);
    if (ok) {
        // For a copy there is no outcome from the job, so the record gets one that holds only the
        // original's size.
        PictureOutcome copied;
        copied.original = originalSize;
        m_imagesRecord.add(PathText(plan.webImage.path.filename()), WrittenKind::WebImage,
                           MadeFromOutcome(plan.source, m_webImageSettings, m_photoSize ? webImage : copied));
        if (m_photoSize)
            m_commands.webImageMade(int(i), plan.webImage.path, webImage.written);
        else
            entry.webImageName = entry.fileName;
        if (m_photoSize && plan.doubles)
            recordDouble(m_imagesRecord, WrittenKind::WebImage, plan.webImage.path, plan, m_webImageSettings,
                         result.files.webImageDouble);
    } else if (!m_photoSize) {
        m_commands.fail(entry.originalPath, result.copyFailure);
    } else if (plan.thumbnail.step != Step::Make || webImage.failure != result.files.thumbnail.failure) {
        // A picture that cannot be read is listed once.
        m_commands.fail(entry.originalPath, QString::fromStdString(webImage.failure));
    }
}

void ImageCommands::CreateAllRun::recordDouble(WrittenFiles &record, WrittenKind kind, const fs::path &single, const Plan &plan,
                                               const QByteArray &settings, const PictureOutcome &made)
{
    const QString name = PathText(imaging::DoubleSizeFileName(single).filename());
    // notNeeded means the original is too small for a double, so any old double file is deleted
    // through DeleteWrittenFile, with the record and guard passed in; the single is still booked.
    if (made.notNeeded)
        (void)DeleteWrittenFile(PathText(single.parent_path()) + u'/', name, kind, record, m_guard);
    else if (made.ok())
        record.add(name, kind, MadeFromOutcome(plan.source, settings, made));
    else
        m_commands.fail(PathText(plan.original), QString::fromStdString(made.failure));
}

void ImageCommands::CreateAllRun::storeRecords()
{
    for (WrittenFiles *record : {&m_thumbnailsRecord, &m_imagesRecord}) {
        // A failed store is shown as a warning, and the other record is still stored.
        if (const FileResult stored = record->store(); !stored.ok())
            m_prompts.warn(stored.error);
    }
}

bool ImageCommands::CreateAllRun::counted(std::size_t i) const
{
    return m_failed != Failed::LeftOut || m_thumbnailOk[i];
}

qint64 ImageCommands::CreateAllRun::bytesOf(const Output &output, const PictureOutcome &outcome, const QString &path) const
{
    // When path is the output's own, what the run knows is used: a kept regular file's size from
    // its status, or a made file's size from its outcome. Otherwise the disk is asked, and a
    // negative answer counts as 0.
    if (PathText(output.path) == path) {
        if (output.step == Step::Keep && output.now.isFile())
            return output.now.size;
        if (output.step == Step::Make && outcome.ok() && outcome.fileSize > 0)
            return qint64(outcome.fileSize);
    }
    return std::max<qint64>(0, FileSizeOf(path));
}

QSize ImageCommands::CreateAllRun::thumbnailSize(const Plan &plan, const PictureOutcome &outcome, const QString &path) const
{
    // Known sizes are taken from the record for a kept thumbnail and from the outcome for one made
    // successfully. Otherwise the file is read, and an unreadable one gives 0 x 0.
    const imaging::Size known = plan.thumbnail.step == Step::Keep
        ? imaging::Size{plan.thumbnail.from.width, plan.thumbnail.from.height}
        : plan.thumbnail.step == Step::Make && outcome.ok() ? outcome.written
                                                            : imaging::Size{};
    if (PathText(plan.thumbnail.path) == path && known.width > 0 && known.height > 0)
        return QSize(known.width, known.height);
    return PictureFileSize(path).value_or(QSize(0, 0));
}

ImageCommands::Totals ImageCommands::CreateAllRun::totals() const
{
    Totals totals;
    for (std::size_t i = 0; i < m_plans.size(); ++i) {
        if (!counted(i))
            continue;
        const ImageEntry &entry = m_project.images[i];
        const imaging::AlbumPictureOutcome &files = m_made[i].files;
        totals.thumbnails += bytesOf(m_plans[i].thumbnail, files.thumbnail, entry.thumbnailPath);
        // Copies pass an empty outcome, so a copied web image is sized from its kept status or
        // from the disk.
        totals.images += bytesOf(m_plans[i].webImage, m_photoSize ? files.webImage : PictureOutcome{},
                                 m_commands.imagesFolder() + entry.fileName);
    }
    return totals;
}

ThumbnailSizes ImageCommands::CreateAllRun::thumbnailSizes() const
{
    ThumbnailSizes sizes;
    for (std::size_t i = 0; i < m_plans.size(); ++i) {
        if (counted(i))
            sizes.add(thumbnailSize(m_plans[i], m_made[i].files.thumbnail, m_project.images[i].thumbnailPath));
    }
    return sizes;
}

void ImageCommands::CreateAllRun::dropFailedPictures()
{
    // Runs backwards so that deleting picture i leaves the indices still to check unchanged. After
    // this the run's indices no longer match the project, so totals and thumbnailSizes must be
    // read first, as createAll does.
    for (std::size_t i = m_plans.size(); i-- > 0;) {
        if (!counted(i))
            m_project.deletePicture(int(i));
    }
}

void ImageCommands::createAll(Rebuild rebuild, Failed failed, const CleanupGuard *sharedGuard)
{
    // A new choice keeps the refusals admit() listed.
    if (failed == Failed::Kept) {
        m_failures.clear();
    }
    // Reset first, so that a run which cannot start leaves no sizes from an earlier run.
    m_thumbnailSizes.reset();
    if (!readyForThumbnails())
        return;
    {
        // The busy state ends at the closing brace, before the save and the failure report.
        BusyScope busy(m_prompts);
        startThumbnailRun(QStringLiteral("Resize thumbs and images ... "));

        std::optional<CleanupGuard> ownGuard;
        // ownGuard is made only when no guard was shared. It is declared before run so that it
        // outlives it.
        CreateAllRun run(*this, rebuild, failed, sharedGuard ? *sharedGuard : ownGuard.emplace(m_project, m_dataFolder));
        run.run();
        m_prompts.progressEnd();
        // Totals and sizes are taken before failed pictures are dropped, while indices still
        // match.
        m_totals = run.totals();
        m_thumbnailSizes = run.thumbnailSizes();
        run.dropFailedPictures();
        m_prompts.status(statusLine(m_totals));
    }
    // The save happens only when an autoSave callback is set.
    if (autoSave)
        autoSave();
    reportFailures(failed == Failed::LeftOut);
}

}
