// The thumbnail workspace with 2,000 pictures: prints how long building the grid takes (first time
// and again with the thumbnails already read), and the average and longest repaint while scrolling
// from top to bottom one step at a time. Run under QT_QPA_PLATFORM=offscreen or a real display; an
// argument gives another number of pictures.
#include "QuietPrompts.h"

#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "ui/ThumbnailGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace kelmo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    QDir().mkpath(root + QStringLiteral("prog"));
    QDir().mkpath(root + QStringLiteral("thumbs"));

    QuietPrompts prompts;
    ProgramSession session(prompts, {root + QStringLiteral("prog/"), root + QStringLiteral("xdg")});
    if (!session.start())
        return 1;
    AlbumProject &project = session.project();
    // The largest thumbnail is set to 120 x 90, the size of every generated thumbnail.
    project.style.setInteger(keys::largestThumbnailWidth, 120);
    project.style.setInteger(keys::largestThumbnailHeight, 90);
    for (int i = 0; i < pictures; ++i) {
        QImage image(120, 90, QImage::Format_RGB32);
        // The hue steps by 37 degrees modulo 360 and the white block shifts with i % 80, so
        // neighbouring thumbnails differ.
        image.fill(QColor::fromHsv(i * 37 % 360, 150, 190));
        QPainter(&image).fillRect(QRect(i % 80, 20, 30, 40), Qt::white);
        ImageEntry entry;
        entry.fileName = QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        entry.originalPath = root + QStringLiteral("thumbs/") + entry.fileName;
        entry.thumbnailPath = root + QStringLiteral("thumbs/th_") + entry.fileName;
        image.save(entry.thumbnailPath, "JPG", 80);
        project.images.push_back(entry);
    }

    ValueRules rules;
    // The lifecycle reads its data from the session's own data folder.
    rules.dataFolder = session.folders().dataFolder;
    ProjectLifecycle lifecycle(session, rules);
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ThumbnailGrid grid(session, lifecycle, &list);
    grid.resize(900, 700);
    grid.show();
    // Lets the shown grid lay itself out before any clock starts.
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    grid.rebuild();
    const qint64 firstBuild = clock.elapsed();
    clock.restart();
    // Comparing this rebuild with the first shows what reading the thumbnails cost.
    grid.rebuild();
    const qint64 secondBuild = clock.elapsed();

    QScrollBar *bar = grid.verticalScrollBar();
    qint64 longest = 0;
    qint64 total = 0;
    int steps = 0;
    // The loop steps by the bar's single step up to and including its maximum, and counts one step
    // per repaint.
    for (int value = 0; value <= bar->maximum(); value += bar->singleStep(), ++steps) {
        clock.restart();
        bar->setValue(value);
        // repaint() paints at once instead of scheduling a paint, so the clock covers the painting
        // itself.
        grid.viewport()->repaint();
        // Times are kept in nanoseconds and printed as milliseconds with two decimals.
        const qint64 spent = clock.nsecsElapsed();
        total += spent;
        longest = std::max(longest, spent);
    }
    std::printf("%d pictures, %d columns\n", pictures, grid.columns());
    std::printf("build: %lld ms first, %lld ms again\n", static_cast<long long>(firstBuild), static_cast<long long>(secondBuild));
    // The average is guarded against a count of zero steps.
    std::printf("scroll: %d steps, %.2f ms average, %.2f ms longest repaint\n", steps, steps ? double(total) / steps / 1e6 : 0.0,
                double(longest) / 1e6);
    return 0;
}
