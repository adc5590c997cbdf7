#pragma once

#include "core/StyleRegistry.h"
#include "core/WrittenFiles.h"
#include "imaging/JpegTransform.h"
#include "imaging/PictureJobs.h"
#include "imaging/WorkerPool.h"
#include "site/ThumbnailSizes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// The project's picture work: thumbnails, web-size images, EXIF texts and the status totals, for
// the window and kelmo-cli alike. Pictures are processed on a few worker threads; the project,
// the progress, the status texts and the failure list change on the calling thread, in album
// order, exactly as if one picture followed the other.
namespace kelmo {

// Pictures with what went wrong with each, gathered over one command and shown as one list.
class PictureReport {
public:
    void add(const QString &picture, const QString &reason);
    void clear();
    bool isEmpty() const { return m_pictures.isEmpty(); }
    const QStringList &pictures() const { return m_pictures; }
    // "picture: reason", one line per picture.
    QString lines() const;

private:
    QStringList m_pictures;
    QStringList m_lines;
};

enum class PictureFolder { Thumbnails, Images };

// "Cannot create Thumbnail Folder:" or "Cannot create Images Folder:", the path, and the reason
// on a line of its own when there is one.
QString FolderNotMadeMessage(PictureFolder folder, const QString &path, const QString &reason = QString());

class AlbumProject;
class CleanupGuard;
class DoubleSizeNames;
class Prompts;
struct ImageEntry;

// Bytes of the project's thumbnail files and of the images folder's files of its pictures' names;
// missing files add nothing.
struct PictureFileTotals {
    qint64 thumbnails = 0;
    qint64 images = 0;

    void add(const AlbumProject &project, const ImageEntry &entry);
    static PictureFileTotals of(const AlbumProject &project);
};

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
    // Pictures that could not be processed or were refused in the last run.
    const QStringList &failures() const { return m_failures.pictures(); }

    // What happens to a picture whose thumbnail cannot be made: a picture the project already held
    // always stays; a newly chosen one may be left out.
    enum class Failed { Kept, LeftOut };

    // The chosen files that may join the project: not in it yet (letter case counts where the file
    // system's does), named in valid text without line breaks, and not sharing their output names
    // with another picture. The others are skipped; all but the known ones are listed as failures.
    QStringList admit(const QStringList &files);

    // One picture's thumbnail, for transforms and effects; a failure joins the failure list.
    bool makeThumbnail(int index);
    // The admitted files become the project's pictures, in the order given, and get their
    // thumbnails; those that cannot be read are left out and listed.
    void selectImages(const QStringList &files);
    // Every thumbnail again; pictures whose thumbnail fails are listed. With LeftOut the pictures
    // are a new choice: those that fail leave the project, and admit()'s refusals stay listed.
    bool rebuildThumbnails(Failed failed = Failed::Kept);
    // Thumbnails again, then the EXIF texts: the "Create Thumbnails" command.
    void createThumbnails(Failed failed = Failed::Kept);
    void rereadExifTexts();

    // One picture's web image when the photo size option is on; false otherwise or on failure.
    bool makeWebImage(int index);
    // Every web image again, after clearing the images folder's pictures.
    void resizeImages();

    // "Create All"'s pictures: each original decoded once for its thumbnail and web image (or
    // copied as its web image), its EXIF text read from the same bytes. With Changed, a picture
    // whose files are still the ones recorded, made from the original as it is now with the same
    // settings, is left alone and keeps its EXIF text. failed as for rebuildThumbnails.
    enum class Rebuild { Changed, Everything };
    // guard: one the caller made for this command and the pages after it; else one is made here.
    void createAll(Rebuild rebuild, Failed failed = Failed::Kept, const CleanupGuard *guard = nullptr);
    // The thumbnails' sizes in picture order as the last createAll left them, if it ran.
    const std::optional<ThumbnailSizes> &thumbnailSizes() const { return m_thumbnailSizes; }

    // Adds the admitted files that can be read, makes their thumbnails, web images and EXIF texts,
    // writes the pages and says how many were added.
    int addImages(const QStringList &files);

    // Rotates or flips picture index's original JPEG losslessly, writing it over the original, then
    // remakes its web image, its thumbnail and the pages. False (with the reason shown) when the
    // original could not be transformed; it is then left as it was.
    bool transformOriginal(int index, imaging::JpegTransform transform);

    // Sums the thumbnail files and the images folder's copies, shows the status line and returns
    // the totals.
    PictureFileTotals updateStatusTotals();

private:
    using Totals = PictureFileTotals;
    // One createAll over the pictures (CreateAll.cpp).
    class CreateAllRun;

    using OutputFor = std::function<std::filesystem::path(const ImageEntry &)>;
    using FileMaker = std::function<imaging::PictureOutcome(imaging::ImagingContext &, const std::filesystem::path &original,
                                                            const std::filesystem::path &output)>;
    struct Output {
        WrittenKind kind;
        // The digest of the settings that shape the file, recorded with it.
        QByteArray settings;
    };
    using FileMade = std::function<void(int index, const std::filesystem::path &output, const imaging::PictureOutcome &)>;
    // Makes one file per picture on the worker pool; failures join the failure list, each success
    // is handed to madeFile on this thread in album order. Returns, per index, whether it was made.
    // Nothing is written over a file of the project's own (an original, the project file ...); each
    // file made is recorded as written as kind in its folder.
    std::vector<bool> makeFiles(const std::vector<int> &indexes, bool withProgress, const Output &made,
                                const OutputFor &outputFor, const FileMaker &make, const FileMade &madeFile);
    // The files at twice the size of those just made (made[k] true), with the same record; made[k]
    // stays true only when its double was made too, or the picture can have none (DoubleSizeNames).
    void makeDoubles(const std::vector<int> &indexes, const Output &kind, const OutputFor &outputFor, const FileMaker &make,
                     std::vector<bool> &made);
    std::vector<int> allPictures() const;
    // Deletes the web images Kelmo wrote that the settings now give no picture; one still wanted
    // stays until its successor is complete, so a remake that fails leaves it and its links.
    void removeStaleWebImages(WrittenFiles &record, const CleanupGuard &guard);
    // The given pictures' thumbnail doubles that Kelmo wrote while high-density images were on.
    void removeThumbnailDoubles(const std::vector<int> &indexes, const DoubleSizeNames &doubles, WrittenFiles &record,
                                const CleanupGuard &guard);
    // Both return, per index given, whether the picture's file (and its double, when high-density
    // screens are served) was made.
    std::vector<bool> makeThumbnails(const std::vector<int> &indexes, bool withProgress);
    std::vector<bool> makeWebImages(const std::vector<int> &indexes, bool withProgress);
    imaging::ThumbnailSettings thumbnailSettings() const;
    imaging::WebImageSettings webImageSettings() const;
    // Digests of the settings that shape a thumbnail (made alone or with its web image) and a web image.
    QByteArray thumbnailDigest(bool withWebImage) const;
    QByteArray webImageDigest() const;
    // The keys of the switches given that are on, for the digests.
    QStringList switchesOn(std::initializer_list<StyleKey> keys) const;
    // The switches that shape every thumbnail and web image, with what makes the doubles.
    QStringList pictureSwitches() const;
    // The project's side of a thumbnail or web image just made (or found up to date).
    void thumbnailMade(int index, const std::filesystem::path &output, imaging::Size original, imaging::Size written);
    void webImageMade(int index, const std::filesystem::path &output, imaging::Size written);
    // Asks for the thumbnails folder when missing; false when the run cannot start.
    bool readyForThumbnails();
    // The progress bar, an empty status line and the largest thumbnail size for a run that makes thumbnails.
    void startThumbnailRun(const QString &progressText);
    // Copies the original into the images folder as its web image; false (listed) on failure.
    bool copyOriginalAsWebImage(int index, const CleanupGuard &guard, WrittenFiles &written);
    // The steps of addImages: the files a reader can open (the others listed), appended as new
    // pictures (their indexes returned), then their files and EXIF texts; a new picture whose
    // thumbnail or web image cannot be made leaves the project again.
    QStringList readableFiles(const QStringList &files);
    std::vector<int> appendPictures(const QStringList &files);
    void makeNewPictureFiles(const std::vector<int> &added);
    // Per index given: its web image made, or its original copied when web images are off.
    std::vector<bool> provideWebImages(const std::vector<int> &indexes);
    void fail(const QString &original, const QString &reason);
    // The failure list in one error box; leftOut adds that the pictures were not added.
    void reportFailures(bool leftOut);
    imaging::WorkerPool pool() const;
    bool photoSizeOn() const;
    bool uprightOn() const;
    bool hiDpiOn() const;
    QString thumbnailsFolder() const;
    QString imagesFolder() const;
    QString statusLine(const Totals &totals) const;

    AlbumProject &m_project;
    Prompts &m_prompts;
    QString m_dataFolder;
    PictureReport m_failures;
    Totals m_totals;
    std::optional<ThumbnailSizes> m_thumbnailSizes;
};

// Files in the images folder that count as pictures.
const QStringList &PictureMasks();

// A folder's pictures for a new project: its files matching PictureMasks, sorted by path with
// letter case ignored, hidden ones and folders left out. Those that cannot be pictures (a name
// that is not valid UTF-8, a device, a FIFO, a socket, links followed) are refused with the reason.
struct FolderPictures {
    QStringList pictures;
    PictureReport refused;
};
FolderPictures PicturesInFolder(const QString &folder);

}
