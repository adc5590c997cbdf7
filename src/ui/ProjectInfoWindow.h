#pragma once

#include <QDialog>

class QLabel;

namespace kelmo {

class ProgramLauncher;
class ProgramSession;
struct PictureFileTotals;

// The project information window: the program's and the project's folders, each with a button that
// shows it in the file manager, and the pictures' count and file sizes. Its place and width are
// kept in the settings file.
class ProjectInfoWindow : public QDialog {
    Q_OBJECT
public:
    ProjectInfoWindow(ProgramSession &session, ProgramLauncher &launcher, const PictureFileTotals &totals,
                      QWidget *parent = nullptr);
    ~ProjectInfoWindow() override;

    // "Total: ... , Average: ..." of a file total over count pictures; without pictures the average is 0.
    static QString sizeText(qint64 total, int count);

private:
    ProgramSession &m_session;
};

}
