#pragma once

#include "imaging/JpegTransform.h"

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

// The transform page: the current picture's original JPEG, turned or mirrored losslessly. With
// "Save Original Image" off a transform stays on the screen; with it on the core writes it over
// the original and remakes the picture's web image, thumbnail and the pages.
namespace kelmo {

class ProgramSession;
class ProjectLifecycle;

class TransformPage : public QWidget {
    Q_OBJECT
public:
    TransformPage(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent = nullptr);

    // Loads picture index's original into the view.
    void showPicture(int index);
    // Back to no picture: the path label reads "[none]" and the view is empty.
    void clear();
    void transform(imaging::JpegTransform transform);
    // The picture as shown now (JPEG data).
    const QByteArray &shownPicture() const { return m_jpeg; }

signals:
    // The original was written over; its thumbnail is new.
    void originalTransformed(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void display();
    void saveOriginalChanged(bool on);

    ProgramSession &m_session;
    ProjectLifecycle &m_lifecycle;
    QLabel *m_path;
    QLabel *m_warning;
    QCheckBox *m_saveOriginal;
    QComboBox *m_scale;
    QScrollArea *m_view;
    QLabel *m_image;
    QByteArray m_jpeg;
    int m_index = -1;
};

}
