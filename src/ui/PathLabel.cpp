/*
 * Shows a path on one line, cut in the middle with an ellipsis when the width is too small, with
 * the whole path kept as the label's text and its tool tip.
 */
#include "ui/PathLabel.h"

#include <QPainter>

namespace kelmo {

namespace {

// Enough for the path's ends around the ellipsis.
constexpr int kMinimumWidth = 80;

}

PathLabel::PathLabel(const QString &path, QWidget *parent)
    : QLabel(parent)
{
    // With an ignored horizontal policy the layout can make the label any width, so a long path
    // cannot force the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setPath(path);
}

void PathLabel::setPath(const QString &path)
{
    setText(path);
    setToolTip(path);
}

QSize PathLabel::minimumSizeHint() const
{
    return {kMinimumWidth, QLabel::minimumSizeHint().height()};
}

void PathLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // The text is elided again for the current width on each paint.
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()));
}

}
