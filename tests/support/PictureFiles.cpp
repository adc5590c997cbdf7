/*
 * Provides picture helpers for the tests. It writes gradient pictures, sets up an album's folders
 * and size settings, reads a picture's size back, and reloads a saved project as a later run
 * would. JPEG output, size reading and project loading go through the program's own imaging and
 * project code, while PPM files are written byte by byte here.
 */
#include "PictureFiles.h"

#include "imaging/ImagingContext.h"
#include "imaging/PictureIO.h"

#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "core/ProjectFile.h"

#include <QDir>

using namespace kelmo;

void writePicture(const QString &path, int width, int height)
{
    imaging::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t *p = bitmap.at(x, y);
            // Red rises along x and green down y, from 0 to 255; for example, width 3 gives x = 0,
            // 1, 2 the values 0, 127, 255. max(1, …) keeps a picture one pixel wide or high from
            // dividing by zero.
            p[0] = std::uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = std::uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = 128;
        }
    }
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    if (path.endsWith(QLatin1String(".ppm"))) {
        // A binary P6 header with the size and a maximum of 255, followed by the bitmap's pixel
        // bytes as they are.
        const QByteArray header = QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
        writeBytes(path,
                   header + QByteArray(reinterpret_cast<const char *>(bitmap.pixels.data()), qsizetype(bitmap.pixels.size())));
        return;
    }
    imaging::ImagingContext context;
    imaging::SavePicture(context, bitmap, std::filesystem::path(path.toStdString()), {90, {}});
}

void setUpAlbum(AlbumProject &project, const QString &folder)
{
    StyleSettings &style = project.style;
    style.setText(keys::albumFolder, folder);
    style.setText(keys::thumbnailsFolder, folder + "thumbs/");
    style.setText(keys::imagesFolder, folder + "images/");
    style.setInteger(keys::thumbnailMaxSize, 110);
    setChoice(style, keys::thumbnailRatio, ThumbnailRatio::LongerSideIsMaxSize);
    style.setText(keys::thumbnailPrefix, "th_");
    style.setFlag(keys::resizeImages, true);
    style.setInteger(keys::imageMaxSize, 800);
    setChoice(style, keys::imageRatio, ImageRatio::LongerSideIsMaxSize);
    style.setFlag(keys::resizeOnlyLarger, true);
    QDir().mkpath(folder + "images");
    QDir().mkpath(folder + "thumbs");
}

imaging::Size sizeOf(const QString &path)
{
    imaging::ImagingContext context;
    // Returns the size recorded for the file as loaded, the original field of the result.
    return imaging::LoadPicture(context, std::filesystem::path(path.toStdString())).original;
}

AlbumProject reloadProject(const QString &projectFile, const QString &dataFolder)
{
    AlbumProject project;
    ValueRules rules;
    rules.dataFolder = dataFolder;
    ScriptedPrompts prompts;
    // A load that fails marks the test failed but still returns the project as it stands.
    EXPECT_TRUE(LoadProject(project, projectFile, rules, prompts).loaded);
    return project;
}
