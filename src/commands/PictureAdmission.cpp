/*
 * Decides which chosen files may join a project and lists the others with a reason. AdmitPictures
 * checks names and output-name clashes without opening the files. ReadablePictures then opens each
 * one on worker threads, only as far as its size. The file also holds the picture types offered by
 * the dialogs and matched in folders, and PicturesInFolder, which scans one folder for a new
 * project. Refusals go to a PictureReport for the caller to show.
 */
#include "commands/PictureAdmission.h"

#include "commands/MadeFiles.h"

#include "core/AlbumProject.h"
#include "core/FileUtils.h"
#include "core/ProjectFile.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "imaging/FileIO.h"
#include "imaging/PublishedCopy.h"
#include "imaging/WorkerPool.h"
#include "site/PagePieces.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace kelmo {

namespace fs = std::filesystem;

QStringList AdmitPictures(const AlbumProject &project, const QStringList &files, PictureReport &refused)
{
    // Letter case tells files apart where the file system's does.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const auto key = [](const QString &path) { return QDir::cleanPath(path).toCaseFolded(); };
#else
    // Here only cleanPath applies, so "a/./b.jpg" and "a/b.jpg" match but "B.jpg" and "b.jpg" do
    // not.
    const auto key = [](const QString &path) { return QDir::cleanPath(path); };
#endif
    QSet<QString> known;
    QHash<QString, QString> outputs;
    for (const ImageEntry &entry : project.images) {
        known.insert(key(entry.originalPath));
        // Maps each picture's OutputStem to its original, so a file that would produce the same
        // output names is refused with the name of the picture it clashes with.
        outputs.insert(OutputStem(entry.originalPath), entry.originalPath);
    }
    QStringList admitted;
    for (const QString &file : files) {
        // Files already in the project, or chosen twice, are skipped without a reason. Only the
        // checks below list one.
        if (known.contains(key(file)))
            continue;
        if (file.contains(u'\n') || file.contains(u'\r'))
            refused.add(file, QStringLiteral("the name holds a line break"));
        else if (file.contains(QChar::ReplacementCharacter) || !file.isValidUtf16())
            refused.add(file, QStringLiteral("the name is not valid UTF-8"));
        else if (const QString problem = PlainFileNameProblem(FileNameOf(file)); !problem.isEmpty())
            refused.add(file, QStringLiteral("a project cannot keep its name: ") + problem);
        else if (outputs.contains(OutputStem(file)))
            refused.add(file,
                        QStringLiteral("its thumbnail and web image would take the names of those of ") +
                            outputs.value(OutputStem(file)));
        else {
            // Both sets grow with each admitted file, so later files in the same list are checked
            // against it too. With "x/a.jpg" and "y/a.jpg", the second is refused whenever
            // OutputStem gives both the same stem.
            known.insert(key(file));
            outputs.insert(OutputStem(file), file);
            admitted.append(file);
        }
    }
    return admitted;
}

QStringList ReadablePictures(const QStringList &files, std::uint64_t pixelLimit, Prompts &prompts, PictureReport &unreadable)
{
    std::vector<fs::path> paths;
    for (const QString &file : files)
        paths.push_back(FsPath(file));
    imaging::ImagingContext::Options options;
    options.pixelLimit = pixelLimit;
    QStringList readable;
    // Outcome k belongs to files.at(k), and readable keeps the order in which the outcomes are
    // handed back.
    imaging::WorkerPool(0, options)
        .run(
            paths.size(),
            [&](imaging::ImagingContext &context, std::size_t k) { return ReadPictureSize(context, paths[k], false); },
            [&](std::size_t k, imaging::PictureOutcome &outcome) {
                prompts.pumpEvents();
                prompts.progressStep(int(k) + 1, {});
                if (outcome.ok())
                    readable.append(files.at(int(k)));
                else
                    unreadable.add(files.at(int(k)), QString::fromStdString(outcome.failure));
            });
    return readable;
}

const QStringList &PictureDialogFilters()
{
    static const QStringList filters = {
        QStringLiteral("All (*.jpg *.jpeg *.jpe *.jp2 *.jpc *.bmp *.png *.pnm *.ppm *.pgm *.pcx *.tif *.tiff)"),
        QStringLiteral("All JPEG (*.jpg *.jpeg *.jpe)"),
        QStringLiteral("JPEG 2000 (*.jp2 *.jpc)"),
        QStringLiteral("Bitmap (*.bmp)"),
        QStringLiteral("PNG (*.png)"),
        QStringLiteral("Portable Bitmap (*.pnm *.pgm *.ppm)"),
        QStringLiteral("PCX (*.pcx)"),
        QStringLiteral("TIF (*.tif *.tiff)"),
    };
    return filters;
}

const QStringList &PictureMasks()
{
    // Split on ";" into masks such as "*.jpg", which PicturesInFolder matches against "*" plus the
    // lowercased extension.
    static const QStringList masks =
        QStringLiteral("*.jpg;*.jpeg;*.jpe;*.png;*.pnm;*.pgm;*.ppm;*.pcx;*.bmp;*.jp2;*.jpc;*.tif;*.tiff").split(u';');
    return masks;
}

FolderPictures PicturesInFolder(const QString &folder)
{
    FolderPictures found;
    std::error_code unreadable;
    // An unreadable folder sets the error code and yields no entries, so the result is empty
    // rather than an exception.
    for (const fs::directory_entry &file : fs::directory_iterator(FsPath(folder), unreadable)) {
        const std::string name = file.path().filename().string();
        std::error_code unknown;
        // The extension includes its dot, so "*" plus ".jpg" gives "*.jpg". Lowercasing lets
        // "IMG.JPG" match too.
        const QString extension = QString::fromLatin1(file.path().extension().string()).toLower();
        // An error while asking whether the entry is a directory counts as not a directory.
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
    // Only the pictures are sorted, with letter case ignored, so "b.jpg" comes before "C.jpg". The
    // refusals stay in directory order.
    std::sort(found.pictures.begin(), found.pictures.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return found;
}

}
