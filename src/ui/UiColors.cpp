/*
 * Turns the settings' BGR colours into Qt colours and a style sheet, then puts both on a window.
 * UiStyleSheet fills seven placeholders from the settings; two of them are shades that DarkenColor
 * derives from the main colour. ApplyUiColors installs the sheet first, then walks the window's
 * labels and check or radio buttons found at that moment and sets their palette text colours.
 */
#include "ui/UiColors.h"

#include "core/FileUtils.h"
#include "core/ProgramSettings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QRadioButton>

namespace kelmo {

// Example: 0x00336699 takes red from the low byte (0x99), green 0x66 and blue 0x33, giving
// #996633.
QColor colorOf(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

// QColor::name gives the "#rrggbb" form the style sheet placeholders take.
QString css(std::uint32_t bgr)
{
    return colorOf(bgr).name();
}

}

QString UiStyleSheet(const ProgramSettings &s)
{
    const auto main = s.mainColour.bgr;
    const QString radius = s.xpBorderStyle ? QStringLiteral("5px") : QStringLiteral("0px");
    // Placeholders: %1 main background, %2 group captions, %3 borders, %4 corner radius, %5
    // splitter handle (main darkened by 80), %6 button gradient end (main darkened by 50), %7
    // focus background.
    return QStringLiteral(
               "QMainWindow, QDialog, QWidget#LeftPanel, QWidget#Panel2, QWidget#RightPanel, QTabWidget > QWidget,"
               " QStackedWidget > QWidget, QToolBar, QStatusBar { background-color: %1; }\n"
               "QGroupBox { background-color: %1; border: 1px solid %3; border-radius: %4; margin-top: 1.3em; }\n"
               "QGroupBox::title { color: %2; subcontrol-origin: margin; left: 8px; padding: 0 3px; }\n"
               "QSplitter::handle { background-color: %5; }\n"
               "QPushButton { border: 1px solid #808080; border-radius: 3px; padding: 3px 10px;"
               " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 %6); }\n"
               "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %6, stop:1 #ffffff); }\n"
               "QPushButton:disabled { color: #808080; }\n"
               "QToolButton:focus, QPushButton:focus { background-color: %7; border-color: %3; }\n"
               "QLabel#Panel4 { background-color: #ffffff; border: 1px solid %3; padding: 2px 6px; }\n")
        .arg(css(main), css(s.captionColour.bgr), css(s.borderColour.bgr), radius, css(DarkenColor(main, 80)),
             css(DarkenColor(main, 50)), css(s.focusColour.bgr));
}

void ApplyUiColors(QWidget *window, const ProgramSettings &settings)
{
    window->setStyleSheet(UiStyleSheet(settings));
    const QColor label = colorOf(settings.labelColour.bgr);
    for (QLabel *item : window->findChildren<QLabel *>()) {
        // Labels whose object name starts with "LL" keep their own colour.
        if (item->objectName().startsWith(QLatin1String("LL")))
            continue;
        QPalette palette = item->palette();
        palette.setColor(QPalette::WindowText, label);
        item->setPalette(palette);
    }
    const QColor check = colorOf(settings.checkColour.bgr);
    // The search also finds push and tool buttons; only check boxes and radio buttons pass this
    // test.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button))
            continue;
        QPalette palette = button->palette();
        palette.setColor(QPalette::Text, check);
        button->setPalette(palette);
    }
}

}
