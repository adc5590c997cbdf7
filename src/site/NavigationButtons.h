#pragma once

#include <QString>
#include <QStringList>

// The navigation button sets: seven GIF images per set in the program's data folder.
namespace kelmo {

// The file names of one set; set 0 (also any index below 1) has no number in its names.
struct NavigationButtons {
    QString first, firstdis, home, last, lastdis, next, previous;

    static NavigationButtons ofSet(int set);
    // The order the album copy takes them in.
    QStringList copyOrder() const;
};

}
