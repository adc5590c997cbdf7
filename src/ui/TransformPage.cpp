/*
 * Shows the original JPEG of one project picture and rotates or flips it. showPicture reads the
 * file's bytes into m_jpeg, but only if they decode as a JPEG. display draws m_jpeg through
 * QImageReader with auto-transform on, scaled to the viewport when Fit Image is chosen. transform
 * takes one of two paths. With Save Original checked, it rewrites the file through
 * TransformOriginal, reloads it and emits originalTransformed. Otherwise it turns only the bytes
 * held in memory with imaging::TransformJpeg. The saveOriginalImage and transformScale settings
 * are read at construction and written back on every change.
 */
#include "ui/TransformPage.h"

#include "commands/AlbumCommands.h"
#include "commands/ProjectLifecycle.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/TextUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelmo {

namespace {

struct TransformButton {
    const char *name;
    const char *caption;
    imaging::JpegTransform transform;
};
// Each row becomes one push button, in this order, named by its first field; Rotate270 serves as
// the counter-clockwise quarter turn.
constexpr TransformButton kButtons[] = {
    {"TBRotate90CW", "Rotate 90 cw", imaging::JpegTransform::Rotate90},
    {"TBRotate90CCW", "Rotate 90 ccw", imaging::JpegTransform::Rotate270},
    {"bFlipHorizontal", "Flip Horizontal", imaging::JpegTransform::FlipHorizontal},
    {"tbFlipVertical", "Flip Vertical", imaging::JpegTransform::FlipVertical},
};

}

TransformPage::TransformPage(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_lifecycle(lifecycle)
    , m_path(new QLabel(QLatin1String(kNone), this))
    , m_warning(new QLabel(QStringLiteral("Transform overwrites \nyour original image"), this))
    , m_saveOriginal(new QCheckBox(QStringLiteral("Save Original Image"), this))
    , m_scale(new QComboBox(this))
    , m_view(new QScrollArea(this))
    , m_image(new QLabel)
{
    setObjectName(QStringLiteral("TransformPage"));
    auto *heading = new QLabel(QStringLiteral("Rotate or Flip Original JPG Pictures, be Careful !"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_path->setObjectName(QStringLiteral("Label144"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_warning->setObjectName(QStringLiteral("LLabelTransformWarning"));
    m_saveOriginal->setObjectName(QStringLiteral("cbSaveOrgImage"));
    m_scale->setObjectName(QStringLiteral("cbScaleImage"));
    m_scale->addItems({QStringLiteral("Fit Image"), QStringLiteral("Image in Real Size")});
    m_view->setObjectName(QStringLiteral("ImageEnView1"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setWidget(m_image);
    m_image->setAlignment(Qt::AlignCenter);

    auto *controls = new QVBoxLayout;
    controls->setSpacing(4);
    for (const TransformButton &row : kButtons) {
        auto *button = new QPushButton(QLatin1String(row.caption), this);
        button->setObjectName(QLatin1String(row.name));
        controls->addWidget(button);
        // The captured transform shadows the member function, so the call goes through this-> to
        // reach TransformPage::transform.
        connect(button, &QPushButton::clicked, this, [this, transform = row.transform] { this->transform(transform); });
    }
    controls->addSpacing(8);
    controls->addWidget(m_saveOriginal);
    controls->addWidget(m_warning);
    controls->addSpacing(8);
    controls->addWidget(m_scale);
    controls->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(m_path, 1, 0, 1, 2);
    layout->addLayout(controls, 2, 0);
    layout->addWidget(m_view, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    const ProgramSettings &settings = m_session.settings();
    m_saveOriginal->setChecked(settings.saveOriginalImage);
    // The enum value is used as the combo index, so FitImage and RealSize must keep the order of
    // the two items added above; any other stored value shows as Fit Image.
    m_scale->setCurrentIndex(
        int(settings.transformScale == TransformScale::RealSize ? TransformScale::RealSize : TransformScale::FitImage));
    // Called before the toggled connection so the warning gets its colour even when the checkbox
    // state does not change.
    saveOriginalChanged(settings.saveOriginalImage);
    connect(m_saveOriginal, &QCheckBox::toggled, this, &TransformPage::saveOriginalChanged);
    connect(m_scale, &QComboBox::currentIndexChanged, this, [this](int scale) {
        // The combo index is stored back as the enum, then the picture is redrawn at the new
        // scale.
        m_session.settings().transformScale = TransformScale(scale);
        display();
    });
}

void TransformPage::saveOriginalChanged(bool on)
{
    m_session.settings().saveOriginalImage = on;
    m_warning->setStyleSheet(on ? QStringLiteral("color: red") : QStringLiteral("color: gray"));
    // What is written is the original as it is on disk, so the view starts from it again.
    if (on && m_index >= 0)
        showPicture(m_index);
}

void TransformPage::showPicture(int index)
{
    const AlbumProject &project = m_session.project();
    // An index out of range leaves the page, m_index included, as it was.
    if (index < 0 || index >= int(project.images.size()))
        return;
    m_index = index;
    const QString path = TrimText(project.images[std::size_t(index)].originalPath);
    m_path->setText(path);
    // Cleared first so that a file that fails to open or decode keeps no bytes of the previous
    // picture. For example, an unreadable path gives empty bytes, fromData yields a null image,
    // the error is shown and display empties the view.
    m_jpeg.clear();
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (QImage::fromData(bytes, "JPG").isNull()) {
        m_session.prompts().error(path + QStringLiteral("\ncannot be loaded as a JPEG picture"));
    } else {
        m_jpeg = bytes;
    }
    display();
}

void TransformPage::transform(imaging::JpegTransform transform)
{
    // There is nothing to turn when no picture is shown or its bytes did not load as a JPEG.
    if (m_path->text() == QLatin1String(kNone) || m_jpeg.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_saveOriginal->isChecked()) {
        // The original is re-read from disk afterwards, which drops any turns made earlier only in
        // memory.
        const bool done = TransformOriginal(m_lifecycle, m_index, transform).done;
        QApplication::restoreOverrideCursor();
        if (done) {
            showPicture(m_index);
            emit originalTransformed(m_index);
        }
        return;
    }
    try {
        imaging::ImagingContext context;
        const auto *data = reinterpret_cast<const std::uint8_t *>(m_jpeg.constData());
        // Each click builds on the bytes from the previous one: two Rotate90 clicks show a half
        // turn, while the file on disk stays untouched.
        const imaging::Bytes turned =
            imaging::TransformJpeg(context, imaging::ByteView(data, std::size_t(m_jpeg.size())), transform);
        m_jpeg = QByteArray(reinterpret_cast<const char *>(turned.data()), qsizetype(turned.size()));
        QApplication::restoreOverrideCursor();
        display();
    } catch (const imaging::ImageError &error) {
        // The cursor is restored here too, so a refused transform does not leave the wait cursor
        // up.
        QApplication::restoreOverrideCursor();
        m_session.prompts().error(QString::fromStdString(imaging::TransformRefusal(FsPath(m_path->text()), error.what())));
    }
}

void TransformPage::clear()
{
    // With -1, saveOriginalChanged no longer reloads anything.
    m_index = -1;
    m_path->setText(QLatin1String(kNone));
    m_jpeg.clear();
    display();
}

void TransformPage::display()
{
    // The picture stands as its orientation tag says: a transform acts on it as shown.
    QBuffer buffer(&m_jpeg);
    // The buffer reads m_jpeg in place; empty bytes give a null image, so the label is emptied and
    // shrunk to 0x0.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_image->clear();
        m_image->resize(0, 0);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    const QSize room = m_view->viewport()->size();
    // Only Fit Image scales, and only when the viewport has a size. Aspect is kept: 4000x3000 in
    // an 800x500 viewport becomes 666x500.
    if (TransformScale(m_scale->currentIndex()) == TransformScale::FitImage && room.isValid() && !room.isEmpty())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(pixmap);
    // The label is sized by hand because the scroll area does not resize its widget to fit.
    m_image->resize(pixmap.size());
}

void TransformPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The Real Size view does not depend on the viewport, so only Fit Image redraws on resize.
    if (TransformScale(m_scale->currentIndex()) == TransformScale::FitImage)
        display();
}

}
