#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The data the program ships inside its executables (navigation button sets, themes), put into
// the data folder at start-up.
namespace kelmo {

// Copies every shipped file into dataFolder where it is missing; files the user has replaced are
// left alone. Returns the number of files written.
int InstallShippedData(const QString &dataFolder);

// The photo viewer's files that albums get as they are: its library (script and stylesheet, each
// headed by the library's licence) and our script and stylesheet that wire it to the pages.
inline constexpr std::array<const char *, 4> kViewerFiles = {"photoswipe.umd.min.js", "photoswipe.css", "kelmo-viewer.js",
                                                             "kelmo-viewer.css"};
// The bytes of one of kViewerFiles. They are read from the program itself, never from the data
// folder, so that an album always gets the files of the program that wrote its pages.
QByteArray ViewerFile(const QString &name);

}
