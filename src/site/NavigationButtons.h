#pragma once

#include <QString>
#include <QStringList>

// The navigation button sets: seven GIF images per set in the program's data folder; and the same
// buttons drawn as inline SVG for the responsive pages.
namespace kelmo {

enum class ButtonKind { First, Previous, Next, Last, Home };

// The file names of one set; set 0 (also any index below 1) has no number in its names.
struct NavigationButtons {
    QString first, firstdis, home, last, lastdis, next, previous;

    static NavigationButtons ofSet(int set);
    // The image of a button; first and last have their own when disabled.
    const QString &image(ButtonKind kind, bool enabled = true) const;
    // The order the album copy takes them in.
    QStringList copyOrder() const;
};

// A button as inline SVG, its glyph in the current text colour on the stylesheet's "navBtn" fill
// (sharp at any device scale); label is the author's caption, named as the button's text.
QString SvgButton(ButtonKind kind, const QString &label, bool enabled = true);

}
