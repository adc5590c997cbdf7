/*
 * Collects what went wrong with one command's pictures and turns it into one message. Each add
 * forms an exact "file: reason" line and keeps only its first occurrence. Lines for pictures that
 * failed also record the picture in the failed-pictures list. show joins the non-empty sections
 * and picks error or warning by whether any picture failed.
 */
#include "commands/PictureReport.h"

#include "core/Prompts.h"

namespace kelmo {

namespace {

// A file and its reason, unless listed already: a picture made in two runs, or at two sizes,
// meets the same fault twice.
bool appendOnce(QStringList &lines, const QString &file, const QString &reason)
{
    // Duplicates are found by the whole line, so the same file with two different reasons is
    // listed twice.
    const QString line = file + QStringLiteral(": ") + reason;
    if (lines.contains(line))
        return false;
    lines.append(line);
    return true;
}

}

void PictureReport::add(const QString &picture, const QString &reason)
{
    // A picture is added only when its line is new, so a picture failing for two reasons appears
    // twice in pictures().
    if (appendOnce(m_lines, picture, reason))
        m_pictures.append(picture);
}

void PictureReport::addDamaged(const QString &picture, const QString &reason)
{
    appendOnce(m_damaged, picture, reason);
}

void PictureReport::addUnstoredRecord(const QString &record, const QString &reason)
{
    appendOnce(m_unstored, record, reason);
}

void PictureReport::clear()
{
    m_pictures.clear();
    m_lines.clear();
    m_damaged.clear();
    m_unstored.clear();
}

QString PictureReport::lines() const
{
    return m_lines.join(QStringLiteral("\n"));
}

void PictureReport::show(Prompts &prompts, bool leftOut) const
{
    QStringList parts;
    if (!m_lines.isEmpty())
        parts << QStringLiteral("the following images are not processed, because an error occured:\n") + lines() +
                (leftOut ? QStringLiteral("\nThey were not added to the project.") : QString());
    if (!m_damaged.isEmpty())
        parts << QStringLiteral("These images are damaged; what could be read of them was used:\n") +
                m_damaged.join(QStringLiteral("\n"));
    if (!m_unstored.isEmpty())
        parts << QStringLiteral("Kelmo's list of the files it wrote was not stored:\n") + m_unstored.join(QStringLiteral("\n"));
    // Nothing is shown when all three lists are empty. Only failed pictures raise the message to
    // an error; damaged pictures and unstored records alone give a warning.
    if (!parts.isEmpty())
        prompts.message(m_lines.isEmpty() ? MessageKind::Warning : MessageKind::Error, parts.join(QStringLiteral("\n")),
                        Buttons::Ok);
}

}
