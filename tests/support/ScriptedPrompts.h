#pragma once

#include "core/Prompts.h"

#include <QList>
#include <QQueue>

// Prompts answered from a script; everything shown is recorded for the test to check.
class ScriptedPrompts : public kelmo::Prompts {
public:
    struct Shown {
        kelmo::MessageKind kind;
        QString text;
        kelmo::Buttons buttons;
    };

    // Answers for questions (messages with more than an OK button), used in order. A question
    // without a scripted answer fails the test and is answered Cancel (or No).
    QQueue<kelmo::Answer> answers;
    QQueue<kelmo::FileChoice> fileChoices;
    QQueue<QString> folderChoices;
    QQueue<std::optional<QString>> textAnswers;

    QList<Shown> shown;
    kelmo::FileRequest lastFileRequest;
    QStringList statusTexts;
    QStringList progressTexts;
    int progressTotal = -1;
    int busyDepth = 0;
    int maxBusyDepth = 0;
    int pumps = 0;

    QStringList texts() const;

    kelmo::Answer message(kelmo::MessageKind kind, const QString &text, kelmo::Buttons buttons,
                          const QString &title = {}) override;
    kelmo::FileChoice chooseOpenFiles(const kelmo::FileRequest &request) override;
    kelmo::FileChoice chooseSaveFile(const kelmo::FileRequest &request) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<QString> askText(const QString &title, const QString &label, const QString &initial) override;
    void progressBegin(int total, const QString &text) override;
    void progressStep(int position, const QString &text) override;
    void progressEnd() override;
    void status(const QString &text) override { statusTexts.append(text); }
    void pumpEvents() override { ++pumps; }
    void setBusy(bool busy) override;
};
