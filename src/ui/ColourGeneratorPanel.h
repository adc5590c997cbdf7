#pragma once

#include "site/ScrollbarColors.h"

#include <QGroupBox>

// The "Create Theme" group of the colours page: for the thumbnail pages and for the photo pages a
// base colour, a lighter/darker offset and whether the scrollbar colours follow. The inputs are
// program settings and are written to them as they are edited.
namespace kelmo {

class ColourButton;

class ColourGeneratorPanel : public QGroupBox {
    Q_OBJECT
public:
    // settings outlives the panel.
    explicit ColourGeneratorPanel(ProgramSettings &settings, QWidget *parent = nullptr);

signals:
    void colourMenuRequested(kelmo::ColourButton *button, QPoint globalPosition);
    void createThemeRequested(kelmo::ColourPages pages);
};

}
