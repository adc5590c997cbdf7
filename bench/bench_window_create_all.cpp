// "Create All [CSS, HTML and Thumbs]" from the main window's action on a 200-picture album, with a
// 1 ms timer on the window's thread: prints how long the run took and the longest wait of the
// window's event loop during it (the goal is under 100 ms). Run under QT_QPA_PLATFORM=offscreen
// or a real display; an argument gives another number of pictures.
#include "commands/ProjectLifecycle.h"
#include "core/ProgramSession.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace kelmo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("xdg")).toLocal8Bit());
    QDir().mkpath(root + QStringLiteral("prog"));
    QDir().mkpath(root + QStringLiteral("photos"));

    // Camera-sized pictures, so that each one costs what a real photo costs.
    WizardChoices choices;
    choices.projectName = QStringLiteral("Bench");
    choices.albumFolder = root + QStringLiteral("album");
    for (int i = 0; i < pictures; ++i) {
        QImage image(2400, 1600, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromHsv(i * 37 % 360, 150, 190));
        painter.fillRect(QRect(i * 11 % 1800, 200, 600, 900), Qt::white);
        painter.end();
        const QString file = root + QStringLiteral("photos/p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        image.save(file, "JPG", 90);
        choices.pictures << file;
    }

    QtPrompts prompts;
    ProgramSession session(prompts, {root + QStringLiteral("prog/"), root + QStringLiteral("xdg")});
    if (!session.start())
        return 1;
    session.settings().openLastProject = false;
    MainWindow window(session, prompts);
    window.show();
    while (session.isStarting())
        QApplication::processEvents();
    if (!window.lifecycle().finishWizard(choices))
        return 1;
    window.updateActions();

    qint64 longestGap = 0;
    qint64 ticks = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    QEventLoop loop;
    QObject::connect(&window, &MainWindow::longCommandFinished, &loop, &QEventLoop::quit);

    QElapsedTimer run;
    run.start();
    sinceTick.start();
    ticker.start(1);
    window.action(MainAction::CreateAll)->trigger();
    loop.exec();
    ticker.stop();
    std::printf("pictures  run_ms  loop_turns  longest_loop_gap_ms\n%8d  %6lld  %10lld  %19lld\n", pictures,
                static_cast<long long>(run.elapsed()), static_cast<long long>(ticks), static_cast<long long>(longestGap));
    return 0;
}
