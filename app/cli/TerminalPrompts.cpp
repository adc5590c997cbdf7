/*
 * Every message goes out as one line through print, which first erases any progress bar on the
 * current line and redraws it afterwards while a phase runs, so the bar always sits below the last
 * message. A phase runs from progressBegin to progressEnd, with progressStep and progressCount
 * updating it in between. Errors and album file results are counted here for errorCount, tally and
 * summary.
 */
#include "TerminalPrompts.h"

#include "core/AlbumProject.h"

#include <QString>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
// The Windows runtime names these with a leading underscore; the macros let the constructor use
// the POSIX names on every platform.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace kelmo {

namespace {

const char *kindPrefix(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return "";
    case MessageKind::Warning: return "warning: ";
    case MessageKind::Error: return "error: ";
    case MessageKind::Confirmation: return "question: ";
    }
    return "";
}

Answer declined(Buttons buttons)
{
    // A question the verb gave no answer for is turned down: No when Yes/No was asked, Cancel for
    // any other set of buttons.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

const char *answerText(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return "OK";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    }
    return "";
}

}

TerminalPrompts::TerminalPrompts(std::FILE *out)
    : TerminalPrompts(out, isatty(fileno(out)) != 0)
{
}

TerminalPrompts::TerminalPrompts(std::FILE *out, bool terminal)
    : m_out(out)
    , m_terminal(terminal)
{
}

void TerminalPrompts::clearBar()
{
    // A carriage return followed by the ANSI erase-to-end-of-line sequence wipes the bar in place,
    // so the next text starts at column 0.
    if (m_barShown)
        std::fputs("\r\x1b[K", m_out);
    m_barShown = false;
}

void TerminalPrompts::print(const QString &line)
{
    clearBar();
    std::fprintf(m_out, "%s\n", line.toLocal8Bit().constData());
    if (m_inPhase)
        drawBar();
    std::fflush(m_out);
}

Answer TerminalPrompts::message(MessageKind kind, const QString &text, Buttons buttons, const QString &)
{
    if (kind == MessageKind::Error)
        ++m_errors;
    // Plain notices need no answer. With any other buttons the chosen answer is printed beside the
    // text, e.g. "question: Overwrite? [answered No]" when no answer was set.
    if (buttons == Buttons::Ok) {
        print(QLatin1String(kindPrefix(kind)) + text);
        return Answer::Ok;
    }
    const Answer answer = m_answer.value_or(declined(buttons));
    print(QLatin1String(kindPrefix(kind)) + text + QStringLiteral(" [answered ") + QLatin1String(answerText(answer)) + u']');
    return answer;
}

void TerminalPrompts::progressBegin(int total, const QString &text)
{
    m_inPhase = true;
    m_total = total;
    m_position = 0;
    m_countDone = 0;
    m_countTotal = 0;
    m_text = text.trimmed();
    m_phaseClock.start();
    drawBar();
}

void TerminalPrompts::progressStep(int position, const QString &text)
{
    m_position = position;
    if (!text.isEmpty())
        m_text = text.trimmed();
    drawBar();
}

void TerminalPrompts::progressCount(int done, int total)
{
    m_countDone = done;
    m_countTotal = total;
    drawBar();
}

QString TerminalPrompts::countText() const
{
    return m_countTotal > 0 ? QStringLiteral(" %1/%2").arg(m_countDone).arg(m_countTotal) : QString();
}

void TerminalPrompts::progressEnd()
{
    // A second progressEnd, or one without progressBegin, returns here instead of printing a stray
    // closing line.
    if (!m_inPhase)
        return;
    m_inPhase = false;
    // elapsed() is in milliseconds, so 2345 ms prints as "(2.3 s)" after the phase text and any
    // counts.
    print(m_text + countText() + QStringLiteral(" (%1 s)").arg(double(m_phaseClock.elapsed()) / 1000.0, 0, 'f', 1));
}

void TerminalPrompts::albumFileDone(AlbumFile kind, bool written)
{
    if (!written) {
        ++m_tally.failed;
        return;
    }
    switch (kind) {
    case AlbumFile::Thumbnail: ++m_tally.thumbnails; break;
    case AlbumFile::WebImage: ++m_tally.webImages; break;
    case AlbumFile::Page: ++m_tally.pages; break;
    }
}

void TerminalPrompts::summary(const AlbumProject &project, double seconds)
{
    print(QStringLiteral("Summary: %1 pictures, %2 thumbnails, %3 web images, %4 pages written, %5 files up to date, %6 failed; "
                         "album %7; %8 s")
              .arg(project.images.size())
              .arg(m_tally.thumbnails)
              .arg(m_tally.webImages)
              .arg(m_tally.pages)
              .arg(m_tally.upToDate)
              .arg(m_tally.failed)
              .arg(project.style.text(keys::albumFolder))
              .arg(seconds, 0, 'f', 1));
}

void TerminalPrompts::drawBar()
{
    if (!m_terminal || !m_inPhase)
        return;
    // Once progressCount has given a nonzero total, its counts take over from the step positions.
    const int done = m_countTotal > 0 ? m_countDone : m_position;
    const int total = m_countTotal > 0 ? m_countTotal : m_total;
    if (total <= 0)
        return;
    constexpr int width = 30;
    // Keeps positions below 0 or beyond the total from over- or underfilling the bar.
    const int shown = std::clamp(done, 0, total);
    // The 64-bit product keeps width or 100 times a large count from overflowing int; e.g. 37 of
    // 200 fills 30*37/200 = 5 cells and shows 100*37/200 = 18%.
    const int filled = int(qint64(width) * shown / total);
    const int percent = int(qint64(100) * shown / total);
    std::fprintf(m_out, "\r\x1b[K[%s%s]%s %d%% %s", QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), countText().toLocal8Bit().constData(), percent,
                 m_text.left(40).toLocal8Bit().constData());
    std::fflush(m_out);
    m_barShown = true;
}

}
