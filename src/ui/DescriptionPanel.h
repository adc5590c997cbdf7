#pragma once

#include "commands/Descriptions.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The description editors of the side panel: the current picture's short and long description,
// its EXIF text, the case commands, copying short to long and filling all descriptions from
// "Data to insert" with one level of undo. Every edit goes through the core's description commands;
// a typed text is stored when its box loses the focus.
namespace kelmo {

class ProgramSession;
class ProjectLifecycle;

class DescriptionPanel : public QWidget {
    Q_OBJECT
public:
    DescriptionPanel(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent = nullptr);

    // Stores what is pending, then shows picture index's descriptions and EXIF text (-1: none).
    void showPicture(int index);
    int picture() const { return m_picture; }
    // Stores the pending edits; false when a box kept its text (a double quote).
    bool storePending();
    void focusShortDescription();
    // "Update EXIF Data", which needs an open project.
    QPushButton *exifButton() const { return m_exifButton; }

signals:
    // Descriptions of several pictures changed at once.
    void descriptionsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending {
        bool changed = false;
        QString text;
        int picture = -1;
    };
    bool store(bool longBox);
    void reload();
    void afterBulkChange(bool saved);

    ProgramSession &m_session;
    ProjectLifecycle &m_lifecycle;
    InsertSources m_sources;
    DescriptionInserter m_inserter;
    QLineEdit *m_short;
    QPlainTextEdit *m_long;
    QPlainTextEdit *m_exif;
    QPushButton *m_undo;
    QPushButton *m_exifButton;
    Pending m_pending[2];
    int m_picture = -1;
    bool m_filling = false;
};

}
