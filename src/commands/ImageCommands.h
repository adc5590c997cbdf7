#pragma once

#include "commands/PictureReport.h"
#include "commands/PictureRun.h"
#include "commands/PictureTotals.h"
#include "imaging/JpegTransform.h"
#include "site/ThumbnailSizes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The project's picture commands: thumbnails, web-size images, EXIF texts and the status totals,
// for the window and kelmo-cli alike, each one PictureRun over the pictures it concerns. Pictures
// are processed on a few worker threads; the project, the progress, the status texts and the
// failure list change on the calling thread, in album order, exactly as if one picture followed
// the other. Saving the project and writing the pages is left to the caller (AlbumCommands).
namespace kelmo {

enum class PictureFolder { Thumbnails, Images };

// "Cannot create Thumbnail Folder:" or "Cannot create Images Folder:", the path, and the reason
// on a line of its own when there is one.
QString FolderNotMadeMessage(PictureFolder folder, const QString &path, const QString &reason = QString());

class AlbumProject;
class CleanupGuard;
class Prompts;

class ImageCommands {
public:
    // The data folder is where a project without folders of its own points; clean-ups spare it.
    ImageCommands(AlbumProject &project, Prompts &prompts, const QString &dataFolder);

    // Pictures with more pixels are refused before any memory is taken for them.
    std::uint64_t pixelLimit;

    int pictureCount() const;
    // Pictures that could not be processed or were refused in the last run.
    const QStringList &failures() const { return m_failures.pictures(); }

    // What happens to a picture whose thumbnail cannot be made: a picture the project already held
    // always stays; a newly chosen one may be left out.
    enum class Failed { Kept, LeftOut };
    using Rebuild = PictureWork::Rebuild;

    // The chosen files that may join the project (see AdmitPictures); the others are listed as
    // failures.
    QStringList admit(const QStringList &files);

    // One picture's thumbnail, for transforms and effects; a failure joins the failure list.
    bool makeThumbnail(int index);
    // The admitted files become the project's pictures, in the order given, and get their
    // thumbnails; those that cannot be read are left out and listed.
    void selectImages(const QStringList &files);
    // Every thumbnail again, each with its double from the same decode; pictures whose thumbnail
    // fails are listed. With LeftOut the pictures are a new choice: those that fail leave the
    // project, and admit()'s refusals stay listed. False when the run could not start or a
    // picture failed.
    bool rebuildThumbnails(Failed failed = Failed::Kept);
    // Thumbnails again, then the EXIF texts: the "Create Thumbnails" command. False when the run
    // could not start.
    bool createThumbnails(Failed failed = Failed::Kept);
    void rereadExifTexts();

    // One picture's web image when the photo size option is on; false otherwise or on failure.
    bool makeWebImage(int index);
    // Every web image again, after clearing the images folder's pictures.
    void resizeImages();

    // "Create All"'s pictures: each original decoded once for its thumbnail and web image (or
    // copied as its web image), its EXIF text read from the same bytes. With Changed, a picture
    // whose files are still the ones recorded, made from the original as it is now with the same
    // settings, is left alone and keeps its EXIF text. failed as for rebuildThumbnails.
    // guard: one the caller made for this command and the pages after it; else one is made here.
    void createAll(Rebuild rebuild, Failed failed = Failed::Kept, const CleanupGuard *guard = nullptr);
    // The thumbnails' sizes in picture order as the last createAll left them, if it ran.
    const std::optional<ThumbnailSizes> &thumbnailSizes() const { return m_thumbnailSizes; }

    // Adds the admitted files that can be read and makes their thumbnails, web images and EXIF
    // texts; returns how many were added. reportAdded then says so.
    int addImages(const QStringList &files);
    void reportAdded(int count);

    // Rotates or flips picture index's original JPEG losslessly, writing it over the original, then
    // remakes its web image and its thumbnail. False (with the reason shown) when the original
    // could not be transformed; it is then left as it was. reportFailures then lists the rest.
    bool transformOriginal(int index, imaging::JpegTransform transform);

    // The failure list, with the damaged pictures made all the same, in one message; leftOut adds
    // that the pictures were not added.
    void reportFailures(bool leftOut = false);
    // For a command of several steps: from now on each run adds to the one list and shows nothing;
    // the command shows it with reportFailures at its end.
    void gatherFailures() { m_gathering = true; }

    // Sums the thumbnail files and the images folder's copies, shows the status line and returns
    // the totals.
    PictureFileTotals updateStatusTotals();

private:
    // One run of work over the pictures given, under a guard of its own.
    std::vector<PictureFileSteps> runPictures(const std::vector<int> &pictures, const PictureWork &work);
    std::vector<int> allPictures() const;
    // rebuildThumbnails; nothing when the run could not start.
    std::optional<bool> runThumbnails(Failed failed);
    // Asks for the thumbnails folder when missing; false when the run cannot start.
    bool readyForThumbnails();
    // The progress bar, an empty status line and the largest thumbnail size for a run that makes thumbnails.
    void startThumbnailRun(const QString &progressText);
    // Each run starts its own list and shows it at its end, unless the command gathers them.
    void startList();
    void reportRun(bool leftOut);
    QString thumbnailsFolder() const;
    QString imagesFolder() const;

    AlbumProject &m_project;
    Prompts &m_prompts;
    QString m_dataFolder;
    PictureReport m_failures;
    bool m_gathering = false;
    std::optional<ThumbnailSizes> m_thumbnailSizes;
};

}
