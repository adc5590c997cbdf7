#pragma once

#include <QString>
#include <QStringList>

namespace kelmo {

class Prompts;

// What went wrong with the pictures of one command, gathered over its runs and shown as one
// message at its end: the pictures not processed, those made from the part of a damaged original
// that could be read, and the records of written files that could not be stored. Each line is
// listed once, in the order met.
class PictureReport {
public:
    // A picture not processed.
    void add(const QString &picture, const QString &reason);
    // A picture made all the same, from what could be read of it.
    void addDamaged(const QString &picture, const QString &reason);
    void addUnstoredRecord(const QString &record, const QString &reason);
    void clear();
    // No picture failed (damaged ones were made).
    bool isEmpty() const { return m_pictures.isEmpty(); }
    const QStringList &pictures() const { return m_pictures; }
    // "picture: reason", one line per picture not processed.
    QString lines() const;
    // The whole list in one message, when it holds anything: an error when a picture failed
    // (leftOut: such pictures did not join the project), else a warning.
    void show(Prompts &prompts, bool leftOut) const;

private:
    QStringList m_pictures;
    QStringList m_lines;
    QStringList m_damaged;
    QStringList m_unstored;
};

}
