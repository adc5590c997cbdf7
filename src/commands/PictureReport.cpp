#include "commands/PictureReport.h"

namespace kelmo {

void PictureReport::add(const QString &picture, const QString &reason)
{
    m_pictures.append(picture);
    m_lines.append(picture + QStringLiteral(": ") + reason);
}

void PictureReport::clear()
{
    m_pictures.clear();
    m_lines.clear();
}

QString PictureReport::lines() const
{
    return m_lines.join(QStringLiteral("\n"));
}

}
