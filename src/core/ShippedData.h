#pragma once

#include <QString>

// The data the program ships inside its executables (navigation button sets, themes), put into
// the data folder at start-up.
namespace kelmo {

// Copies every shipped file into dataFolder where it is missing; files the user has replaced are
// left alone. Returns the number of files written.
int InstallShippedData(const QString &dataFolder);

}
