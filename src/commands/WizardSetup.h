#pragma once

#include "core/FileResult.h"

#include <QString>
#include <QStringList>

// What the new-project wizard keeps and composes besides the project: its defaults file
// ("wiz.ini"), the copyright text and the list of chosen pictures.
namespace kelmo {

// Section "Wiz" of the wizard defaults file. The members' values are those of a key the stored file
// lacks; a user without the file starts from fresh().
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

    // Captions on, no extra code.
    static WizardDefaults fresh();
    // A missing file gives fresh(), a missing key the default above.
    static WizardDefaults read(const QString &path);
    // Writes every key in one store; false when the file could not be replaced.
    FileResult write(const QString &path) const;
};

// Why a home page address cannot become a link (naming the address), or empty when it is an
// absolute http or https address or blank (no link asked for).
QString HomepageRefusal(const QString &homepage);

// The copyright text of a new project from what the user gave, each part only when given:
// "Copyright " + name, a mail link "mail to: " + the name (else the address), and a "back to
// homepage" link; parts apart by "<br>". Empty when none is given; a home page that
// HomepageRefusal refuses is left out. Every given text is escaped for where it stands.
QString ComposeCopyright(const QString &name, const QString &email, const QString &homepage);

// Whether a copyright text is one Kelmo gave as an example, not the user's.
bool IsExampleCopyright(const QString &copyright);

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
