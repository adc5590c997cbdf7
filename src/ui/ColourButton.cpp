/*
 * Keeps a colour text in m_colour and shows it as the button's text beside a small swatch. A click
 * opens a menu of listed colours, ending with the button's own colour, which opens the colour
 * dialog. setColour only shows a colour, while chooseColour is the user's path: it skips an
 * unchanged value and emits colourChosen. The menu, the colour dialog and pasting all go through
 * chooseColour; the context menu is left to the owner through customContextMenuRequested.
 */
#include "ui/ColourButton.h"

#include "core/StyleSettings.h"
#include "site/ScrollbarColors.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace kelmo {

namespace {

// A 28 by 14 pixel fill of the colour with a dark grey outline.
QIcon swatch(const QString &colourText)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(QColor(colourText));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // The outline rectangle is one pixel smaller because a one-pixel pen draws on the right and
    // bottom edge, so the outline stays inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}

// Built once, on the first call: the named colours first, then unnamed ones whose name is nullptr
// and which the menu labels with their colour text.
const QList<ListedColour> &ListedColours()
{
    static const QList<ListedColour> colours = [] {
        QList<ListedColour> list = {
            {"clBlack", QStringLiteral("#000000")},  {"clMaroon", QStringLiteral("#800000")},
            {"clGreen", QStringLiteral("#008000")},  {"clOlive", QStringLiteral("#808000")},
            {"clNavy", QStringLiteral("#000080")},   {"clPurple", QStringLiteral("#800080")},
            {"clTeal", QStringLiteral("#008080")},   {"clGray", QStringLiteral("#808080")},
            {"clSilver", QStringLiteral("#C0C0C0")}, {"clRed", QStringLiteral("#FF0000")},
            {"clLime", QStringLiteral("#00FF00")},   {"clYellow", QStringLiteral("#FFFF00")},
            {"clBlue", QStringLiteral("#0000FF")},   {"clFuchsia", QStringLiteral("#FF00FF")},
            {"clAqua", QStringLiteral("#00FFFF")},   {"clWhite", QStringLiteral("#FFFFFF")},
        };
        // Written as the settings file writes colours: 0x00BBGGRR.
        const std::uint32_t fixed[] = {0x996633, 0xCF9030, 0xCFB78F, 0x302794, 0x5F58B0, 0x6963B6, 0x385937,
                                       0x518150, 0x93CAB1, 0x4EB6CF, 0x57D1FF, 0xB3F8FF, 0x394D4D, 0x555E66,
                                       0x829AA2, 0xD3D3D3, 0xC8D7D7, 0xE0E9EF, 0xA6CAF0, 0xC0DCC0, 0xFFFBF0};
        for (const std::uint32_t bgr : fixed)
            list.append({nullptr, ColourTextOfBgr(bgr)});
        return list;
    }();
    return colours;
}

// Shows the default "#000000" until an owner sets a colour.
ColourButton::ColourButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumWidth(110);
    setColour(m_colour);
    connect(this, &QToolButton::clicked, this, &ColourButton::showList);
}

void ColourButton::setColour(const QString &colourText)
{
    m_colour = colourText;
    setText(colourText);
    setIcon(swatch(colourText));
}

void ColourButton::chooseColour(const QString &colourText)
{
    if (colourText == m_colour)
        return;
    setColour(colourText);
    emit colourChosen(colourText);
}

void ColourButton::customColour()
{
    // A cancelled dialog returns an invalid colour and changes nothing.
    const QColor chosen = QColorDialog::getColor(QColor(m_colour), this);
    // name() gives lower-case hex digits; upper case matches the colour texts used elsewhere, so a
    // choice that differs only in case is not taken as a change.
    if (chosen.isValid())
        chooseColour(chosen.name().toUpper());
}

void ColourButton::copyColour() const
{
    QApplication::clipboard()->setText(m_colour);
}

// Blank clipboard text is refused without being parsed.
bool ColourButton::pasteColour()
{
    const QString text = QApplication::clipboard()->text().trimmed();
    const std::optional<QString> colour = text.isEmpty() ? std::nullopt : ReadColourText(text);
    if (!colour)
        return false;
    chooseColour(*colour);
    return true;
}

void ColourButton::showList()
{
    QMenu list(this);
    for (const ListedColour &listed : ListedColours()) {
        const QString text = listed.name ? QString::fromLatin1(listed.name) : listed.colourText;
        const QString colour = listed.colourText;
        // Each action keeps its own copy of the colour text for when it is triggered.
        list.addAction(swatch(colour), text, this, [this, colour] { chooseColour(colour); });
    }
    list.addSeparator();
    list.addAction(swatch(m_colour), m_colour + QStringLiteral(" ..."), this, &ColourButton::customColour);
    // The menu opens below the button and blocks until it is closed; it is destroyed on return.
    list.exec(mapToGlobal(rect().bottomLeft()));
}

}
