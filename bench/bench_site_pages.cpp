// Writes the pages of generated albums of growing size (thumbnails already made): measuring the
// thumbnails, then "Create all pages" for index pages and for a framed album. Writing must stay
// linear in the number of pictures. Prints one line per size and kind, in milliseconds.
#include "core/AlbumProject.h"
#include "core/ProgramSettings.h"
#include "core/ShippedData.h"
#include "imaging/ImagingContext.h"
#include "imaging/PictureIO.h"
#include "site/SiteDriver.h"

#include "QuietPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace kelmo;

int main()
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString data = root + QStringLiteral("data/");
    QDir().mkpath(data);
    // The data folder is filled in the temporary folder, so page creation reads its shipped files
    // from there.
    InstallShippedData(data);
    imaging::ImagingContext context;
    const imaging::Bitmap bitmap(120, 90);
    const QString thumbnail = root + QStringLiteral("thumbnail.jpg");
    // One blank 120 x 90 thumbnail is saved once and copied for every picture, so the timings
    // cover measuring and page writing rather than imaging.
    imaging::SavePicture(context, bitmap, std::filesystem::path(QFile::encodeName(thumbnail).toStdString()), {});

    QuietPrompts prompts;
    ProgramSettings settings;
    std::printf("pictures  measure_ms  index_pages_ms  framed_ms\n");
    // Sizes double from row to row, so linear writing shows as times that roughly double.
    for (const int pictures : {1250, 2500, 5000}) {
        const QString album = root + QStringLiteral("album%1/").arg(pictures);
        for (const char *folder : {"thumbs", "images"})
            QDir().mkpath(album + QLatin1String(folder));
        AlbumProject project;
        project.style.setText(keys::albumFolder, album);
        project.style.setText(keys::thumbnailsFolder, album + QStringLiteral("thumbs/"));
        project.style.setText(keys::imagesFolder, album + QStringLiteral("images/"));
        project.style.setInteger(keys::navigationButtonSet, 0);
        project.state.set(album + QStringLiteral("album.dps"), false);
        for (int i = 0; i < pictures; ++i) {
            // entryFor gives the entry its file name and thumbnail path; the number is zero-padded
            // to five digits, e.g. i = 42 gives IMG_00042.jpg.
            ImageEntry image = project.entryFor(QStringLiteral("/photos/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
            // The web image keeps the original's file name.
            image.webImageName = image.fileName;
            image.descriptions =
                PictureDescriptions(i, QStringLiteral("Photo %1").arg(i), QStringLiteral("A longer text<br>on two lines"),
                                    QStringLiteral("800"), QStringLiteral("600"));
            image.exifText = QStringLiteral("File Name: x.jpg<br>Make (Model): Cam (One)");
            QFile::copy(thumbnail, image.thumbnailPath);
            project.images.push_back(image);
        }

        QElapsedTimer timer;
        timer.start();
        // The sizes are measured once and passed to both page runs.
        const ThumbnailSizes sizes = MeasureThumbnails(project);
        const qint64 measure = timer.restart();
        CreateAllPages(SiteRun(project, sizes, settings, data, prompts));
        const qint64 indexPages = timer.restart();
        // The same project, with framing switched on, times the framed album's pages; both runs
        // write into the same album folder.
        project.style.setFlag(keys::framedAlbum, true);
        CreateAllPages(SiteRun(project, sizes, settings, data, prompts));
        const qint64 framed = timer.elapsed();
        std::printf("%8d  %10lld  %14lld  %9lld\n", pictures, measure, indexPages, framed);
    }
    return 0;
}
