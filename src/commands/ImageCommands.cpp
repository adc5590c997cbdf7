#include "commands/ImageCommands.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "imaging/ExifText.h"
#include "imaging/PictureJobs.h"
#include "imaging/WorkerPool.h"
#include "site/CleanupGuard.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kelmo {

namespace {

namespace fs = std::filesystem;
using imaging::PictureOutcome;
using imaging::SizeRatio;

fs::path toPath(const QString &path)
{
    return fs::path(path.toStdU16String());
}

QString fromPath(const fs::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

int percentOf(std::size_t done, std::size_t count)
{
    return int(std::lround(double(done) / double(count) * 100.0));
}

// A picture is read only far enough to know its size: a reduced decode is plenty.
PictureOutcome readSize(imaging::ImagingContext &context, const fs::path &original)
{
    PictureOutcome outcome;
    try {
        outcome.original = imaging::LoadPicture(context, original, [](imaging::Size) { return imaging::Size{1, 1}; }).original;
    } catch (const std::exception &error) {
        outcome.failure = error.what();
    }
    return outcome;
}

}

const QStringList &PictureMasks()
{
    static const QStringList masks = QStringLiteral("*.jpg;*.jpeg;*.jpe;*.png;*.pnm;*.pgm;*.ppm;*.pcx;*.bmp;*.jp2;*.jpc;*.tif;*.tiff")
                                         .split(u';');
    return masks;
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
    return m_project.style.text(styleKey("Options", "tMap"));
}

QString ImageCommands::imagesFolder() const
{
    return m_project.style.text(styleKey("Options", "iMap"));
}

bool ImageCommands::photoSizeOn() const
{
    return m_project.style.flag(styleKey("Options", "SetPhotoSize"));
}

std::vector<bool> ImageCommands::makeFiles(const std::vector<int> &indexes, bool withProgress, const OutputFor &outputFor,
                                            const FileMaker &make, const FileMade &madeFile)
{
    std::vector<fs::path> originals, outputs;
    for (int index : indexes) {
        const ImageEntry &entry = m_project.images[std::size_t(index)];
        originals.push_back(toPath(entry.originalPath));
        outputs.push_back(outputFor(entry));
    }
    std::vector<bool> made(indexes.size(), false);
    pool().run(
        indexes.size(),
        [&](imaging::ImagingContext &context, std::size_t k) { return make(context, originals[k], outputs[k]); },
        [&](std::size_t k, PictureOutcome &outcome) {
            m_prompts.pumpEvents();
            if (withProgress) {
                m_prompts.progressStep(percentOf(k, indexes.size()), {});
                m_prompts.progressCount(int(k) + 1, int(indexes.size()));
            }
            if (!outcome.ok()) {
                m_failures.append(m_project.images[std::size_t(indexes[k])].originalPath);
                return;
            }
            made[k] = true;
            madeFile(indexes[k], outputs[k], outcome);
        });
    return made;
}

std::vector<bool> ImageCommands::makeThumbnails(const std::vector<int> &indexes, bool withProgress)
{
    const StyleSettings &style = m_project.style;
    const int quality = style.integer(styleKey("Options", "compr"));
    const bool jpeg2000 = style.flag(styleKey("Options", "l2000"));
    const int ratioIndex = style.integer(styleKey("Options", "ratio"));
    imaging::ThumbnailSettings settings;
    settings.maxSize = style.integer(styleKey("Options", "nwidth"));
    settings.ratio = SizeRatio(ratioIndex < 0 ? int(SizeRatio::LongerSideIsMaxSize) : ratioIndex);
    settings.effect = std::max(0, style.integer(styleKey("Options", "effect")));
    settings.amount = style.integer(styleKey("Options", "amount"));
    settings.output = {quality, jpeg2000 ? imaging::Jpeg2000RateText(quality) : std::string()};

    const bool keepOriginalSize = !photoSizeOn();
    return makeFiles(
        indexes, withProgress, [&](const ImageEntry &entry) { return toPath(m_project.thumbnailPathFor(entry.originalPath)); },
        [&](imaging::ImagingContext &context, const fs::path &original, const fs::path &output) {
            return imaging::MakeThumbnailFile(context, original, output, settings);
        },
        [&](int index, const fs::path &output, const PictureOutcome &outcome) {
            ImageEntry &entry = m_project.images[std::size_t(index)];
            // Without web-size copies the photo page shows the original at its own size.
            if (keepOriginalSize)
                m_project.setWebImageSize(index, outcome.original.width, outcome.original.height);
            entry.thumbnailPath = fromPath(output);
            m_prompts.status(u'#' + QString::number(index) + u' ' + entry.thumbnailPath);
            m_totals.thumbnails += FileSizeOf(entry.thumbnailPath);
            m_totals.images += FileSizeOf(imagesFolder() + entry.fileName);
            // The grid's cells grow with the side that Max Size does not fix.
            auto raise = [&](StyleKey key, int side) {
                m_project.style.setInteger(key, std::max(m_project.style.integer(key), side));
            };
            if (settings.ratio == SizeRatio::WidthIsMaxSize)
                raise(styleKey("Options", "maxhe"), outcome.written.height);
            else if (settings.ratio == SizeRatio::HeightIsMaxSize)
                raise(styleKey("Options", "maxwi"), outcome.written.width);
        });
}

bool ImageCommands::makeThumbnail(int index)
{
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    return makeThumbnails({index}, false).front();
}

bool ImageCommands::rebuildThumbnails()
{
    if (m_project.images.empty()) {
        m_prompts.inform(QStringLiteral("Please select some images"));
        return false;
    }
    if (m_project.style.text(styleKey("Options", "aMap")).isEmpty()) {
        m_prompts.inform(QStringLiteral("Please select an album folder for your project"));
        return false;
    }
    if (!IsFolder(thumbnailsFolder())) {
        const QString question = QStringLiteral("Thumbs map:\r\n%1\r\ndoes not exist, creat it?").arg(thumbnailsFolder());
        if (m_prompts.message(MessageKind::Confirmation, question, Buttons::YesNo) != Answer::Yes)
            return false;
        if (!QDir().mkpath(thumbnailsFolder()))
            m_prompts.error(QStringLiteral("Cannot create Thumbnail Folder:\r\n") + thumbnailsFolder());
        else if (!QDir().mkpath(imagesFolder()))
            m_prompts.error(QStringLiteral("Cannot create Images Folder:\r\n") + imagesFolder());
    }

    std::vector<bool> made;
    {
        BusyScope busy(m_prompts);
        m_failures.clear();
        m_totals = {};
        m_prompts.progressBegin(100, QStringLiteral("Resize thumbs ... "));
        m_prompts.status(QString());
        const int maxSize = m_project.style.integer(styleKey("Options", "nwidth"));
        m_project.style.setInteger(styleKey("Options", "maxwi"), maxSize);
        m_project.style.setInteger(styleKey("Options", "maxhe"), maxSize);
        for (ImageEntry &entry : m_project.images)
            entry.thumbnailPath.clear();

        std::vector<int> all(m_project.images.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        made = makeThumbnails(all, true);
        m_prompts.progressEnd();

        for (int i = int(made.size()) - 1; i >= 0; --i) {
            if (!made[std::size_t(i)])
                m_project.DeletePicture(i);
        }
        m_prompts.status(statusLine(m_totals));
    }
    if (autoSave)
        autoSave();
    if (!m_failures.isEmpty()) {
        m_prompts.error(QStringLiteral("the following images are not processed, because an error occured:\r\n")
                        + m_failures.join(QStringLiteral("\r\n")));
    }
    return m_failures.isEmpty();
}

void ImageCommands::selectImages(const QStringList &files)
{
    const QString prefix = thumbnailsFolder() + TrimText(m_project.style.text(styleKey("Options", "pre")));
    for (const ImageEntry &entry : m_project.images)
        QFile::remove(prefix + entry.fileName);
    m_project.images.clear();
    for (const QString &file : files) {
        ImageEntry entry = m_project.entryFor(file);
        entry.descriptorLine.line = QStringLiteral(",,,,");
        m_project.images.push_back(entry);
    }
    rebuildThumbnails();
}

void ImageCommands::createThumbnails()
{
    rebuildThumbnails();
    rereadExifTexts();
}

void ImageCommands::rereadExifTexts()
{
    BusyScope busy(m_prompts);
    if (m_project.state.isOpen())
        TWIniFile(m_project.state.path()).eraseSection(QStringLiteral("EXIF"));
    const bool extended = m_project.style.flag(styleKey("Options", "GetExEXIFData"));
    for (ImageEntry &entry : m_project.images) {
        m_prompts.pumpEvents();
        entry.exifText = QString::fromStdString(imaging::ReadExifText(toPath(entry.originalPath), extended));
    }
}

std::vector<bool> ImageCommands::makeWebImages(const std::vector<int> &indexes, bool withProgress)
{
    if (!photoSizeOn())
        return std::vector<bool>(indexes.size(), false);
    const StyleSettings &style = m_project.style;
    const bool jpeg2000 = style.flag(styleKey("Options", "l2000"));
    const int ratioIndex = style.integer(styleKey("Options", "rgRatioImages"));
    const int filter = style.integer(styleKey("Options", "cbStretchFilter"));
    imaging::WebImageSettings settings;
    settings.maxSize = style.integer(styleKey("Options", "MaxPHotoSize"));
    settings.ratio = SizeRatio(ratioIndex < 0 ? int(SizeRatio::LongerSideIsMaxSize) : ratioIndex);
    settings.onlyGreater = style.flag(styleKey("Options", "cbOnlyGreaterImg"));
    settings.filter = filter < 0 ? imaging::kLanczos3 : filter;
    // The JPEG 2000 rate follows the thumbnail quality, as it always has.
    settings.output = {style.integer(styleKey("Options", "UDCompressie")),
                       jpeg2000 ? imaging::Jpeg2000RateText(style.integer(styleKey("Options", "compr"))) : std::string()};

    return makeFiles(
        indexes, withProgress,
        [&](const ImageEntry &entry) {
            return toPath(imagesFolder()) / imaging::WebImageFileName(toPath(entry.originalPath), jpeg2000);
        },
        [&](imaging::ImagingContext &context, const fs::path &original, const fs::path &output) {
            return imaging::MakeWebImageFile(context, original, output, settings);
        },
        [&](int index, const fs::path &output, const PictureOutcome &outcome) {
            ImageEntry &entry = m_project.images[std::size_t(index)];
            m_project.setWebImageSize(index, outcome.written.width, outcome.written.height);
            entry.webImageName = fromPath(output.filename());
            m_prompts.status(u'#' + QString::number(index) + u' ' + (jpeg2000 ? fromPath(output) : entry.webImageName));
        });
}

bool ImageCommands::makeWebImage(int index)
{
    if (index < 0 || index >= int(m_project.images.size()))
        return false;
    return makeWebImages({index}, false).front();
}

void ImageCommands::copyOriginalAsWebImage(int index)
{
    ImageEntry &entry = m_project.images[std::size_t(index)];
    CopyFileOver(entry.originalPath, imagesFolder() + entry.fileName);
    entry.webImageName = entry.fileName;
}

void ImageCommands::resizeImages()
{
    BusyScope busy(m_prompts);
    m_prompts.progressBegin(100, QStringLiteral("Resize images ..."));
    m_prompts.status(QString());

    DeleteGeneratedFiles(imagesFolder(), PictureMasks(), CleanupGuard(m_project, m_dataFolder));

    std::vector<int> all(m_project.images.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    if (photoSizeOn()) {
        makeWebImages(all, true);
    } else {
        std::vector<fs::path> paths;
        for (const ImageEntry &entry : m_project.images)
            paths.push_back(toPath(entry.originalPath));
        struct Stop {
            QString reason;
        };
        try {
            pool().run(
                all.size(), [&](imaging::ImagingContext &context, std::size_t k) { return readSize(context, paths[k]); },
                [&](std::size_t k, PictureOutcome &outcome) {
                    m_prompts.pumpEvents();
                    if (!outcome.ok())
                        throw Stop{QString::fromStdString(outcome.failure)};
                    m_project.setWebImageSize(int(k), outcome.original.width, outcome.original.height);
                    m_prompts.progressStep(percentOf(k, all.size()), {});
                    m_prompts.progressCount(int(k) + 1, int(all.size()));
                    copyOriginalAsWebImage(int(k));
                });
        } catch (const Stop &stop) {
            m_prompts.error(stop.reason);
        }
    }
    m_prompts.progressEnd();
    updateStatusTotals();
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
        const std::string failure = imaging::TransformJpegFile(context, toPath(m_project.images[std::size_t(index)].originalPath), transform);
        if (!failure.empty()) {
            m_prompts.error(QString::fromStdString(failure));
            return false;
        }
        if (photoSizeOn())
            makeWebImage(index);
        else
            copyOriginalAsWebImage(index);
        makeThumbnail(index);
    }
    if (createAllPages)
        createAllPages();
    return m_failures.isEmpty();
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

        QSet<QString> known;
        for (const ImageEntry &entry : m_project.images)
            known.insert(entry.originalPath.toCaseFolded());
        QStringList fresh;
        for (int i = 0; i < files.size(); ++i) {
            m_prompts.pumpEvents();
            m_prompts.progressStep(i + 1, {});
            const QString folded = files.at(i).toCaseFolded();
            if (!known.contains(folded)) {
                known.insert(folded);
                fresh.append(files.at(i));
            }
        }

        // Files no reader can open are dropped before anything is added.
        std::vector<fs::path> paths;
        for (const QString &file : fresh)
            paths.push_back(toPath(file));
        std::vector<bool> readable(paths.size(), false);
        pool().run(
            paths.size(), [&](imaging::ImagingContext &context, std::size_t k) { return readSize(context, paths[k]); },
            [&](std::size_t k, PictureOutcome &outcome) { readable[k] = outcome.ok(); });

        std::vector<int> added;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (!readable[k])
                continue;
            const int index = int(m_project.images.size());
            ImageEntry entry = m_project.entryFor(fresh.at(int(k)));
            QString base = TrimText(NameWithoutExtension(entry.originalPath));
            base.replace(u'"', QStringLiteral("\"\""));
            entry.descriptorLine.line = QString::number(index) + QStringLiteral(",\"") + base + QStringLiteral("\",,,");
            m_project.images.push_back(entry);
            added.push_back(index);
        }

        if (!added.empty()) {
            const std::vector<bool> thumbnails = makeThumbnails(added, false);
            if (photoSizeOn()) {
                makeWebImages(added, false);
            } else {
                for (int index : added)
                    copyOriginalAsWebImage(index);
            }
            const bool extended = m_project.style.flag(styleKey("Options", "GetExEXIFData"));
            for (int index : added) {
                ImageEntry &entry = m_project.images[std::size_t(index)];
                entry.exifText = QString::fromStdString(imaging::ReadExifText(toPath(entry.originalPath), extended));
            }
            // A picture whose thumbnail could not be written would leave a hole in the album.
            for (int k = int(added.size()) - 1; k >= 0; --k) {
                if (!thumbnails[std::size_t(k)])
                    m_project.DeletePicture(added[std::size_t(k)]);
            }
            updateStatusTotals();
        }
        m_prompts.progressEnd();
    }
    if (createAllPages)
        createAllPages();
    const int count = int(m_project.images.size() - before);
    if (!m_failures.isEmpty()) {
        m_prompts.error(QStringLiteral("the following images are not processed, because an error occured:\r\n")
                        + m_failures.join(QStringLiteral("\r\n")));
    }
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

qint64 ImageCommands::updateStatusTotals()
{
    Totals totals;
    for (const ImageEntry &entry : m_project.images) {
        totals.thumbnails += FileSizeOf(entry.thumbnailPath);
        totals.images += FileSizeOf(imagesFolder() + entry.fileName);
    }
    m_totals = totals;
    m_prompts.status(statusLine(totals));
    return totals.thumbnails;
}

}
