/*
 * Lets benchmarks drive the program without a display or terminal. Every message answers No, file
 * and folder choices come back empty, and text questions return no value. Progress, status, busy
 * and event calls do nothing, so no run can stop on a question.
 */
#pragma once

#include "core/Prompts.h"

// Prompts for benchmarks: nothing is shown and every question is declined.
class QuietPrompts : public kelmo::Prompts {
public:
    kelmo::Answer message(kelmo::MessageKind, const QString &, kelmo::Buttons, const QString &) override
    {
        return kelmo::Answer::No;
    }
    kelmo::FileChoice chooseOpenFiles(const kelmo::FileRequest &) override { return {}; }
    kelmo::FileChoice chooseSaveFile(const kelmo::FileRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return std::nullopt; }
    void progressBegin(int, const QString &) override { }
    void progressStep(int, const QString &) override { }
    void progressEnd() override { }
    void status(const QString &) override { }
    void pumpEvents() override { }
    void setBusy(bool) override { }
};
