#pragma once

#include "core/FileResult.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the window's preview and code views show of an album, and the program's empty page.
namespace kelmo {

class StyleSettings;

// A text file as the views show it: UTF-8, or Latin-1 when it is not valid UTF-8.
struct TextFile {
    QString text;
    bool utf8 = true;

    // Nothing when the file cannot be read.
    static std::optional<TextFile> read(const QString &path);
    // Written back in the encoding it was read in.
    FileResult write(const QString &path) const;
    QStringList lines() const;
};

struct PreviewPages {
    QString index;
    QString firstPhoto;
    QString menu;
    QString stylesheet;

    static PreviewPages of(const StyleSettings &style);
};

// The "HTML" view: the index page, the menu page when the album is framed, and the first photo
// page, each after its comment; a page that cannot be read adds no lines.
QStringList HtmlViewLines(const PreviewPages &pages, bool framed);

// The empty page, shown without an album.
QStringList EmptyPageLines();
// Writes "__temp.html" into the data folder unless a file of other content stands there (that one
// is someone else's and is kept) and gives its path; empty when it is not there as Kelmo's.
QString EnsureEmptyPage(const QString &dataFolder);

}
