#pragma once

#include "core/FileResult.h"

#include <QString>
#include <QStringList>

// What the new-project wizard keeps and composes besides the project: its defaults file
// ("wiz.ini"), the copyright text and the list of chosen pictures.
namespace kelmo {

// Section "Wiz" of the wizard defaults file.
struct WizardDefaults {
    QString name;
    QString url;
    QString email;
    bool addShort = false;
    bool addLong = false;
    bool addExif = false;
    bool copyright = true;
    bool addExtra = true;
    QString pictureFolder; // "PMap"
    QString albumFolder; // "AMap"

    // A missing file or key gives the defaults above.
    static WizardDefaults read(const QString &path);
    // Writes every key in one store; false when the file could not be replaced.
    FileResult write(const QString &path) const;
};

// "Copyright " + name + "<br>" + a mail link "mail to: " + name; empty unless both are given.
QString ComposeCopyright(const QString &name, const QString &email);

// The wizard's pictures: full paths, one entry per file (letter case ignored).
class WizardPictureList {
public:
    const QStringList &paths() const { return m_paths; }
    // Chosen in the picture dialog: the union, sorted by path ignoring case.
    void addSorted(const QStringList &files);
    // Chosen for a dropped folder: appended in the given order, the list not sorted again.
    void append(const QStringList &files);
    void remove(const QStringList &files);

private:
    bool contains(const QString &file) const { return m_paths.contains(file, Qt::CaseInsensitive); }

    QStringList m_paths;
};

}
