/*
 * Builds the main window's status bar and fills it for the project. The constructor adds four
 * labels from left to right, of which only the last stretches, then a progress bar on the right as
 * a permanent widget. showProject later fills the first three labels and draws the project's state
 * as one of three standard style pictures.
 */
#include "ui/MainStatusBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace kelmo {

namespace {

QLabel *addPanel(QStatusBar *bar, const char *name, int minimumWidth, int stretch = 0)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(minimumWidth);
    bar->addWidget(label, stretch);
    return label;
}

// One picture shows the project state in the first status panel.
QPixmap stateIcon(const QStyle *style, StateIcon icon)
{
    // Modified gets the save-button picture, Saved the apply-button one, and any other state a
    // closed folder, drawn at 16 by 16 pixels.
    const QStyle::StandardPixmap pixmap = icon == StateIcon::Modified ? QStyle::SP_DialogSaveButton
        : icon == StateIcon::Saved                                    ? QStyle::SP_DialogApplyButton
                                                                      : QStyle::SP_DirClosedIcon;
    return style->standardIcon(pixmap).pixmap(16, 16);
}

}

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_state(addPanel(this, "StatusPanel1", 24))
    , m_modified(addPanel(this, "StatusPanel2", 70))
    , m_mode(addPanel(this, "StatusPanel3", 110))
    , m_summary(addPanel(this, "StatusPanel4", 200, 1))
    , m_progress(new QProgressBar(this))
{
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setMinimumWidth(460);
    m_progress->setMaximumWidth(560);
    // Starts hidden; the window's afterCommand hides it again at the end of each command, so it
    // shows only during a run.
    m_progress->hide();
    addPermanentWidget(m_progress);
}

void MainStatusBar::showProject(StateIcon icon, const QString &modifiedText, const QString &modeText)
{
    m_state->setPixmap(stateIcon(style(), icon));
    m_modified->setText(modifiedText);
    m_mode->setText(modeText);
}

}
