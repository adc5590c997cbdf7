#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The effect preview (`Tpreview_form`, "Preview"): the current picture as its thumbnail will look
// with the chosen effect. "apply" asks for all thumbnails with that effect; "close" goes back to
// the effect last saved in the project file, leaving the project unmodified.
namespace kelmo {

class ProgramSession;

class EffectPreviewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 40;

    EffectPreviewWindow(ProgramSession &session, QWidget *parent = nullptr);

    // Builds the preview of picture index at the thumbnail's displayed size and shows the window,
    // unless previews are switched off, there are no pictures or a restore is under way.
    void showPreview(int index, QSize displayedSize);
    QSize pictureSize() const;
    QRect pictureRect() const;

signals:
    void applyRequested();
    // Effect and amount were set back from the project file; the controls are to follow.
    void effectRestored();

protected:
    bool event(QEvent *event) override;

private:
    void apply();
    void closeRestoring();
    void storePosition();

    ProgramSession &m_session;
    QLabel *m_picture;
    QWidget *m_buttonBar;
    // True while "close" puts the saved effect back; effect changes then show no preview.
    bool m_restoring = false;
};

}
