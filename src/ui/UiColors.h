#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

class QWidget;

// The user-interface colours of the settings (main, caption, border, label, check and focus
// colours and the XP border switch) put on a window.
namespace kelmo {

struct ProgramSettings;

// Settings colours are 0x00BBGGRR.
QColor colorOf(std::uint32_t bgr);

// The style sheet of a window for these colours.
QString UiStyleSheet(const ProgramSettings &settings);
// Sets the style sheet, gives labels (but those named "LL...") the label colour and check boxes
// and radio buttons the check colour.
void ApplyUiColors(QWidget *window, const ProgramSettings &settings);

}
