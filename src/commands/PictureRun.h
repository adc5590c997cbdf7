#pragma once

#include "commands/PictureReport.h"
#include "commands/PictureSettings.h"
#include "commands/PictureTotals.h"
#include "core/FileUtils.h"
#include "core/WrittenFiles.h"
#include "imaging/PictureJobs.h"
#include "site/PagePieces.h"
#include "site/ThumbnailSizes.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kelmo {

class AlbumProject;
class CleanupGuard;
class Prompts;

// Which files a picture command makes for its pictures, and how. The files at twice the size
// follow the project's high-density switch and come from the same decode as their single size.
struct PictureWork {
    enum class Rebuild { Changed, Everything };

    bool thumbnails = false;
    // The web images, or copies of the originals while the photo size option is off. A thumbnail
    // made in the same run comes from the web image's decode, and its record says so.
    bool webImages = false;
    // Read from the bytes decoded for the picture's files.
    bool exifTexts = false;
    // Changed leaves alone a file still the one recorded, made from the original as it is now with
    // the same settings.
    Rebuild rebuild = Rebuild::Everything;
    // A picture whose thumbnail fails leaves the project, with the web image made for it.
    bool leaveOutFailed = false;
    bool withProgress = false;
    // Web images Kelmo wrote that the settings now give no picture go first.
    bool removeStaleWebImages = false;
    // The copies of the originals that the photo pages' download link leads to, as the project's
    // switch says: made while it is on (without GPS data under "No GPS"), the ones Kelmo wrote
    // removed while it is off and when no picture has them any more.
    bool downloadCopies = false;
};

// What became of one file of a picture (and of its double, when one is made).
enum class FileStep { NotAsked, Kept, OwnOriginal, Made, MadeWithoutDouble, Failed, Refused };

struct PictureFileSteps {
    FileStep thumbnail = FileStep::NotAsked;
    FileStep webImage = FileStep::NotAsked;
};

// One picture command's run over some of the project's pictures: what each picture needs (plan),
// its files made on the workers from one decode (make), and the project's side of each, strictly
// in album order (book). Only pictures with a file to make go to the workers; the others are
// booked between them. Nothing is written over a file of the project's own (an original, the
// project file ...); each file made is recorded as Kelmo's in its folder. pictures are indexes in
// album order.
class PictureRun {
public:
    PictureRun(AlbumProject &project, Prompts &prompts, PictureReport &failures, const CleanupGuard &guard,
               std::uint64_t pixelLimit, std::vector<int> pictures, const PictureWork &work);
    PictureRun(const PictureRun &) = delete;
    PictureRun &operator=(const PictureRun &) = delete;

    void run();
    // Per picture given, in the order given.
    const std::vector<PictureFileSteps> &steps() const { return m_steps; }
    // From what the run already knows of each file it kept or made; only the rest is asked of the disk.
    PictureFileTotals totals() const;
    ThumbnailSizes thumbnailSizes() const;
    // With leaveOutFailed: the pictures whose thumbnail failed leave the project.
    void dropFailedPictures();

private:
    // Each file is made, kept as it is, or refused (then listed already).
    enum class Step { Skip, Make, Keep, Refused };
    struct Output {
        std::filesystem::path path;
        Step step = Step::Skip;
        // What the file there was made from, when its record says, and its status (links kept).
        MadeFrom from;
        FileStamp now;
    };
    struct Plan {
        int index = 0;
        std::filesystem::path original;
        MadeFrom source;
        Output thumbnail, webImage, downloadCopy;
        // With the images folder being the photo folder the original is its own web image.
        bool ownWebImage = false;
        bool doubles = false;
    };
    struct Made {
        imaging::AlbumPictureOutcome files;
        // The original's size, read for a copy made without a thumbnail.
        std::optional<imaging::PictureOutcome> sizeRead;
        QString copyFailure;
        QString downloadFailure;
    };

    void plan(Plan &plan);
    // What the output at its path was made from and what to do with it: one status call answers both.
    void planOutput(Output &output, const WrittenFiles &record, WrittenKind kind, const Plan &plan, const QByteArray &settings);
    // A file at the single size is kept only while its double is kept too: the two are made together.
    void planWithDouble(Output &single, const WrittenFiles &record, WrittenKind kind, const Plan &plan,
                        const QByteArray &settings);
    // Web images no picture makes or keeps any more; one to be made again stays until its
    // successor is complete. Thumbnail doubles Kelmo wrote while high-density images were on.
    void removeStaleFiles();
    void removeStaleWebImages();
    void removeThumbnailDoubles();
    void removeStaleDownloadCopies();
    // Refuses a name that could leave the folder, one taken by another picture's copy, and a file
    // there that Kelmo did not write.
    void planDownloadCopy(Plan &plan, const QString &name);
    void bookDownloadCopy(std::size_t k);
    void make(imaging::ImagingContext &context, std::size_t k);
    void book(std::size_t k);
    void noteWarnings(std::size_t k);
    FileStep bookThumbnail(std::size_t k, imaging::Size originalSize);
    FileStep bookWebImage(std::size_t k, imaging::Size originalSize);
    // The project's side of a thumbnail or web image just made (or found up to date).
    void thumbnailMade(int index, const std::filesystem::path &output, imaging::Size original, imaging::Size written);
    void webImageMade(int index, const std::filesystem::path &output, imaging::Size written);
    // A double that failed is listed; its picture keeps the single size.
    FileStep recordDouble(WrittenFiles &record, WrittenKind kind, const std::filesystem::path &single, const Plan &plan,
                          const QByteArray &settings, const imaging::PictureOutcome &made);
    void storeRecords();
    void fail(const QString &original, const QString &reason);
    // A run that copies originals without making thumbnails reads each original's size.
    bool readsSizes() const;
    bool needsWork(std::size_t k) const;
    bool counted(std::size_t k) const;
    qint64 bytesOf(const Output &output, const imaging::PictureOutcome &outcome, const QString &path) const;
    QSize thumbnailSize(const Plan &plan, const imaging::PictureOutcome &outcome, const QString &path) const;

    AlbumProject &m_project;
    Prompts &m_prompts;
    PictureReport &m_failures;
    const CleanupGuard &m_guard;
    const std::uint64_t m_pixelLimit;
    const PictureWork m_work;
    const PictureSettings m_settings;
    const bool m_photoSize;
    const bool m_doubles;
    const DoubleSizeNames m_doubleNames;
    const QByteArray m_thumbnailSettings;
    const QByteArray m_webImageSettings;
    const bool m_downloads;
    const QString m_downloadsFolder;
    const QByteArray m_downloadSettings;
    imaging::AlbumPictureJob m_job;
    // One record per folder, also when thumbnails and web images share theirs.
    WrittenFiles m_thumbnailsRecord;
    std::optional<WrittenFiles> m_ownImagesRecord;
    WrittenFiles &m_imagesRecord;
    WrittenFiles m_downloadsRecord;
    // The download copies' names planned so far, in lower case.
    QSet<QString> m_downloadNames;
    std::vector<Plan> m_plans;
    std::vector<Made> m_made;
    std::vector<PictureFileSteps> m_steps;
};

}
