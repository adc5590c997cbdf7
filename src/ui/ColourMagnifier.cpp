/*
 * A label that works as an eyedropper. A left press opens a floating zoomed Lens beside the
 * pointer; dragging moves it and shows the colour under the pointer as the label's background;
 * releasing copies the last colour to the clipboard as "#RRGGBB". Pixels are read from the screen
 * on the xcb platform, and elsewhere only from the application window under the pointer. The lens
 * is created on the first press and kept between drags; setLens drops it so the next press builds
 * one with the new size and zoom. m_picking makes move and release events count only after a left
 * press.
 */
#include "ui/ColourMagnifier.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace kelmo {

namespace {

// The square that follows the pointer: the pixels around it, zoomed, with a red border and a cross hair.
class Lens : public QWidget {
public:
    // A zoom below 1 is raised to 1, which follow divides by.
    Lens(int size, int zoom)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_size(size)
        , m_zoom(std::max(1, zoom))
    {
        setObjectName(QStringLiteral("MagnifierLens"));
        // Mouse events pass through the lens window instead of being taken by it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(size, size);
    }

    void follow(QPoint global)
    {
        // Enough pixels to fill the lens after zooming, e.g. size 100 and zoom 4 read a radius of
        // 13, 27 by 27 pixels, shown 108 pixels wide.
        m_pixels = ColourMagnifier::pixelsAround(global, m_size / (2 * m_zoom) + 1);
        // Beside the pointer, so that the lens never covers what it reads.
        move(global + QPoint(16, 16));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::gray);
        if (!m_pixels.isNull()) {
            // The image is centred, so extra pixels are clipped evenly at the edges, e.g. (100 -
            // 108) / 2 = -4.
            const QSize zoomed = m_pixels.size() * m_zoom;
            painter.drawImage(QRect(QPoint((m_size - zoomed.width()) / 2, (m_size - zoomed.height()) / 2), zoomed), m_pixels);
        }
        painter.setPen(Qt::black);
        // The cross hair meets at the centre, over the pixel that is picked.
        painter.drawLine(m_size / 2, 0, m_size / 2, m_size);
        painter.drawLine(0, m_size / 2, m_size, m_size / 2);
        painter.setPen(QPen(Qt::red, 2));
        // Inset by one pixel so the 2-pixel border is drawn inside the widget.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    int m_size;
    int m_zoom;
    QImage m_pixels;
};

}

// The size is kept between 16 and 400 pixels and the zoom between 1 and 20, here and in setLens.
ColourMagnifier::ColourMagnifier(int size, int zoom, QWidget *parent)
    : QLabel(QStringLiteral("Click and Drag"), parent)
    , m_size(std::clamp(size, 16, 400))
    , m_zoom(std::clamp(zoom, 1, 20))
{
    setObjectName(QStringLiteral("MagPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(90, 24);
    setToolTip(screenReadable() ? QStringLiteral("Click and drag to activate the color magnifier")
                                : QStringLiteral("Click and drag to activate the color magnifier\n"
                                                 "(this platform lets Kelmo read colours only from its own windows)"));
    showColour();
}

ColourMagnifier::~ColourMagnifier() = default;

bool ColourMagnifier::screenReadable()
{
    // True only on the xcb platform, the only one on which the screen is grabbed.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString ColourMagnifier::colourText(QColor colour)
{
    // Each channel as two upper-case hex digits, e.g. red 10, green 200, blue 255 give "#0AC8FF".
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Returns the square of 2 * radius + 1 pixels centred on global; a radius of 0 gives the single
// pixel under the point.
QImage ColourMagnifier::pixelsAround(QPoint global, int radius)
{
    const QRect area(global - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1));
    if (screenReadable()) {
        if (QScreen *screen = QGuiApplication::screenAt(global)) {
            const QPoint local = area.topLeft() - screen->geometry().topLeft();
            // grabWindow takes coordinates relative to the screen; the result is scaled back to
            // the area's size, so one pixel stands for one logical pixel.
            return screen->grabWindow(0, local.x(), local.y(), area.width(), area.height())
                .toImage()
                .scaled(area.size())
                .convertToFormat(QImage::Format_ARGB32);
        }
    }
    // Pixels that cannot be read stay transparent, which pickAt treats as no reading.
    QImage pixels(area.size(), QImage::Format_ARGB32);
    pixels.fill(Qt::transparent);
    QWidget *under = QApplication::widgetAt(global);
    if (!under)
        return pixels;
    QWidget *window = under->window();
    // The window's grab is scaled to its logical size, so the area can be cut out in window
    // coordinates.
    const QImage shot = window->grab().toImage().scaled(window->size());
    QPainter painter(&pixels);
    // Only the part of the area that lies inside the window is copied; the rest stays transparent.
    painter.drawImage(QPoint(0, 0), shot, QRect(window->mapFromGlobal(area.topLeft()), area.size()));
    return pixels;
}

void ColourMagnifier::pickAt(QPoint global)
{
    const QImage pixel = pixelsAround(global, 0);
    const QColor colour = pixel.pixelColor(0, 0);
    // A transparent pixel keeps the previous colour; a read colour is stored fully opaque.
    if (colour.alpha() != 0) {
        m_colour = colour;
        m_colour.setAlpha(255);
    }
    showColour();
}

void ColourMagnifier::finishPick()
{
    // Nothing is copied before a colour has been read.
    if (m_colour.isValid())
        QGuiApplication::clipboard()->setText(colourText(m_colour));
}

void ColourMagnifier::showColour()
{
    QPalette colours = palette();
    // Grey until the first colour is read.
    colours.setColor(QPalette::Window, m_colour.isValid() ? m_colour : QColor(Qt::lightGray));
    // White text on dark colours (lightness below 128), black otherwise.
    colours.setColor(QPalette::WindowText, m_colour.isValid() && m_colour.lightness() < 128 ? Qt::white : Qt::black);
    setPalette(colours);
    update();
}

void ColourMagnifier::setLens(int size, int zoom)
{
    m_size = std::clamp(size, 16, 400);
    m_zoom = std::clamp(zoom, 1, 20);
    // The lens is rebuilt at the next press, with the new size and zoom.
    m_lens.reset();
}

void ColourMagnifier::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a pick.
    if (event->button() != Qt::LeftButton)
        return;
    m_picking = true;
    if (!m_lens)
        m_lens = std::make_unique<Lens>(m_size, m_zoom);
    // The lens is moved into place before it is shown, so it does not appear in the wrong spot.
    static_cast<Lens *>(m_lens.get())->follow(event->globalPosition().toPoint());
    m_lens->show();
    pickAt(event->globalPosition().toPoint());
}

void ColourMagnifier::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_picking)
        return;
    static_cast<Lens *>(m_lens.get())->follow(event->globalPosition().toPoint());
    pickAt(event->globalPosition().toPoint());
}

void ColourMagnifier::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_picking)
        return;
    // Cleared first, so later moves are ignored until the next press.
    m_picking = false;
    m_lens->hide();
    pickAt(event->globalPosition().toPoint());
    // The colour read at the release point is the one copied.
    finishPick();
}

}
