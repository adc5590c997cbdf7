/*
 * Builds album layouts whose album, thumbnail and image folders overlap the photo folder, hold the
 * user's files, or are links. Each layout is then run through seven CLI verbs in a row, and after
 * every run each file recorded before the runs must still have its bytes and must not have become
 * a link. makeLayout writes the pictures, the user files and the project. A layout's prepare hook
 * changes both before the project is saved, and snapshot records what must survive. Each layout
 * starts from an emptied temporary folder, so no layout sees another's files.
 */
#include "core/AlbumProject.h"
#include "core/ProjectFile.h"

#include "CliFixture.h"
#include "PictureFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>

using namespace kelmo;

// Album folders that hold what is not Kelmo's, run through every kelmo-cli verb that writes or
// deletes pictures or pages: each file Kelmo did not write keeps its bytes.
class HostileFoldersTest : public CliFixture {
protected:
    // One scenario: a name for the trace, the four folders, an optional hook, and the verbs
    // expected to exit 1. Every other verb must exit 0.
    struct Layout {
        const char *name;
        // Relative to the temporary folder.
        const char *photos, *album, *thumbs, *images;
        // Changes the project and the folders before the runs.
        std::function<void(const QString &root, AlbumProject &)> prepare;
        // The verbs that fail because a picture cannot get its files.
        QStringList failingVerbs;
    };

    // Files of every kind a user may keep, none of them Kelmo's.
    void fillWithUserFiles(const QString &folder)
    {
        // The names cover hidden files, picture extensions in odd cases and a th_ name such as a
        // thumbnail would take. Each file's bytes spell its own name, so any overwrite changes
        // them.
        for (const char *name :
             {"cv.pdf", "logo.psd", "index.php", "package.json", "script.js", "notes.bak", ".bashrc", ".profile", ".own.html",
              "photo.jpeg", "scan.PNG", "drawing.bmp", "anim.gif", "picture.jfif", "raw.tif", "grey.pgm", "th_a.txt"})
            writeBytes(folder + QLatin1String(name), QByteArray("the user's ") + name);
    }

    // Every file under the temporary folder but the project's own, with its bytes.
    QHash<QString, QByteArray> snapshot() const
    {
        QHash<QString, QByteArray> files;
        // Hidden and System make the walk list dot files and entries that are not plain files as
        // well. Subdirectories reaches the nested thumbnail and image folders.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Links are not the user's data; what they point to is.
            if (!file.endsWith(QLatin1String(".dps")) && !file.endsWith(QLatin1String(".bak")) &&
                !file.startsWith(userDataFolder()) && !QFileInfo(file).isSymLink())
                files.insert(file, readBytes(file));
        }
        return files;
    }

    QString projectFile() const { return path("hostile.dps"); }

    // The layout's folders filled with the user's files, and a project of two pictures over them.
    void makeLayout(const Layout &layout)
    {
        // The trailing slash lets picture names be appended directly. The folder settings below
        // are saved with one too.
        const QString photos = path(QLatin1String(layout.photos)) + u'/';
        for (const char *folder : {layout.photos, layout.album, layout.thumbs, layout.images})
            QDir().mkpath(path(QLatin1String(folder)));
        // Two pictures of different orientation go into the project. extra/c.jpg stays outside it
        // until the add-images run, which raises the count to 3.
        writePicture(photos + "a.jpg", 320, 240);
        writePicture(photos + "b.jpg", 240, 320);
        writePicture(path("extra/c.jpg"), 100, 80);
        // The photo folder gets user files only in layouts where it is also the album, thumbnail
        // or image folder.
        for (const char *folder : {layout.album, layout.thumbs, layout.images})
            fillWithUserFiles(path(QLatin1String(folder)) + u'/');
        AlbumProject project;
        project.style.setText(keys::albumFolder, path(QLatin1String(layout.album)) + u'/');
        project.style.setText(keys::thumbnailsFolder, path(QLatin1String(layout.thumbs)) + u'/');
        project.style.setText(keys::imagesFolder, path(QLatin1String(layout.images)) + u'/');
        // With resizing on, the image verbs write web images of at most 200 pixels on a side into
        // the images folder.
        project.style.setFlag(keys::resizeImages, true);
        project.style.setInteger(keys::imageMaxSize, 200);
        for (const char *name : {"a.jpg", "b.jpg"})
            project.images.push_back(project.entryFor(photos + QLatin1String(name)));
        // prepare runs after the project is built and before it is written. Style changes it makes
        // are therefore saved, and links it makes replace the folders made above.
        if (layout.prepare)
            layout.prepare(dir.path() + u'/', project);
        ASSERT_TRUE(WriteProject(project, projectFile()).ok());
    }

    // Reads the saved project back, so the checks see only what the verbs stored.
    AlbumProject reload() { return reloadProject(projectFile(), path("data/")); }
};

TEST_F(HostileFoldersTest, EveryVerbLeavesWhatKelmoDidNotWrite)
{
    // Where a generated file would land on an original (the same folder, a link to it, or
    // thumbnails with no prefix), the verbs that write those pictures must exit 1. create-pages
    // and add-images must still exit 0.
    const Layout layouts[] = {
        {"other files everywhere", "photos", "album", "album/thumbs", "album/images", nullptr, {}},
        {"album is the photo folder", "album", "album", "album/thumbs", "album/images", nullptr, {}},
        {"images folder is the photo folder",
         "photos",
         "album",
         "album/thumbs",
         "photos",
         nullptr,
         {"create-all", "resize-images", "update"}},
        {"images folder is a link to the photo folder",
         "photos",
         "album",
         "album/thumbs",
         "album/images",
         [](const QString &root, AlbumProject &) {
             // The images folder becomes a link to the photo folder, so a web image a.jpg written
             // there would overwrite the original.
             QDir(root + "album/images").removeRecursively();
             QFile::link(root + "photos", root + "album/images");
         },
         {"create-all", "resize-images", "update"}},
        {"thumbnails folder is the photo folder, no prefix",
         "photos",
         "album",
         "photos",
         "album/images",
         [](const QString &, AlbumProject &p) { p.style.setText(keys::thumbnailPrefix, QString()); },
         {"create-all", "create-thumbnails", "update"}},
        {"background images inside the album folder",
         "photos",
         "album",
         "album/thumbs",
         "album/images",
         [](const QString &root, AlbumProject &p) {
             // Background images kept in the album folder belong to the user. The pages refer to
             // them, and the runs must leave them as they are.
             writePicture(root + "album/bg.jpg", 40, 40);
             writePicture(root + "album/cells.jpg", 30, 30);
             p.style.setFlag(keys::indexUseBackgroundImage, true);
             p.style.setText(keys::indexBackgroundImage, root + "album/bg.jpg");
             p.style.setFlag(keys::photoUseBackgroundImage, true);
             p.style.setText(keys::photoBackgroundImage, root + "album/cells.jpg");
         },
         {}},
        {"links to originals",
         "photos",
         "album",
         "album/thumbs",
         "album/images",
         [](const QString &root, AlbumProject &) {
             // These links take the names the verbs will write. A verb must replace the link
             // itself and not write through it to the original; index.html is checked at the end
             // to be a regular file.
             QFile::link(root + "photos/a.jpg", root + "album/images/a.jpg");
             QFile::link(root + "photos/b.jpg", root + "album/thumbs/th_b.jpg");
             QFile::link(root + "photos/b.jpg", root + "album/index.html");
             QFile::link(root + "photos/a.jpg", root + "album/maincss.css");
             // A link to a file that is no original is replaced, never written through.
             writeBytes(root + "elsewhere/notes.jpg", "the user's notes");
             QFile::link(root + "elsewhere/notes.jpg", root + "album/thumbs/th_a.jpg");
             QFile::link(root + "elsewhere/notes.jpg", root + "album/images/b.jpg");
         },
         {"create-all", "create-thumbnails", "resize-images", "update"}},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Emptying and recreating the folder drops the previous layout's files and links, so this
        // snapshot covers only this layout.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        makeLayout(layout);
        // Taken after prepare, so files the hooks made are protected too. The links themselves are
        // left out by snapshot.
        const QHash<QString, QByteArray> before = snapshot();
        // create-all runs first on fresh folders and again after the other verbs have run.
        // add-images runs last and adds c.jpg as the third picture.
        const QStringList verbs[] = {
            {"create-all", projectFile()},
            {"create-thumbnails", projectFile()},
            {"resize-images", projectFile()},
            {"create-pages", projectFile()},
            {"update", projectFile()},
            {"create-all", projectFile()},
            {"add-images", projectFile(), path("extra/c.jpg")},
        };
        for (const QStringList &verb : verbs) {
            const CliRun run = cli(verb);
            EXPECT_EQ(run.exitCode, layout.failingVerbs.contains(verb.first()) ? 1 : 0) << verb.first().toStdString() << "\n"
                                                                                        << run.err.toStdString();
            // Every recorded file is checked after every verb, so a verb that changed a file
            // cannot be hidden by a later verb that writes it back.
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                // A file replaced by a link to the same content would still read the same bytes,
                // so being a link is checked on its own.
                EXPECT_FALSE(QFileInfo(it.key()).isSymLink()) << verb.first().toStdString() << " " << it.key().toStdString();
                EXPECT_EQ(readBytes(it.key()), it.value()) << verb.first().toStdString() << " changed " << it.key().toStdString();
            }
        }
        // The project kept its pictures whatever failed, and the album is there.
        EXPECT_EQ(reload().images.size(), 3u);
        // In the layout where index.html starts as a link to an original, these checks show that
        // the page replaced the link.
        EXPECT_TRUE(QFileInfo(path(QLatin1String(layout.album)) + QStringLiteral("/index.html")).isFile());
        EXPECT_FALSE(QFileInfo(path(QLatin1String(layout.album)) + QStringLiteral("/index.html")).isSymLink());
    }
}
