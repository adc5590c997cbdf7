#pragma once

#include "core/Prompts.h"

#include <QElapsedTimer>

#include <cstdio>

// Prompts for headless runs: messages go to stderr, questions get the answer the verb chose
// beforehand (printed beside them), choosers return nothing. Each phase of long work ends with a
// line of its own; while it runs, a bar with counts and percentage is drawn when stderr is a
// terminal. The album files written and failed are counted for the closing summary.
namespace kelmo {

class AlbumProject;

class TerminalPrompts : public Prompts {
public:
    explicit TerminalPrompts(std::FILE *out = stderr);
    TerminalPrompts(std::FILE *out, bool terminal);

    struct Tally {
        int thumbnails = 0;
        int webImages = 0;
        int pages = 0;
        int upToDate = 0;
        int failed = 0;
        bool any() const { return thumbnails + webImages + pages + upToDate + failed > 0; }
    };

    // The answer to every question; without one, questions are declined (No or Cancel).
    void setQuestionAnswer(Answer answer) { m_answer = answer; }
    int errorCount() const { return m_errors; }
    const Tally &tally() const { return m_tally; }
    // The closing line of a run that wrote album files: what it wrote, left and failed, the
    // project's pictures and album folder, and the run's seconds.
    void summary(const AlbumProject &project, double seconds);

    Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title = {}) override;
    FileChoice chooseOpenFiles(const FileRequest &) override { return {}; }
    FileChoice chooseSaveFile(const FileRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return std::nullopt; }
    void progressBegin(int total, const QString &text) override;
    void progressStep(int position, const QString &text) override;
    void progressEnd() override;
    void progressCount(int done, int total) override;
    void albumFileDone(AlbumFile kind, bool written) override;
    void albumFileKept(AlbumFile) override { ++m_tally.upToDate; }
    void status(const QString &) override { }
    void pumpEvents() override { }
    void setBusy(bool) override { }

private:
    void print(const QString &line);
    void drawBar();
    void clearBar();
    // " 37/200" once the phase gave counts, else nothing.
    QString countText() const;

    std::FILE *m_out;
    bool m_terminal;
    std::optional<Answer> m_answer;
    int m_errors = 0;
    Tally m_tally;
    bool m_inPhase = false;
    int m_total = 0;
    int m_position = 0;
    int m_countDone = 0;
    int m_countTotal = 0;
    QString m_text;
    QElapsedTimer m_phaseClock;
    bool m_barShown = false;
};

}
