/*
 * A top-level window showing the current picture rendered with the chosen thumbnail effect at its
 * displayed size. showPreview sizes the window to the picture plus kBorder, with the button bar
 * along the bottom. The window's position is read from the settings file on construction and
 * written back whenever it hides or is deactivated. "close" restores the saved effect under
 * m_restoring, so effect changes made by the restore do not reopen the preview.
 */
#include "ui/EffectPreviewWindow.h"

#include "commands/EffectPreview.h"
#include "core/IniFile.h"
#include "core/ProgramSession.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace kelmo {

namespace {

constexpr char kSection[] = "Windowpe";
constexpr int kDefaultPlace = 2;

QImage ImageOf(const imaging::Bitmap &bitmap)
{
    if (bitmap.empty())
        return {};
    // The bitmap is read as packed RGB, 3 bytes per pixel and width*3 bytes per row. copy() is
    // needed because the QImage only wraps the bitmap's buffer, which belongs to the temporary
    // passed in.
    return QImage(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 3, QImage::Format_RGB888).copy();
}

}

EffectPreviewWindow::EffectPreviewWindow(ProgramSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_picture(new QLabel(this))
    , m_buttonBar(new QWidget(this))
{
    setObjectName(QStringLiteral("Tpreview_form"));
    setWindowTitle(QStringLiteral("Preview"));
    m_picture->setObjectName(QStringLiteral("Image1"));
    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(4, 4, 4, 4);
    auto *applyButton = new QPushButton(QStringLiteral("apply"), m_buttonBar);
    applyButton->setObjectName(QStringLiteral("BtnApplyEffect"));
    applyButton->setToolTip(QStringLiteral("create all thumbnails with this effect"));
    auto *closeButton = new QPushButton(QStringLiteral("close"), m_buttonBar);
    closeButton->setObjectName(QStringLiteral("BtnClose"));
    bar->addStretch(1);
    bar->addWidget(applyButton);
    bar->addWidget(closeButton);
    bar->addStretch(1);
    m_buttonBar->adjustSize();
    connect(applyButton, &QPushButton::clicked, this, &EffectPreviewWindow::apply);
    connect(closeButton, &QPushButton::clicked, this, &EffectPreviewWindow::closeRestoring);

    const AnsiIniFile settings(m_session.folders().settingsFile);
    // Missing keys place the window at (2, 2).
    move(settings.readInteger(QLatin1String(kSection), QStringLiteral("Left"), kDefaultPlace),
         settings.readInteger(QLatin1String(kSection), QStringLiteral("Top"), kDefaultPlace));
    setWindowFlag(Qt::WindowStaysOnTopHint, m_session.settings().effectPreviewOnTop);
}

QSize EffectPreviewWindow::pictureSize() const
{
    return m_picture->pixmap().size();
}

QRect EffectPreviewWindow::pictureRect() const
{
    return m_picture->geometry();
}

void EffectPreviewWindow::showPreview(int index, QSize displayedSize)
{
    const AlbumProject &project = m_session.project();
    // An invalid size, such as (-1, -1), also shows nothing.
    if (m_restoring || !m_session.settings().previewEffects || project.images.empty() || index < 0 || !displayedSize.isValid())
        return;
    const QImage image = ImageOf(PreviewEffectImage(project, index, {displayedSize.width(), displayedSize.height()}));
    m_picture->setPixmap(QPixmap::fromImage(image));
    // A failed preview, a null image, still sizes the window to the displayed size.
    const QSize picture = image.isNull() ? displayedSize : image.size();
    const int barHeight = m_buttonBar->sizeHint().height();
    // For example, a 160x120 picture with a 30-pixel bar gives a 200x190 window, and the picture
    // lands at (20, 20).
    const QSize client(picture.width() + kBorder, picture.height() + barHeight + kBorder);
    setFixedSize(client);
    m_picture->setGeometry((client.width() - picture.width()) / 2, (client.height() - barHeight - picture.height()) / 2,
                           picture.width(), picture.height());
    m_buttonBar->setGeometry(0, client.height() - barHeight, client.width(), barHeight);
    // Changing window flags hides a widget, so the flag is set again before show().
    setWindowFlag(Qt::WindowStaysOnTopHint, m_session.settings().effectPreviewOnTop);
    show();
}

void EffectPreviewWindow::apply()
{
    // The window closes before the signal, so the thumbnails are built with the preview already
    // gone.
    close();
    emit applyRequested();
}

void EffectPreviewWindow::closeRestoring()
{
    // While this is true, showPreview returns at once for the effect changes the restore causes.
    m_restoring = true;
    RestoreSavedEffect(m_session.project());
    emit effectRestored();
    // The controls' change signals may have marked it again.
    m_session.project().state.setModified(false);
    m_restoring = false;
    close();
}

void EffectPreviewWindow::storePosition()
{
    AnsiIniFile settings(m_session.folders().settingsFile);
    settings.writeInteger(QLatin1String(kSection), QStringLiteral("Top"), y());
    settings.writeInteger(QLatin1String(kSection), QStringLiteral("Left"), x());
    (void)settings.store();
}

bool EffectPreviewWindow::event(QEvent *event)
{
    // Deactivation and hiding both store the position, so it is kept whether the user switches
    // away or the window closes.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        storePosition();
    return QWidget::event(event);
}

}
