#pragma once

#include "imaging/JpegTransform.h"
#include "imaging/PictureJobs.h"
#include "imaging/WorkerPool.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

// The project's picture work: thumbnails, web-size images, EXIF texts and the status totals, for
// the window and kelmo-cli alike. Pictures are processed on a few worker threads; the project,
// the progress, the status texts and the failure list change on the calling thread, in album
// order, exactly as if one picture followed the other.
namespace kelmo {

class AlbumProject;
class Prompts;
struct ImageEntry;

class ImageCommands {
public:
    // The data folder is where a project without folders of its own points; clean-ups spare it.
    ImageCommands(AlbumProject &project, Prompts &prompts, const QString &dataFolder);

    // Called after a structural change (the automatic save) and after pictures were added
    // (writing all pages). Either may be empty.
    std::function<void()> autoSave;
    std::function<void()> createAllPages;
    // Pictures with more pixels are refused before any memory is taken for them.
    std::uint64_t pixelLimit;

    int pictureCount() const;
    // Pictures that could not be processed in the last run.
    const QStringList &failures() const { return m_failures; }

    // One picture's thumbnail, for transforms and effects; a failure joins the failure list.
    bool makeThumbnail(int index);
    // The chosen files become the project's pictures, in the order given, and get their thumbnails.
    void selectImages(const QStringList &files);
    // Every thumbnail again; pictures whose thumbnail fails leave the project and are listed.
    bool rebuildThumbnails();
    // Thumbnails again, then the EXIF texts: the "Create Thumbnails" command.
    void createThumbnails();
    void rereadExifTexts();

    // One picture's web image when the photo size option is on; false otherwise or on failure.
    bool makeWebImage(int index);
    // Every web image again, after clearing the images folder's pictures.
    void resizeImages();

    // Adds the files not yet in the project (letter case ignored) that can be read, makes their
    // thumbnails, web images and EXIF texts, writes the pages and says how many were added.
    int addImages(const QStringList &files);

    // Rotates or flips picture index's original JPEG losslessly, writing it over the original, then
    // remakes its web image, its thumbnail and the pages. False (with the reason shown) when the
    // original could not be transformed; it is then left as it was.
    bool transformOriginal(int index, imaging::JpegTransform transform);

    // Sums the thumbnail files and the images folder's copies, shows the status line and returns
    // the thumbnail total.
    qint64 updateStatusTotals();

private:
    struct Totals {
        qint64 thumbnails = 0;
        qint64 images = 0;
    };

    using OutputFor = std::function<std::filesystem::path(const ImageEntry &)>;
    using FileMaker = std::function<imaging::PictureOutcome(imaging::ImagingContext &, const std::filesystem::path &original,
                                                            const std::filesystem::path &output)>;
    using FileMade = std::function<void(int index, const std::filesystem::path &output, const imaging::PictureOutcome &)>;
    // Makes one file per picture on the worker pool; failures join the failure list, each success
    // is handed to madeFile on this thread in album order. Returns, per index, whether it was made.
    std::vector<bool> makeFiles(const std::vector<int> &indexes, bool withProgress, const OutputFor &outputFor,
                                const FileMaker &make, const FileMade &madeFile);
    // Both return, per index given, whether the picture's file was made.
    std::vector<bool> makeThumbnails(const std::vector<int> &indexes, bool withProgress);
    std::vector<bool> makeWebImages(const std::vector<int> &indexes, bool withProgress);
    void copyOriginalAsWebImage(int index);
    imaging::WorkerPool pool() const;
    bool photoSizeOn() const;
    QString thumbnailsFolder() const;
    QString imagesFolder() const;
    QString statusLine(const Totals &totals) const;

    AlbumProject &m_project;
    Prompts &m_prompts;
    QString m_dataFolder;
    QStringList m_failures;
    Totals m_totals;
};

// Files in the images folder that count as pictures.
const QStringList &PictureMasks();

}
