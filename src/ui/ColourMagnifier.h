#pragma once

#include <QImage>
#include <QLabel>

#include <memory>

// The colour magnifier (`MagPanel`): pressing the panel and dragging shows a magnified square that
// follows the pointer; the panel takes the colour under it, and on release that colour goes to the
// clipboard as "#RRGGBB". The screen is read where the platform allows it (X11); elsewhere only
// Kelmo's own windows can be read, and the panel says so.
namespace kelmo {

class ColourMagnifier : public QLabel {
    Q_OBJECT
public:
    ColourMagnifier(int size, int zoom, QWidget *parent = nullptr);
    ~ColourMagnifier() override;

    // Whether pixels of other programs' windows can be read here.
    static bool screenReadable();
    // The pixels around a point of the screen, radius on each side; from Kelmo's own windows
    // where the screen cannot be read (transparent there).
    static QImage pixelsAround(QPoint global, int radius);
    static QString colourText(QColor colour);

    // The colour under a screen point becomes the panel's; the last one goes to the clipboard.
    void pickAt(QPoint global);
    void finishPick();
    // A new lens size or zoom from the preferences; takes effect at the next pick.
    void setLens(int size, int zoom);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showColour();

    int m_size;
    int m_zoom;
    std::unique_ptr<QWidget> m_lens;
    QColor m_colour;
    bool m_picking = false;
};

}
