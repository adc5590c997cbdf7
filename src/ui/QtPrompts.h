#pragma once

#include "core/Prompts.h"

#include <QPointer>

class QProgressBar;
class QLabel;
class QWidget;

// Prompts of the desktop program: message boxes, file dialogs and the main window's progress bar
// and status line. Callable from any thread: a command running off the user-interface thread has
// its questions and dialogs carried out there while it waits, and its progress posted there.
namespace kelmo {

class QtPrompts : public Prompts {
public:
    // Bar and label may be null until the main window exists.
    void attach(QWidget *parent, QProgressBar *bar, QLabel *statusLabel);

    Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title = {}) override;
    FileChoice chooseOpenFiles(const FileRequest &request) override;
    FileChoice chooseSaveFile(const FileRequest &request) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<QString> askText(const QString &title, const QString &label, const QString &initial) override;
    void progressBegin(int total, const QString &text) override;
    void progressStep(int position, const QString &text) override;
    void progressEnd() override;
    void progressCount(int done, int total) override;
    void status(const QString &text) override;
    void pumpEvents() override;
    void setBusy(bool busy) override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_status;
    // The batch's own text, before the picture counts.
    QString m_batchText;
};

}
