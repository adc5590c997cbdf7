#include "commands/ImageCommands.h"

#include "commands/MadeFiles.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "imaging/ExifText.h"
#include "imaging/FileIO.h"
#include "imaging/Orientation.h"
#include "imaging/PictureJobs.h"
#include "imaging/PublishedCopy.h"
#include "imaging/WorkerPool.h"
#include "site/CleanupGuard.h"
#include "site/PagePieces.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <optional>

namespace kelmo {

namespace {

namespace fs = std::filesystem;
using imaging::PictureOutcome;
using imaging::SizeRatio;

// The imaging layer takes the choices of the project's lists by their index.
static_assert(int(ThumbnailRatio::WidthIsMaxSize) == int(SizeRatio::WidthIsMaxSize) &&
              int(ThumbnailRatio::HeightIsMaxSize) == int(SizeRatio::HeightIsMaxSize) &&
              int(ThumbnailRatio::LongerSideIsMaxSize) == int(SizeRatio::LongerSideIsMaxSize) &&
              int(ThumbnailRatio::SquareOfMaxSize) == int(SizeRatio::SquareOfMaxSize) &&
              int(ImageRatio::LongerSideIsMaxSize) == int(SizeRatio::LongerSideIsMaxSize));
static_assert(std::size(kResamplingFilter) == std::tuple_size_v<decltype(imaging::kResampleFilters)> &&
              int(ResamplingFilter::Lanczos3) == imaging::kLanczos3);

// A picture is read only far enough to know its size: a reduced decode is plenty.
PictureOutcome readSize(imaging::ImagingContext &context, const fs::path &original, bool upright)
{
    PictureOutcome outcome;
    try {
        outcome.original = imaging::LoadUprightPicture(context, original, upright, [](imaging::Size) {
                               return imaging::Size{1, 1};
                           }).original;
    } catch (const std::exception &error) {
        outcome.failure = error.what();
    }
    return outcome;
}

QByteArray digestOf(const QStringList &parts)
{
    return QCryptographicHash::hash(parts.join(u'|').toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

// Bump when the making of pictures changes, so that files made the old way are remade.
const QString kPictureWork = QStringLiteral("pictures 1");
// The same for the files at twice the size, which joins only while they are made.
const QString kDoubleWork = QStringLiteral("doubles 2");

}

const QStringList &PictureMasks()
{
    static const QStringList masks =
        QStringLiteral("*.jpg;*.jpeg;*.jpe;*.png;*.pnm;*.pgm;*.ppm;*.pcx;*.bmp;*.jp2;*.jpc;*.tif;*.tiff").split(u';');
    return masks;
}

FolderPictures PicturesInFolder(const QString &folder)
{
    FolderPictures found;
    std::error_code unreadable;
    for (const fs::directory_entry &file : fs::directory_iterator(FsPath(folder), unreadable)) {
        const std::string name = file.path().filename().string();
        std::error_code unknown;
        const QString extension = QString::fromLatin1(file.path().extension().string()).toLower();
        if (name.starts_with('.') || file.is_directory(unknown) || !PictureMasks().contains(u'*' + extension))
            continue;
        // From the bytes: PathText would refuse a name that is not valid UTF-8.
        const QString path = QFile::decodeName(QByteArray::fromStdString(file.path().string()));
        if (!QUtf8StringView(name).isValidUtf8())
            found.refused.add(path, QStringLiteral("the name is not valid UTF-8"));
        else if (const std::string reason = imaging::NotRegularFileReason(file.path()); !reason.empty())
            found.refused.add(path, QString::fromStdString(reason));
        else
            found.pictures << path;
    }
    std::sort(found.pictures.begin(), found.pictures.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return found;
}

ImageCommands::ImageCommands(AlbumProject &project, Prompts &prompts, const QString &dataFolder)
    : pixelLimit(imaging::kDefaultPixelLimit)
    , m_project(project)
    , m_prompts(prompts)
    , m_dataFolder(dataFolder)
{
}

imaging::WorkerPool ImageCommands::pool() const
{
    imaging::ImagingContext::Options options;
    options.pixelLimit = pixelLimit;
    return imaging::WorkerPool(0, options);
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

bool ImageCommands::photoSizeOn() const
{
    return m_project.style.flag(keys::resizeImages);
}

bool ImageCommands::hiDpiOn() const
{
    return m_project.style.flag(keys::highDensityImages);
}

bool ImageCommands::uprightOn() const
{
    return m_project.style.flag(keys::uprightPictures);
}

std::vector<bool> ImageCommands::makeFiles(const std::vector<int> &indexes, bool withProgress, const Output &kind,
                                           const OutputFor &outputFor, const FileMaker &make, const FileMade &madeFile)
{
    const CleanupGuard guard(m_project, m_dataFolder);
    std::vector<std::size_t> jobs;
    std::vector<fs::path> originals, outputs;
    std::vector<MadeFrom> sources;
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        const ImageEntry &entry = m_project.images[std::size_t(indexes[k])];
        const fs::path output = outputFor(entry);
        if (guard.sparesFile(PathText(output))) {
            fail(entry.originalPath, RefusedTarget(PathText(output)));
            continue;
        }
        jobs.push_back(k);
        originals.push_back(FsPath(entry.originalPath));
        sources.push_back(OriginalNow(originals.back()));
        outputs.push_back(output);
    }
    std::vector<bool> made(indexes.size(), false);
    if (jobs.empty())
        return made;
    WrittenFiles written(PathText(outputs.front().parent_path()));
    PictureReport warnings;
    pool().run(
        jobs.size(), [&](imaging::ImagingContext &context, std::size_t j) { return make(context, originals[j], outputs[j]); },
        [&](std::size_t j, PictureOutcome &outcome) {
            const int index = indexes[jobs[j]];
            m_prompts.pumpEvents();
            if (withProgress) {
                m_prompts.progressStep(PercentOf(jobs[j], indexes.size()), {});
                m_prompts.progressCount(int(jobs[j]) + 1, int(indexes.size()));
            }
            if (!outcome.warning.empty())
                warnings.add(PathText(originals[j]), QString::fromStdString(outcome.warning));
            if (!outcome.ok()) {
                fail(m_project.images[std::size_t(index)].originalPath, QString::fromStdString(outcome.failure));
                return;
            }
            made[jobs[j]] = true;
            if (outcome.notNeeded) {
                (void)DeleteWrittenFile(PathText(outputs[j].parent_path()) + u'/', PathText(outputs[j].filename()), kind.kind,
                                        written, guard);
                return;
            }
            written.add(PathText(outputs[j].filename()), kind.kind, MadeFromOutcome(sources[j], kind.settings, outcome));
            madeFile(index, outputs[j], outcome);
        });
    if (const FileResult stored = written.store(); !stored.ok())
        m_prompts.warn(stored.error);
    if (!warnings.isEmpty())
        m_prompts.warn(warnings.lines());
    return made;
}

void PictureReport::add(const QString &picture, const QString &reason)
{
    m_pictures.append(picture);
    m_lines.append(picture + QStringLiteral(": ") + reason);
}

void PictureReport::clear()
{
    m_pictures.clear();
    m_lines.clear();
}

QString PictureReport::lines() const
{
    return m_lines.join(QStringLiteral("\r\n"));
}

QString FolderNotMadeMessage(PictureFolder folder, const QString &path, const QString &reason)
{
    const QString heading = folder == PictureFolder::Thumbnails ? QStringLiteral("Cannot create Thumbnail Folder:")
                                                                : QStringLiteral("Cannot create Images Folder:");
    return reason.isEmpty() ? heading + QStringLiteral("\r\n") + path : FailureMessage(heading, path, reason);
}

void ImageCommands::makeDoubles(const std::vector<int> &indexes, const Output &kind, const OutputFor &outputFor,
                                const FileMaker &make, std::vector<bool> &made)
{
    const DoubleSizeNames names(m_project);
    const auto wanted = [&](std::size_t k) { return made[k] && names.free(indexes[k]); };
    std::vector<int> madeOnce;
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        if (wanted(k))
            madeOnce.push_back(indexes[k]);
    }
    const std::vector<bool> doubled = makeFiles(
        madeOnce, false, kind, [&](const ImageEntry &entry) { return imaging::DoubleSizeFileName(outputFor(entry)); }, make,
        [](int, const fs::path &, const PictureOutcome &) {});
    for (std::size_t k = 0, d = 0; k < indexes.size(); ++k) {
        if (wanted(k))
            made[k] = doubled[d++];
    }
}

void ImageCommands::fail(const QString &original, const QString &reason)
{
    m_failures.add(original, reason);
}

void ImageCommands::reportFailures(bool leftOut)
{
    if (m_failures.isEmpty())
        return;
    m_prompts.error(QStringLiteral("the following images are not processed, because an error occured:\r\n") + m_failures.lines() +
                    (leftOut ? QStringLiteral("\r\nThey were not added to the project.") : QString()));
}

imaging::ThumbnailSettings ImageCommands::thumbnailSettings() const
{
    const StyleSettings &style = m_project.style;
    const int quality = style.integer(keys::thumbnailQuality);
    const int ratioIndex = style.integer(keys::thumbnailRatio);
    imaging::ThumbnailSettings settings;
    settings.maxSize = style.integer(keys::thumbnailMaxSize);
    settings.ratio = SizeRatio(ratioIndex < 0 ? int(SizeRatio::LongerSideIsMaxSize) : ratioIndex);
    settings.effect = std::max(0, style.integer(keys::thumbnailEffect));
    settings.amount = style.integer(keys::thumbnailEffectAmount);
    settings.output = {quality, style.flag(keys::jpeg2000) ? imaging::Jpeg2000RateText(quality) : std::string()};
    settings.upright = uprightOn();
    return settings;
}

imaging::WebImageSettings ImageCommands::webImageSettings() const
{
    const StyleSettings &style = m_project.style;
    const int ratioIndex = style.integer(keys::imageRatio);
    const int filter = style.integer(keys::resamplingFilter);
    imaging::WebImageSettings settings;
    settings.maxSize = style.integer(keys::imageMaxSize);
    settings.ratio = SizeRatio(ratioIndex < 0 ? int(SizeRatio::LongerSideIsMaxSize) : ratioIndex);
    settings.onlyGreater = style.flag(keys::resizeOnlyLarger);
    settings.filter = filter < 0 ? imaging::kLanczos3 : filter;
    // The JPEG 2000 rate follows the thumbnail quality, as it always has.
    settings.output = {style.integer(keys::imageQuality),
                       style.flag(keys::jpeg2000) ? imaging::Jpeg2000RateText(style.integer(keys::thumbnailQuality))
                                                  : std::string()};
    settings.upright = uprightOn();
    return settings;
}

QStringList ImageCommands::switchesOn(std::initializer_list<StyleKey> keys) const
{
    // Only switches that are on join, so that the files of a project without them keep their digests.
    QStringList on;
    for (const StyleKey key : keys) {
        if (m_project.style.flag(key))
            on.append(QLatin1String(key.info().key));
    }
    return on;
}

QStringList ImageCommands::pictureSwitches() const
{
    return switchesOn({keys::uprightPictures, keys::highDensityImages}) + (hiDpiOn() ? QStringList{kDoubleWork} : QStringList{});
}

QByteArray ImageCommands::webImageDigest() const
{
    if (!photoSizeOn())
        return digestOf(QStringList{kPictureWork, QStringLiteral("copy")} + switchesOn({keys::stripGps}));
    const imaging::WebImageSettings web = webImageSettings();
    return digestOf(QStringList{kPictureWork, QStringLiteral("web"), QString::number(web.maxSize),
                                QString::number(int(web.ratio)), QString::number(web.onlyGreater), QString::number(web.filter),
                                QString::number(web.output.jpegQuality), QString::fromStdString(web.output.jpeg2000Options)} +
                    pictureSwitches());
}

QByteArray ImageCommands::thumbnailDigest(bool withWebImage) const
{
    const imaging::ThumbnailSettings thumbnail = thumbnailSettings();
    // Made together with its web image, the thumbnail comes from a decode at the web image's scale.
    return digestOf(QStringList{kPictureWork, QStringLiteral("thumbnail"), QString::number(thumbnail.maxSize),
                                QString::number(int(thumbnail.ratio)), QString::number(thumbnail.effect),
                                QString::number(thumbnail.amount), QString::number(thumbnail.output.jpegQuality),
                                QString::fromStdString(thumbnail.output.jpeg2000Options),
                                QString::fromLatin1(withWebImage && photoSizeOn() ? webImageDigest() : QByteArray("alone"))} +
                    pictureSwitches());
}

void ImageCommands::thumbnailMade(int index, const fs::path &output, imaging::Size original, imaging::Size written)
{
    ImageEntry &entry = m_project.images[std::size_t(index)];
    // Without web-size copies the photo page shows the original at its own size.
    if (!photoSizeOn())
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

void ImageCommands::webImageMade(int index, const fs::path &output, imaging::Size written)
{
    ImageEntry &entry = m_project.images[std::size_t(index)];
    m_project.setWebImageSize(index, written.width, written.height);
    entry.webImageName = PathText(output.filename());
    m_prompts.status(u'#' + QString::number(index) + u' ' +
                     (m_project.style.flag(keys::jpeg2000) ? PathText(output) : entry.webImageName));
}

std::vector<int> ImageCommands::allPictures() const
{
    std::vector<int> all(m_project.images.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void ImageCommands::removeStaleWebImages(WrittenFiles &record, const CleanupGuard &guard)
{
    const bool jpeg2000 = m_project.style.flag(keys::jpeg2000);
    const DoubleSizeNames doubles(m_project);
    QSet<QString> wanted;
    for (std::size_t i = 0; i < m_project.images.size(); ++i) {
        const ImageEntry &entry = m_project.images[i];
        if (!photoSizeOn()) {
            wanted.insert(entry.fileName);
            continue;
        }
        const QString name = PathText(imaging::WebImageFileName(FsPath(entry.originalPath), jpeg2000));
        wanted.insert(name);
        if (hiDpiOn() && doubles.free(int(i)))
            wanted.insert(DoubleSizeName(name));
    }
    for (const QString &name : record.names(WrittenKind::WebImage)) {
        if (!wanted.contains(name))
            (void)DeleteWrittenFile(imagesFolder(), name, WrittenKind::WebImage, record, guard);
    }
}

void ImageCommands::removeThumbnailDoubles(const std::vector<int> &indexes, const DoubleSizeNames &doubles, WrittenFiles &record,
                                           const CleanupGuard &guard)
{
    for (const int index : indexes) {
        if (!doubles.free(index))
            continue;
        const QString &original = m_project.images[std::size_t(index)].originalPath;
        const QString name = DoubleSizeName(FileNameOf(m_project.thumbnailPathFor(original)));
        (void)DeleteWrittenFile(thumbnailsFolder(), name, WrittenKind::Thumbnail, record, guard);
    }
}

std::vector<bool> ImageCommands::makeThumbnails(const std::vector<int> &indexes, bool withProgress)
{
    const imaging::ThumbnailSettings settings = thumbnailSettings();
    const Output kind{WrittenKind::Thumbnail, thumbnailDigest(false)};
    const OutputFor outputFor = [&](const ImageEntry &entry) { return FsPath(m_project.thumbnailPathFor(entry.originalPath)); };
    std::vector<bool> made = makeFiles(
        indexes, withProgress, kind, outputFor,
        [&](imaging::ImagingContext &context, const fs::path &original, const fs::path &output) {
            return imaging::MakeThumbnailFile(context, original, output, settings);
        },
        [&](int index, const fs::path &output, const PictureOutcome &outcome) {
            thumbnailMade(index, output, outcome.original, outcome.written);
            m_totals.add(m_project, m_project.images[std::size_t(index)]);
        });
    if (hiDpiOn()) {
        const imaging::ThumbnailSettings doubled = imaging::DoubleSize(settings);
        makeDoubles(
            indexes, kind, outputFor,
            [&](imaging::ImagingContext &context, const fs::path &original, const fs::path &output) {
                return imaging::MakeThumbnailFile(context, original, output, doubled);
            },
            made);
    } else {
        const CleanupGuard guard(m_project, m_dataFolder);
        WrittenFiles record(thumbnailsFolder());
        removeThumbnailDoubles(indexes, DoubleSizeNames(m_project), record, guard);
        (void)record.store();
    }
    for (const bool written : made)
        m_prompts.albumFileDone(AlbumFile::Thumbnail, written);
    return made;
}

bool ImageCommands::makeThumbnail(int index)
{
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    return makeThumbnails({index}, false).front();
}

void ImageCommands::startThumbnailRun(const QString &progressText)
{
    m_totals = {};
    m_prompts.progressBegin(100, progressText);
    m_prompts.status(QString());
    const int maxSize = m_project.style.integer(keys::thumbnailMaxSize);
    m_project.style.setInteger(keys::largestThumbnailWidth, maxSize);
    m_project.style.setInteger(keys::largestThumbnailHeight, maxSize);
}

bool ImageCommands::readyForThumbnails()
{
    if (m_project.images.empty()) {
        reportFailures(true);
        m_prompts.inform(QStringLiteral("Please select some images"));
        return false;
    }
    if (m_project.style.text(keys::albumFolder).isEmpty()) {
        m_prompts.inform(QStringLiteral("Please select an album folder for your project"));
        return false;
    }
    if (!IsFolder(thumbnailsFolder())) {
        const QString question = QStringLiteral("Thumbs map:\r\n%1\r\ndoes not exist, creat it?").arg(thumbnailsFolder());
        if (m_prompts.message(MessageKind::Confirmation, question, Buttons::YesNo) != Answer::Yes)
            return false;
        if (const FileResult made = MakeFolders(thumbnailsFolder()); !made.ok())
            m_prompts.error(FolderNotMadeMessage(PictureFolder::Thumbnails, thumbnailsFolder(), made.error));
        else if (const FileResult madeImages = MakeFolders(imagesFolder()); !madeImages.ok())
            m_prompts.error(FolderNotMadeMessage(PictureFolder::Images, imagesFolder(), madeImages.error));
    }
    return true;
}

bool ImageCommands::rebuildThumbnails(Failed failed)
{
    // A new choice keeps the refusals admit() listed.
    if (failed == Failed::Kept) {
        m_failures.clear();
    }
    if (!readyForThumbnails())
        return false;

    {
        BusyScope busy(m_prompts);
        startThumbnailRun(QStringLiteral("Resize thumbs ... "));

        // A picture whose thumbnail fails keeps its entry and its old thumbnail path.
        const std::vector<bool> made = makeThumbnails(allPictures(), true);
        m_prompts.progressEnd();

        for (int i = int(made.size()) - 1; i >= 0 && failed == Failed::LeftOut; --i) {
            if (!made[std::size_t(i)])
                m_project.deletePicture(i);
        }
        m_prompts.status(statusLine(m_totals));
    }
    if (autoSave)
        autoSave();
    reportFailures(failed == Failed::LeftOut);
    return m_failures.isEmpty();
}

QStringList ImageCommands::admit(const QStringList &files)
{
    // Letter case tells files apart where the file system's does.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const auto key = [](const QString &path) { return QDir::cleanPath(path).toCaseFolded(); };
#else
    const auto key = [](const QString &path) { return QDir::cleanPath(path); };
#endif
    QSet<QString> known;
    QHash<QString, QString> outputs;
    for (const ImageEntry &entry : m_project.images) {
        known.insert(key(entry.originalPath));
        outputs.insert(OutputStem(entry.originalPath), entry.originalPath);
    }
    QStringList admitted;
    for (const QString &file : files) {
        if (known.contains(key(file)))
            continue;
        if (file.contains(u'\n') || file.contains(u'\r'))
            fail(file, QStringLiteral("the name holds a line break"));
        else if (file.contains(QChar::ReplacementCharacter) || !file.isValidUtf16())
            fail(file, QStringLiteral("the name is not valid UTF-8"));
        else if (const QString problem = PlainFileNameProblem(FileNameOf(file)); !problem.isEmpty())
            fail(file, QStringLiteral("a project cannot keep its name: ") + problem);
        else if (outputs.contains(OutputStem(file)))
            fail(file,
                 QStringLiteral("its thumbnail and web image would take the names of those of ") +
                     outputs.value(OutputStem(file)));
        else {
            known.insert(key(file));
            outputs.insert(OutputStem(file), file);
            admitted.append(file);
        }
    }
    return admitted;
}

void ImageCommands::selectImages(const QStringList &files)
{
    const CleanupGuard guard(m_project, m_dataFolder);
    WrittenFiles written(thumbnailsFolder());
    for (const ImageEntry &entry : m_project.images) {
        const QString folder = entry.thumbnailPath.left(entry.thumbnailPath.size() - FileNameOf(entry.thumbnailPath).size());
        for (const QString &name : {FileNameOf(entry.thumbnailPath), DoubleSizeName(FileNameOf(entry.thumbnailPath))})
            (void)DeleteWrittenFile(folder, name, WrittenKind::Thumbnail, written, guard);
    }
    (void)written.store();
    m_project.images.clear();
    m_failures.clear();
    for (const QString &file : admit(files)) {
        ImageEntry entry = m_project.entryFor(file);
        entry.descriptions = PictureDescriptions::fromLine(QStringLiteral(",,,,"));
        m_project.images.push_back(entry);
    }
    rebuildThumbnails(Failed::LeftOut);
}

void ImageCommands::createThumbnails(Failed failed)
{
    rebuildThumbnails(failed);
    rereadExifTexts();
}

void ImageCommands::rereadExifTexts()
{
    BusyScope busy(m_prompts);
    const bool extended = m_project.style.flag(keys::extendedExif), withoutGps = m_project.style.flag(keys::stripGps);
    std::vector<fs::path> paths;
    for (const ImageEntry &entry : m_project.images)
        paths.push_back(FsPath(entry.originalPath));
    std::vector<std::string> texts(paths.size());
    pool().run(
        paths.size(),
        [&](imaging::ImagingContext &, std::size_t k) {
            texts[k] = imaging::ReadExifText(paths[k], extended, withoutGps);
            return PictureOutcome{};
        },
        [&](std::size_t k, PictureOutcome &) {
            m_prompts.pumpEvents();
            m_project.images[k].exifText = QString::fromStdString(texts[k]);
        });
}

std::vector<bool> ImageCommands::makeWebImages(const std::vector<int> &indexes, bool withProgress)
{
    if (!photoSizeOn())
        return std::vector<bool>(indexes.size(), false);
    const bool jpeg2000 = m_project.style.flag(keys::jpeg2000);
    const imaging::WebImageSettings settings = webImageSettings();
    const Output kind{WrittenKind::WebImage, webImageDigest()};
    const OutputFor outputFor = [&](const ImageEntry &entry) {
        return FsPath(imagesFolder()) / imaging::WebImageFileName(FsPath(entry.originalPath), jpeg2000);
    };
    std::vector<bool> made = makeFiles(
        indexes, withProgress, kind, outputFor,
        [&](imaging::ImagingContext &context, const fs::path &original, const fs::path &output) {
            return imaging::MakeWebImageFile(context, original, output, settings);
        },
        [&](int index, const fs::path &output, const PictureOutcome &outcome) { webImageMade(index, output, outcome.written); });
    if (hiDpiOn()) {
        const imaging::WebImageSettings doubled = imaging::DoubleSize(settings);
        makeDoubles(
            indexes, kind, outputFor,
            [&](imaging::ImagingContext &context, const fs::path &original, const fs::path &output) {
                return imaging::MakeWebImageFile(context, original, output, doubled);
            },
            made);
    }
    for (const bool written : made)
        m_prompts.albumFileDone(AlbumFile::WebImage, written);
    return made;
}

bool ImageCommands::makeWebImage(int index)
{
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    return makeWebImages({index}, false).front();
}

bool ImageCommands::copyOriginalAsWebImage(int index, const CleanupGuard &guard, WrittenFiles &written)
{
    ImageEntry &entry = m_project.images[std::size_t(index)];
    const QString target = imagesFolder() + entry.fileName;
    std::error_code code;
    // With the images folder being the photo folder the original is its own web image.
    if (fs::equivalent(FsPath(entry.originalPath), FsPath(target), code)) {
        entry.webImageName = entry.fileName;
        return true;
    }
    QString reason;
    const MadeFrom original = OriginalNow(FsPath(entry.originalPath));
    if (guard.sparesFile(target))
        reason = RefusedTarget(target);
    else if (const FileResult copied = CopyOriginal(entry.originalPath, target, m_project.style.flag(keys::stripGps));
             copied.ok())
        written.add(entry.fileName, WrittenKind::WebImage, MadeFromOutcome(original, webImageDigest(), {}));
    else
        reason = copied.error;
    m_prompts.albumFileDone(AlbumFile::WebImage, reason.isEmpty());
    if (!reason.isEmpty()) {
        fail(entry.originalPath, reason);
        return false;
    }
    entry.webImageName = entry.fileName;
    return true;
}

void ImageCommands::resizeImages()
{
    BusyScope busy(m_prompts);
    m_prompts.progressBegin(100, QStringLiteral("Resize images ..."));
    m_prompts.status(QString());
    m_failures.clear();

    const CleanupGuard guard(m_project, m_dataFolder);
    {
        WrittenFiles record(imagesFolder());
        removeStaleWebImages(record, guard);
        if (const FileResult stored = record.store(); !stored.ok())
            m_prompts.warn(stored.error);
    }

    if (photoSizeOn()) {
        makeWebImages(allPictures(), true);
    } else {
        std::vector<fs::path> paths;
        for (const ImageEntry &entry : m_project.images)
            paths.push_back(FsPath(entry.originalPath));
        // Browsers stand a copied original upright by its tag; the page gives the size they show.
        const bool upright = uprightOn();
        WrittenFiles written(imagesFolder());
        // An original that cannot be read ends the run.
        struct Stop { };
        try {
            pool().run(
                paths.size(),
                [&](imaging::ImagingContext &context, std::size_t k) { return readSize(context, paths[k], upright); },
                [&](std::size_t k, PictureOutcome &outcome) {
                    m_prompts.pumpEvents();
                    if (!outcome.ok()) {
                        fail(m_project.images[k].originalPath, QString::fromStdString(outcome.failure));
                        throw Stop{};
                    }
                    m_project.setWebImageSize(int(k), outcome.original.width, outcome.original.height);
                    m_prompts.progressStep(PercentOf(k, paths.size()), {});
                    m_prompts.progressCount(int(k) + 1, int(paths.size()));
                    copyOriginalAsWebImage(int(k), guard, written);
                });
        } catch (const Stop &) {
        }
        if (const FileResult stored = written.store(); !stored.ok())
            m_prompts.warn(stored.error);
    }
    m_prompts.progressEnd();
    updateStatusTotals();
    reportFailures(false);
}

bool ImageCommands::transformOriginal(int index, imaging::JpegTransform transform)
{
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    m_failures.clear();
    {
        BusyScope busy(m_prompts);
        imaging::ImagingContext::Options options;
        options.pixelLimit = pixelLimit;
        imaging::ImagingContext context(options);
        const std::string failure =
            imaging::TransformJpegFile(context, FsPath(m_project.images[std::size_t(index)].originalPath), transform);
        if (!failure.empty()) {
            m_prompts.error(QString::fromStdString(failure));
            return false;
        }
        provideWebImages({index});
        makeThumbnail(index);
    }
    if (createAllPages)
        createAllPages();
    reportFailures(false);
    return m_failures.isEmpty();
}

QStringList ImageCommands::readableFiles(const QStringList &files)
{
    std::vector<fs::path> paths;
    for (const QString &file : files)
        paths.push_back(FsPath(file));
    QStringList readable;
    pool().run(
        paths.size(), [&](imaging::ImagingContext &context, std::size_t k) { return readSize(context, paths[k], false); },
        [&](std::size_t k, PictureOutcome &outcome) {
            m_prompts.pumpEvents();
            m_prompts.progressStep(int(k) + 1, {});
            if (outcome.ok())
                readable.append(files.at(int(k)));
            else
                fail(files.at(int(k)), QString::fromStdString(outcome.failure));
        });
    return readable;
}

std::vector<int> ImageCommands::appendPictures(const QStringList &files)
{
    std::vector<int> added;
    for (const QString &file : files) {
        const int index = int(m_project.images.size());
        m_project.images.push_back(m_project.newPicture(file, index));
        added.push_back(index);
    }
    return added;
}

std::vector<bool> ImageCommands::provideWebImages(const std::vector<int> &indexes)
{
    if (photoSizeOn())
        return makeWebImages(indexes, false);
    std::vector<bool> made;
    const CleanupGuard guard(m_project, m_dataFolder);
    WrittenFiles written(imagesFolder());
    for (int index : indexes)
        made.push_back(copyOriginalAsWebImage(index, guard, written));
    (void)written.store();
    return made;
}

void ImageCommands::makeNewPictureFiles(const std::vector<int> &added)
{
    const std::vector<bool> thumbnails = makeThumbnails(added, false);
    const std::vector<bool> webImages = provideWebImages(added);
    const bool extended = m_project.style.flag(keys::extendedExif), withoutGps = m_project.style.flag(keys::stripGps);
    for (int index : added) {
        ImageEntry &entry = m_project.images[std::size_t(index)];
        entry.exifText = QString::fromStdString(imaging::ReadExifText(FsPath(entry.originalPath), extended, withoutGps));
    }
    // A new picture without its thumbnail or web image would leave a hole in the album.
    for (int k = int(added.size()) - 1; k >= 0; --k) {
        if (!thumbnails[std::size_t(k)] || !webImages[std::size_t(k)])
            m_project.deletePicture(added[std::size_t(k)]);
    }
}

int ImageCommands::addImages(const QStringList &files)
{
    if (m_project.images.empty())
        return 0;
    const std::size_t before = m_project.images.size();
    {
        BusyScope busy(m_prompts);
        m_prompts.progressBegin(int(files.size()), QStringLiteral("Add thumbs ... "));
        m_failures.clear();
        // Files no reader can open are left out before anything is added.
        const std::vector<int> added = appendPictures(readableFiles(admit(files)));
        if (!added.empty()) {
            makeNewPictureFiles(added);
            updateStatusTotals();
        }
        m_prompts.progressEnd();
    }
    if (createAllPages)
        createAllPages();
    const int count = int(m_project.images.size() - before);
    reportFailures(true);
    if (count == 0)
        m_prompts.inform(QStringLiteral("No thumbnails added"));
    else
        m_prompts.inform(QStringLiteral("Added %1 thumbnails").arg(count));
    return count;
}

QString ImageCommands::statusLine(const Totals &totals) const
{
    return QStringLiteral("%1 thumbnails in project [total: %2] [original files total: %3]")
        .arg(m_project.images.size())
        .arg(FileSizeText(totals.thumbnails), FileSizeText(totals.images));
}

PictureFileTotals ImageCommands::updateStatusTotals()
{
    m_totals = PictureFileTotals::of(m_project);
    m_prompts.status(statusLine(m_totals));
    return m_totals;
}

void PictureFileTotals::add(const AlbumProject &project, const ImageEntry &entry)
{
    thumbnails += std::max<qint64>(0, FileSizeOf(entry.thumbnailPath));
    images += std::max<qint64>(0, FileSizeOf(project.style.text(keys::imagesFolder) + entry.fileName));
}

PictureFileTotals PictureFileTotals::of(const AlbumProject &project)
{
    PictureFileTotals totals;
    for (const ImageEntry &entry : project.images)
        totals.add(project, entry);
    return totals;
}
}
