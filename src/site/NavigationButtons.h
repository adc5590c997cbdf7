#pragma once

#include <QString>
#include <QStringList>

// The navigation button sets: seven GIF images per set in the program's data folder, and the sets
// the program ships, which it puts there when they are missing.
namespace kelmo {

// The file names of one set; set 0 (also any index below 1) has no number in its names.
struct NavigationButtons {
    QString first, firstdis, home, last, lastdis, next, previous;

    static NavigationButtons ofSet(int set);
    // The order the album copy takes them in.
    QStringList copyOrder() const;
};

// Copies every shipped data file (the button sets) into dataFolder where it is missing; files the
// user has replaced are left alone. Returns the number of files written.
int InstallShippedData(const QString &dataFolder);

}
