/*
 * Runs the two generation commands. CreateStylesheet only builds a PageGenerator and writes
 * maincss.css into the album folder. CreateAllPages checks the project, opens a progress display
 * and counts the index pages. It then works in a fixed order: clears and copies images, updates
 * the zip, writes or removes the viewer files, writes the stylesheet unless only HTML is wanted,
 * writes the pages through PageFiles and, when they all succeeded, updates the sitemap. Each
 * album-folder step loads the folder's WrittenFiles record, asks the CleanupGuard before touching
 * a file and stores the record again. Single image, viewer-file and photo-page failures are
 * counted in SiteResult and warned about once; a failed stylesheet or index page ends the run.
 */
#include "site/SiteDriver.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProgramSettings.h"
#include "core/Prompts.h"
#include "core/ShippedData.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "site/AlbumDownloads.h"
#include "site/CleanupGuard.h"
#include "site/PageGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace kelmo {

namespace {

// The same label goes with the start of the display and with every step of it.
const QString kProgressText = QStringLiteral("Create all pages ... ");

// Shows the progress display for a scope, so an error cannot leave it behind.
class ProgressScope {
public:
    explicit ProgressScope(Prompts &prompts)
        : m_prompts(prompts)
        , m_busy(prompts)
    {
        // The display runs from 0 to 100, so show() turns page counts into percentages.
        m_prompts.progressBegin(100, kProgressText);
    }
    // Ending in the destructor closes the display on every return path of CreateAllPages, the
    // early ones after a failed stylesheet or page included; copying is deleted so no second
    // object ends the same display.
    ~ProgressScope() { m_prompts.progressEnd(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    // 100 · done / total, to the nearest whole number with halves to even.
    void show(int done, int total)
    {
        // Rounds half to even: done 1 of 8 gives 100 / 8 = 12 remainder 4, twice the remainder
        // equals 8 and 12 is even, so 12; done 3 of 8 gives 37 remainder 4 and 37 is odd, so 38.
        // total must be above zero.
        const long long scaled = 100LL * done;
        long long percent = scaled / total;
        const long long twice = 2 * (scaled % total);
        if (twice > total || (twice == total && percent % 2 == 1))
            ++percent;
        m_prompts.pumpEvents();
        m_prompts.progressStep(int(percent), kProgressText);
        // The count is one-based: the first step reads 1 of total.
        m_prompts.progressCount(done + 1, total);
    }

private:
    Prompts &m_prompts;
    // Members are built before the constructor body and torn down after the destructor body, so
    // m_busy is in place before the display begins and remains until after it ends.
    BusyScope m_busy;
};

SiteSettings siteSettings(const SiteRun &run)
{
    // run is const but settings is a reference, so the caller's settings keep the normalised
    // character set after the run.
    run.settings.charSet = NormalizedCharSet(run.settings.charSet);
    return SiteSettings::from(run.settings);
}

QString folderOf(const AlbumProject &project, StyleKey key)
{
    const QString folder = project.style.text(key);
    // An empty setting is passed on unchanged instead of being normalised.
    return folder.isEmpty() ? folder : NormalizeFolder(folder);
}

// Writes the stylesheet, also when a rule failed: the rules before it still make a usable file.
bool writeStylesheet(const PageGenerator &generator, const QString &albumFolder, Prompts &prompts, SiteResult &result)
{
    const StylesheetText css = generator.stylesheet();
    // Stored before the write, so the result carries the stylesheet text even when the file cannot
    // be written.
    result.stylesheet = css.lines;
    const QString path = albumFolder + QStringLiteral("maincss.css");
    // A write failure is reported instead of any rule error; only one of the two messages is
    // shown.
    if (const FileResult written = WritePage(path, css.lines); !written.ok()) {
        prompts.error(FailureMessage(QStringLiteral("Cannot write the stylesheet"), path, written.error));
        return false;
    }
    // The one rule error stylesheet() gives is an unreadable thumbnail cell picture; the command
    // fails only after the file holding the other rules is on disk.
    if (!css.error.isEmpty()) {
        prompts.error(css.error);
        return false;
    }
    return true;
}

// A file Kelmo did not write is replaced only by the same bytes (a copy from before the record).
bool mayReplace(const WrittenFiles &written, const QString &name, const QString &source, const QString &target)
{
    const QFileInfo existing(target);
    // Neither a file nor a link, not even a dangling one, means nothing is written over.
    if (!existing.exists() && !existing.isSymLink())
        return true;
    // A name the record lists as a site image may be replaced whatever it holds.
    if (written.wrote(name, WrittenKind::SiteImage))
        return true;
    QFile old(target), fresh(source);
    // A link is never replaced; the size test comes first, so files of different sizes are never
    // read in full.
    return !existing.isSymLink() && existing.size() == QFileInfo(source).size() && old.open(QIODevice::ReadOnly) &&
        fresh.open(QIODevice::ReadOnly) && old.readAll() == fresh.readAll();
}

// Copies the button and background images into the album folder and records them as Kelmo's.
// Nothing is copied over a protected file; a background already in the album folder stays where
// it is. Failures do not stop the run: they are listed once.
void copyImages(const AlbumProject &project, const QString &albumFolder, const QString &dataFolder, const CleanupGuard &guard,
                Prompts &prompts, SiteResult &result)
{
    // One record is loaded, extended after each successful copy and stored once after all copies.
    WrittenFiles written(albumFolder);
    QStringList failures;
    auto copy = [&](const QString &source, const QString &name) {
        const QString target = albumFolder + name;
        std::error_code code;
        // Source and target being the same file, such as a background picked from inside the album
        // folder, needs no copy and adds no record entry; the error_code form yields false instead
        // of throwing when a path is missing.
        if (std::filesystem::equivalent(FsPath(source), FsPath(target), code))
            return;
        // A file the guard spares, or one that may not be replaced, is listed as a failure and
        // left untouched.
        if (guard.sparesFile(target) || !mayReplace(written, name, source, target)) {
            failures << QStringLiteral("not copied over ") + target + QStringLiteral(": the file there is not Kelmo's");
            return;
        }
        const FileResult copied = CopyFileOver(source, target);
        if (copied.ok())
            written.add(name, WrittenKind::SiteImage);
        else
            failures << copied.error;
    };
    // The buttons come from the data folder and keep their names in the album folder.
    const NavigationButtons buttons = NavigationButtons::ofSet(project.style.integer(keys::navigationButtonSet));
    for (const QString &name : buttons.copyOrder())
        copy(dataFolder + name, name);
    const struct {
        StyleKey used, image;
    } backgrounds[] = {
        {keys::indexUseBackgroundImage, keys::indexBackgroundImage},
        {keys::photoUseBackgroundImage, keys::photoBackgroundImage},
        {keys::cellUseBackgroundImage, keys::cellBackgroundImage},
    };
    for (const auto &background : backgrounds) {
        const QString image = project.style.text(background.image);
        // A switched-off background or one set to none is skipped without any failure.
        if (!project.style.flag(background.used) || image == QLatin1String(kNone))
            continue;
        // Copied under its bare file name, the same name backgroundImage() in the stylesheet puts
        // into url().
        if (IsBackgroundPicture(image))
            copy(image, FileNameOf(image));
        else
            failures << QStringLiteral("background image not copied: ") + image +
                    QStringLiteral(": not a picture Kelmo can read");
    }
    // A record that cannot be stored counts as one more failure.
    if (const FileResult stored = written.store(); !stored.ok())
        failures << stored.error;
    // Assigned, not added: this is the first contribution to failedCopies in a run, and
    // writeViewerFiles adds its own afterwards.
    result.failedCopies = int(failures.size());
    if (!failures.isEmpty())
        prompts.warn(QStringLiteral("Images not copied into the album folder:\n") + failures.join(QStringLiteral("\n")));
}

// The viewer's files in the album folder, recorded as Kelmo's like the button images: written
// while the pages use the viewer, else deleted where still as Kelmo wrote them. A file Kelmo did
// not write is left alone unless it holds the same bytes already.
void writeViewerFiles(const PageGenerator &generator, const QString &albumFolder, const CleanupGuard &guard, Prompts &prompts,
                      SiteResult &result)
{
    const QString listName = QStringLiteral("kelmo-album.js");
    WrittenFiles written(albumFolder);
    // Without the viewer, each viewer file and the album list are removed only where the record
    // and guard allow; the store's result is not checked here.
    if (!generator.viewerPages()) {
        for (const char *name : kViewerFiles)
            DeleteWrittenFile(albumFolder, QLatin1String(name), WrittenKind::SiteImage, written, guard);
        DeleteWrittenFile(albumFolder, listName, WrittenKind::SiteImage, written, guard);
        (void)written.store();
        return;
    }
    // The shipped viewer files plus the generated album list script, each paired with the bytes it
    // must hold.
    QList<std::pair<QString, QByteArray>> files;
    for (const char *name : kViewerFiles)
        files.append({QLatin1String(name), ViewerFile(QLatin1String(name))});
    files.append({listName, PageBytes({generator.albumListScript()})});
    QStringList failures;
    for (const auto &[name, bytes] : files) {
        const QString target = albumFolder + name;
        const QFileInfo existing(target);
        const bool same = FileHolds(target, bytes);
        // Refused when the guard spares the file, or when a file or link with other bytes is there
        // and the record does not claim it; a missing file is written and claimed.
        if (guard.sparesFile(target) ||
            (!same && (existing.exists() || existing.isSymLink()) && !written.wrote(name, WrittenKind::SiteImage))) {
            failures << NotOursMessage(target);
            continue;
        }
        // Unchanged bytes keep the file's time, so an upload need not send it again.
        const FileResult done = same ? FileResult::success() : WriteFileAtomically(target, bytes);
        if (done.ok())
            written.add(name, WrittenKind::SiteImage);
        else
            failures << done.error;
    }
    if (const FileResult stored = written.store(); !stored.ok())
        failures << stored.error;
    // Added to the count copyImages set, so the result holds both kinds of failure.
    result.failedCopies += int(failures.size());
    if (!failures.isEmpty())
        prompts.warn(QStringLiteral("The viewer's files were not all written into the album folder:\n") +
                     failures.join(QStringLiteral("\n")));
}

QString photoPageName(int picture)
{
    // Zero-based: picture 0 gets foto0.html.
    return QStringLiteral("foto") + QString::number(picture) + QStringLiteral(".html");
}

// Without "is first page", page 0 is the user's own start page: no file is written for it.
int firstIndexPage(const AlbumProject &project)
{
    return project.style.flag(keys::indexIsFirstPage) ? 0 : 1;
}

int picturesPerIndexPage(const AlbumProject &project)
{
    // At least 1, so zero columns or rows still leave a divisor above zero for the page count.
    return std::max(1, project.style.integer(keys::indexColumns) * project.style.integer(keys::indexRows));
}

// The index pages a run writes, in order; of a framed album, the frameset.
QStringList albumPageList(const PageGenerator &generator, const AlbumProject &project, bool framed, int pageCount)
{
    // A framed album is reached through its frameset alone, so the list holds just that page.
    if (framed)
        return {generator.indexPageName(0)};
    QStringList names;
    // Starts at page 1 when page 0 is the user's own start page, matching the pages
    // writeIndexPages writes.
    for (int p = firstIndexPage(project); p < pageCount; ++p)
        names << generator.indexPageName(p);
    return names;
}

// The pages a run writes into the album folder and into the images folder.
QSet<QString> albumPageNames(const PageGenerator &generator, const AlbumProject &project, bool framed, int pageCount)
{
    const QStringList pages = albumPageList(generator, project, framed, pageCount);
    QSet<QString> names(pages.cbegin(), pages.cend());
    // menu.html is added here for the page folder but is not in albumPageList, so the sitemap
    // leaves it out.
    if (framed)
        names.insert(QStringLiteral("menu.html"));
    return names;
}

QSet<QString> photoPageNames(const PageGenerator &generator)
{
    QSet<QString> names;
    // One name per picture, from foto0.html up to one below the picture count.
    for (int picture = 0; picture < generator.pictureCount(); ++picture)
        names.insert(photoPageName(picture));
    return names;
}

// Writes pages and remembers the first photo page that failed; a failed photo page does not stop
// the album, so it is reported once at the end.
class PageFiles {
public:
    PageFiles(const PageGenerator &generator, PageFolder &albumPages, PageFolder &photoPages, Prompts &prompts,
              SiteResult &result)
        : m_generator(generator)
        , m_albumPages(albumPages)
        , m_photoPages(photoPages)
        , m_prompts(prompts)
        , m_result(result)
    {
    }

    // A page of the album folder.
    bool write(const QString &name, const QStringList &lines)
    {
        const QString path = m_albumPages.folder() + name;
        const FileResult written = reported(m_albumPages.write(name, lines));
        if (written.ok()) {
            // Each success overwrites lastPage, so after the run it holds the last index page
            // written, or menu.html in a framed album.
            m_result.lastPage = lines;
            return true;
        }
        m_prompts.error(FailureMessage(QStringLiteral("Cannot write the page"), path, written.error));
        return false;
    }

    void writePhoto(int picture, int indexPage)
    {
        // Photo pages are written from inside the generator's index or menu loop, so events are
        // pumped before each one.
        m_prompts.pumpEvents();
        const QString name = photoPageName(picture);
        const FileResult written = reported(m_photoPages.write(name, m_generator.photoPage(picture, indexPage)));
        if (written.ok())
            return;
        // Post-increment test: only the first failure keeps its path and error; later failures are
        // only counted.
        if (m_result.failedPhotoPages++ == 0)
            m_firstFailure = m_photoPages.folder() + name + QStringLiteral("\n") + written.error;
    }

    void reportFailures()
    {
        if (m_result.failedPhotoPages > 0)
            m_prompts.warn(QStringLiteral("Photo pages not written: %1. The first:\n").arg(m_result.failedPhotoPages) +
                           m_firstFailure);
    }

private:
    FileResult reported(const PageWritten &page)
    {
        // Each page is reported to the prompts exactly once: as kept when PageWritten says so,
        // else as done with its outcome.
        if (page.kept)
            m_prompts.albumFileKept(AlbumFile::Page);
        else
            m_prompts.albumFileDone(AlbumFile::Page, page.result.ok());
        return page.result;
    }

    const PageGenerator &m_generator;
    PageFolder &m_albumPages;
    PageFolder &m_photoPages;
    Prompts &m_prompts;
    SiteResult &m_result;
    QString m_firstFailure;
};

bool writeIndexPages(const PageGenerator &generator, const AlbumProject &project, PageFiles &files, ProgressScope &progress,
                     SiteResult &result, Prompts &prompts)
{
    const int n = result.pageCount;
    // Checked only when index pages are to be written; framed albums have a page count of 0 and
    // skip it.
    if (n > 0 && !generator.hasIndexExtension()) {
        prompts.error(QStringLiteral("The index page name needs an extension (for example index.html): ") +
                      project.style.text(keys::indexFileName));
        return false;
    }
    const int perPage = picturesPerIndexPage(project);
    const int firstPage = firstIndexPage(project);
    // First picture per page: with 12 per page and page 1 as the first written, pages 1, 2 and 3
    // start at pictures 0, 12 and 24.
    for (int p = firstPage; p < n; ++p) {
        progress.show(p, n);
        const int first = perPage * (p - firstPage);
        // The generator calls back for each picture of this page, so its photo page is written,
        // with the number of the index page it belongs to, before the index page itself.
        const QStringList page = generator.indexPage(p, first, n, [&](int picture) { files.writePhoto(picture, p); });
        // The first failed index page ends the run; failed photo pages only count.
        if (!files.write(generator.indexPageName(p), page))
            return false;
    }
    return true;
}

// The sitemap is Kelmo's only while the folder's record says so: a file of its name that Kelmo did
// not write is left alone, and the sitemap Kelmo wrote goes once the album has no address.
void updateSitemap(const PageGenerator &generator, const QStringList &albumPages, const QString &albumFolder,
                   const CleanupGuard &guard, Prompts &prompts)
{
    const QString name = QLatin1String(kSitemapName);
    const QString path = albumFolder + name;
    WrittenFiles written(albumFolder);
    const QStringList lines = generator.sitemap(albumPages);
    FileResult stored = FileResult::success();
    if (lines.isEmpty()) {
        // Only a deletion changes the record, so the record is stored only then.
        if (DeleteWrittenFile(albumFolder, name, WrittenKind::SiteFile, written, guard))
            stored = written.store();
    } else if (const FileStamp own = StampOf(path, Links::Keep);
               own.kind != FileStamp::Kind::Missing && (!written.wrote(name, WrittenKind::SiteFile) || guard.sparesFile(path))) {
        prompts.warn(QStringLiteral("The sitemap is not written over ") + path +
                     QStringLiteral(": the file there is not Kelmo's"));
    } else if (const QByteArray bytes = PageBytes(lines); !FileHolds(path, bytes, own)) {
        if (const FileResult replaced = ReplaceFile(path, bytes); !replaced.ok()) {
            prompts.warn(FailureMessage(QStringLiteral("Cannot write the sitemap"), path, replaced.error));
            // On failure the record is neither changed nor stored.
            return;
        }
        written.add(name, WrittenKind::SiteFile);
        stored = written.store();
    }
    if (!stored.ok())
        prompts.warn(stored.error);
}

bool writeFramedAlbum(const PageGenerator &generator, PageFiles &files, ProgressScope &progress)
{
    // The frameset is index page 0; if it fails, no photo page is written.
    if (!files.write(generator.indexPageName(0), generator.frameset()))
        return false;
    const int pictures = generator.pictureCount();
    // The menu's generation calls back per picture: each photo page goes with index page 0, and
    // progress advances by picture.
    const QStringList menu = generator.menuPage([&](int picture) {
        progress.show(picture, pictures);
        files.writePhoto(picture, 0);
    });
    return files.write(QStringLiteral("menu.html"), menu);
}

}

SiteResult CreateStylesheet(const SiteRun &run)
{
    // A default result reports failure until a step sets ok.
    SiteResult result;
    PageGenerator generator(run.project, run.thumbnails, siteSettings(run));
    // Writes the stylesheet into the album folder alone; no record, image or page is touched.
    result.ok = writeStylesheet(generator, folderOf(run.project, keys::albumFolder), run.prompts, result);
    return result;
}

SiteResult CreateAllPages(const SiteRun &run, const PagesOptions &options)
{
    SiteResult result;
    // Returns a failed result without any prompt or file change.
    if (options.busyLoading)
        return result;
    AlbumProject &project = run.project;
    PageGenerator generator(project, run.thumbnails, siteSettings(run));
    // An empty field leaves the generator with its own first page name.
    if (!run.ownPageName.isEmpty())
        generator.setOwnPageName(run.ownPageName);
    // Nothing to make: no open project and no pictures.
    if (!project.state.isOpen() && project.images.empty()) {
        run.prompts.inform(QStringLiteral("Load a project or save your new project"));
        return result;
    }
    // The address is checked but not required; the run continues after the warning.
    if (const QString refusal = AlbumAddressRefusal(project.style.text(keys::albumAddress)); !refusal.isEmpty())
        run.prompts.warn(refusal + QStringLiteral("\nThe pages get no sharing tags and the album no sitemap."));

    // Opened after the early returns, so those never show the progress display.
    ProgressScope progress(run.prompts);
    const QString albumFolder = folderOf(project, keys::albumFolder);
    const QString imagesFolder = folderOf(project, keys::imagesFolder);
    const bool framed = generator.isFramed();
    if (!framed) {
        const int perPage = picturesPerIndexPage(project);
        // 25 pictures at 4 by 3 give 3 pages of pictures; without "is first page" the own start
        // page counts as well, so 4, of which pages 1 to 3 are written.
        result.pageCount = (generator.pictureCount() + perPage - 1) / perPage + firstIndexPage(project);
    }
    std::optional<CleanupGuard> ownGuard;
    // ownGuard is declared in this function's scope, so the reference stays valid for the whole
    // run; a guard passed in is used as it is.
    const CleanupGuard &guard = run.guard ? *run.guard : ownGuard.emplace(project, run.dataFolder);
    const QSet<QString> albumNames = albumPageNames(generator, project, framed, result.pageCount);
    const QSet<QString> photoNames = photoPageNames(generator);
    // Pages of one folder are looked after by one object, or each would delete the other's.
    const bool oneFolder = albumFolder == imagesFolder;
    PageFolder albumPages(albumFolder, guard, oneFolder ? albumNames | photoNames : albumNames);
    // Runs before copyImages, which records again each image it copies.
    DeleteWrittenPictures(albumFolder, WrittenKind::SiteImage, guard);
    std::optional<PageFolder> ownPhotoPages;
    if (!oneFolder)
        ownPhotoPages.emplace(imagesFolder, guard, photoNames);
    // With one folder, photoPages refers to albumPages, so every page goes through a single
    // object.
    PageFolder &photoPages = ownPhotoPages ? *ownPhotoPages : albumPages;
    // Must come before writeViewerFiles, which adds to the failedCopies count this call sets.
    copyImages(project, albumFolder, run.dataFolder, guard, run.prompts, result);
    // The index pages link the zip with its size.
    if (const FileResult zipped = UpdateAlbumZip(project, guard); !zipped.ok())
        run.prompts.warn(zipped.error);
    // Comes after the zip update, so what the pages link reflects the zip just made.
    generator.readDownloads();
    writeViewerFiles(generator, albumFolder, guard, run.prompts, result);
    // htmlOnly skips the stylesheet; a stylesheet failure, an unreadable cell picture included,
    // ends the run before any page with ok false.
    if (!options.htmlOnly && !writeStylesheet(generator, albumFolder, run.prompts, result))
        return result;

    PageFiles files(generator, albumPages, photoPages, run.prompts, result);
    result.ok = framed ? writeFramedAlbum(generator, files, progress)
                       : writeIndexPages(generator, project, files, progress, result, run.prompts);
    // Reported whether or not the index pages succeeded.
    files.reportFailures();
    if (result.ok)
        updateSitemap(generator, albumPageList(generator, project, framed, result.pageCount), albumFolder, guard, run.prompts);
    return result;
}

}
