#pragma once

#include <QString>
#include <QStringList>

namespace kelmo {

// Pictures with what went wrong with each, gathered over one command and shown as one list.
class PictureReport {
public:
    void add(const QString &picture, const QString &reason);
    void clear();
    bool isEmpty() const { return m_pictures.isEmpty(); }
    const QStringList &pictures() const { return m_pictures; }
    // "picture: reason", one line per picture.
    QString lines() const;

private:
    QStringList m_pictures;
    QStringList m_lines;
};

}
