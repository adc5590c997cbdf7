#pragma once

#include "site/ScrollbarColors.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// A drawn scrollbar in the seven colours of one scrollbar colour set; a click on a part names the
// colour that paints it.
namespace kelmo {

class ScrollbarPreview : public QWidget {
    Q_OBJECT
public:
    explicit ScrollbarPreview(QWidget *parent = nullptr);

    // Colour texts in the order of kScrollbarParts.
    void setColours(const QStringList &colours);
    // The part painted at a point of the widget; nothing outside the bar.
    std::optional<BarPart> partAt(QPoint point) const;

    QSize sizeHint() const override { return {60, 170}; }

signals:
    void partClicked(kelmo::BarPart part);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor colourOf(BarPart part) const;
    QRect barRect() const;
    QRect upButton() const;
    QRect downButton() const;
    QRect thumb() const;

    QStringList m_colours;
};

}
