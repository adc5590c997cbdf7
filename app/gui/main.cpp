/*
 * Starts the graphical program: it turns off the web view's sandbox when running as root, sets the
 * application's name and icon, and starts a session with dialog prompts. The main window gets the
 * first command-line argument and runs the event loop, and the session's settings are written once
 * the window is gone.
 */
#include "core/AppInfo.h"
#include "core/ProgramSession.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompts.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QToolTip>

#include <unistd.h>

using namespace kelmo;

int main(int argc, char **argv)
{
    // The web view's sandbox refuses to run as root; it must be off before the first view exists.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kProgramName));
    QApplication::setApplicationDisplayName(QLatin1String(kProgramName));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kelmo")));

    QtPrompts prompts;
    ProgramSession session(prompts);
    if (!session.start())
        return 1;
    int result = 0;
    {
        MainWindow window(session, prompts, app.arguments().value(1));
        window.show();
        result = app.exec();
    }
    if (const FileResult finished = session.finish(); !finished.ok())
        QMessageBox::warning(nullptr, QLatin1String(kProgramName),
                             QStringLiteral("The settings could not be saved:\n%1").arg(finished.error));
    return result;
}
