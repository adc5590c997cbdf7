#pragma once

#include "core/Prompts.h"

#include <cstdio>

// Prompts for headless runs: messages go to stderr, questions get the answer the verb chose
// beforehand (printed beside them), choosers return nothing, and the progress bar is drawn only
// when stderr is a terminal.
namespace kelmo {

class TerminalPrompts : public Prompts {
public:
    explicit TerminalPrompts(std::FILE *out = stderr);

    // The answer to every question; without one, questions are declined (No or Cancel).
    void setQuestionAnswer(Answer answer) { m_answer = answer; }
    int errorCount() const { return m_errors; }

    Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title = {}) override;
    FileChoice chooseOpenFiles(const FileRequest &) override { return {}; }
    FileChoice chooseSaveFile(const FileRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return std::nullopt; }
    void progressBegin(int total, const QString &text) override;
    void progressStep(int position, const QString &text) override;
    void progressEnd() override;
    void status(const QString &) override {}
    void pumpEvents() override {}
    void setBusy(bool) override {}

private:
    void print(const QString &line);
    void drawBar();

    std::FILE *m_out;
    bool m_terminal;
    std::optional<Answer> m_answer;
    int m_errors = 0;
    int m_total = 0;
    int m_position = 0;
    QString m_text;
    bool m_barShown = false;
};

}
