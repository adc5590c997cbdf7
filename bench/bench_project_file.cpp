// Loads and writes generated projects of growing size; writing must stay linear in the number of
// pictures. Prints one line per size: pictures, load and write milliseconds.
#include "core/ProjectFile.h"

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
    const QString folder = dir.path() + u'/';
    const QString picture = folder + QStringLiteral("picture.jpg");
    // Creates an empty file at the path every generated entry uses as its original.
    QFile(picture).open(QIODevice::WriteOnly);

    QuietPrompts prompts;
    ValueRules rules;
    rules.dataFolder = folder;
    // Each size doubles the last, so linear writing shows as write times that roughly double from
    // line to line.
    for (const int count : {2500, 5000, 10000, 20000}) {
        AlbumProject project;
        project.style.setText(keys::albumFolder, folder);
        for (int i = 0; i < count; ++i) {
            ImageEntry entry;
            entry.originalPath = picture;
            entry.descriptions =
                PictureDescriptions(i, QStringLiteral("Picture %1").arg(i), QStringLiteral("A longer text<br>on two lines"),
                                    QStringLiteral("800"), QStringLiteral("600"));
            entry.exifText = QStringLiteral("Date: 2024-05-01<br>Camera: Example");
            entry.webImageName = QStringLiteral("picture%1.jpg").arg(i);
            project.images.push_back(entry);
        }
        // The project is first written untimed, so that the timed load reads a file this program
        // produced; the timed write overwrites it.
        const QString file = folder + QStringLiteral("bench%1.dps").arg(count);
        (void)WriteProject(project, file);

        QElapsedTimer timer;
        timer.start();
        AlbumProject loaded;
        LoadProject(loaded, file, rules, prompts);
        // restart() returns the load time and starts the clock again, so the next reading covers
        // only the write of the loaded project.
        const qint64 loadMs = timer.restart();
        (void)WriteProject(loaded, file);
        const qint64 writeMs = timer.elapsed();
        std::printf("%6d pictures: load %5lld ms, write %5lld ms\n", count, static_cast<long long>(loadMs),
                    static_cast<long long>(writeMs));
    }
}
