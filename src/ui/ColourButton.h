#pragma once

#include <QToolButton>

class QMenu;

// A colour picker: shows its colour text on a swatch; a click offers the colour list, whose last
// entry (the button's own colour) opens the colour dialog. The context menu is set by the owner.
namespace kelmo {

// The colours the list offers, as colour texts.
struct ListedColour {
    const char *name;
    QString colourText;
};
const QList<ListedColour> &ListedColours();

class ColourButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColourButton(QWidget *parent = nullptr);

    // "#RRGGBB".
    const QString &colour() const { return m_colour; }
    // Shows the colour; nothing is emitted.
    void setColour(const QString &colourText);
    // Sets the colour as the user's choice: emits colourChosen when it changed.
    void chooseColour(const QString &colourText);
    // The colour dialog, starting at the button's colour.
    void customColour();
    // The colour as "#RRGGBB" on the clipboard.
    void copyColour() const;
    // Chooses the clipboard's colour text; false when the clipboard holds none.
    bool pasteColour();

signals:
    void colourChosen(const QString &colourText);

private:
    void showList();

    QString m_colour = QStringLiteral("#000000");
};

}
