#pragma once

#include "core/FileResult.h"

#include <QString>

// The program's place on a freedesktop desktop: a launcher on the desktop and the ".dps" file type
// opened with Kelmo.
namespace kelmo {

// The user's desktop folder (XDG_DESKTOP_DIR, else ~/Desktop).
QString DesktopFolder();

// Writes "<text>.desktop" into the desktop folder, starting the program from its folder. An
// existing file is replaced only when Kelmo wrote it. A failure names the path.
FileResult CreateDesktopShortcut(const QString &desktopFolder, const QString &text, const QString &programPath);

// Registers the MIME type of "*.dps" (a shared-mime-info package) and an application entry that
// opens it with the program, in the user's data folder, then refreshes the desktop's databases
// where their tools exist. A failure names the path.
FileResult RegisterProjectFileType(const QString &userDataFolder, const QString &programPath);

}
