#include "TerminalPrompts.h"

#include <QString>

#ifdef Q_OS_WIN
#include <io.h>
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
    : m_out(out)
    , m_terminal(isatty(fileno(out)) != 0)
{
}

void TerminalPrompts::print(const QString &line)
{
    if (m_barShown) {
        std::fputs("\r\x1b[K", m_out);
        m_barShown = false;
    }
    QString text = line;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::fprintf(m_out, "%s\n", text.toLocal8Bit().constData());
    if (m_total > 0)
        drawBar();
}

Answer TerminalPrompts::message(MessageKind kind, const QString &text, Buttons buttons, const QString &)
{
    if (kind == MessageKind::Error)
        ++m_errors;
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
    m_total = total;
    m_position = 0;
    m_text = text;
    drawBar();
}

void TerminalPrompts::progressStep(int position, const QString &text)
{
    m_position = position;
    if (!text.isEmpty())
        m_text = text;
    drawBar();
}

void TerminalPrompts::progressEnd()
{
    if (m_barShown)
        std::fputs("\r\x1b[K", m_out);
    m_barShown = false;
    m_total = 0;
}

void TerminalPrompts::drawBar()
{
    if (!m_terminal || m_total <= 0)
        return;
    constexpr int width = 30;
    const int filled = int(qint64(width) * std::clamp(m_position, 0, m_total) / m_total);
    std::fprintf(m_out, "\r\x1b[K[%s%s] %d/%d %s", QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), m_position, m_total, m_text.left(40).toLocal8Bit().constData());
    std::fflush(m_out);
    m_barShown = true;
}

}
