/*
 * Assembles the bottom panel: a pager row with previous and next buttons, the colour magnifier and
 * a clickable page-number label, above the settings pages. The transform page is placed inside the
 * settings page at index kTransformPage. The page stack's currentChanged keeps the label's number
 * in step and empties the transform page when it is shown. Button clicks and label releases leave
 * as signals for the window to act on.
 */
#include "ui/BottomPanel.h"

#include "core/ProgramSession.h"
#include "ui/ColourMagnifier.h"
#include "ui/SettingsPages.h"
#include "ui/TransformPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelmo {

BottomPanel::BottomPanel(ProgramSession &session, ProjectLifecycle &lifecycle, const ServedActions &commands, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *pager = new QHBoxLayout;
    auto *previous = new QPushButton(QStringLiteral("Previous Page"), this);
    previous->setObjectName(QStringLiteral("BtnPreviousPage"));
    auto *next = new QPushButton(QStringLiteral("Next Page"), this);
    next->setObjectName(QStringLiteral("BtnNextPage"));
    m_pageLabel = new QLabel(QStringLiteral("1"), this);
    m_pageLabel->setObjectName(QStringLiteral("LabelPageNumber"));
    m_pageLabel->setToolTip(QStringLiteral("Click for next page"));
    m_pageLabel->setCursor(Qt::PointingHandCursor);
    m_pageLabel->setFrameShape(QFrame::StyledPanel);
    m_pageLabel->setMinimumWidth(32);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    QFont pageFont = m_pageLabel->font();
    pageFont.setBold(true);
    m_pageLabel->setFont(pageFont);
    m_pageLabel->installEventFilter(this);
    pager->addWidget(previous);
    pager->addWidget(next);
    pager->addStretch(1);
    // The magnifier starts at the size and zoom stored in the settings.
    m_magnifier = new ColourMagnifier(session.settings().magnifierSize, session.settings().magnifierZoom, this);
    pager->addWidget(m_magnifier);
    pager->addWidget(m_pageLabel);
    layout->addLayout(pager);
    m_settingsPages = new SettingsPages(session, lifecycle, this, commands);
    m_transformPage = new TransformPage(session, lifecycle);
    // The transform page has no settings rows: it goes under the page's number.
    QWidget *transformSheet = qobject_cast<QScrollArea *>(m_settingsPages->page(kTransformPage))->widget();
    // Index 1 puts the transform page right after the sheet's first item, and stretch 1 gives it
    // the spare height.
    qobject_cast<QVBoxLayout *>(transformSheet->layout())->insertWidget(1, m_transformPage, 1);
    layout->addWidget(m_settingsPages, 1);
    // The page's own number goes on to the next page too; the panel's label follows.
    connect(m_settingsPages->pageStack(), &QStackedWidget::currentChanged, m_pageLabel,
            [this](int page) { m_pageLabel->setText(QString::number(page + 1)); });
    // However the transform page is reached it starts empty, so that no transform acts on a picture
    // shown there earlier; Transform Images then loads the current picture.
    connect(m_settingsPages->pageStack(), &QStackedWidget::currentChanged, m_transformPage, [this](int page) {
        if (page == kTransformPage)
            m_transformPage->clear();
    });
    // The panel never changes pages itself; the window acts on these signals.
    connect(previous, &QPushButton::clicked, this, &BottomPanel::previousPageRequested);
    connect(next, &QPushButton::clicked, this, &BottomPanel::nextPageRequested);
}

bool BottomPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A release of any mouse button on the label counts, and returning true keeps the event from
    // the label.
    if (watched == m_pageLabel && event->type() == QEvent::MouseButtonRelease) {
        emit nextPageRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}
