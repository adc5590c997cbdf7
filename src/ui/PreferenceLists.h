#pragma once

#include "core/FileResult.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The lists the preferences keep in the settings file: the picture viewers and the browsers (full
// program paths) and the character sets offered for the pages ("name=value").
namespace kelmo {

class ProgramList {
public:
    // Section "Viewers" or "Browsers": "count", then "F0" onwards.
    static ProgramList read(const QString &settingsFile, const QString &section);
    // Erases the section and writes every program in list order.
    FileResult write(const QString &settingsFile, const QString &section) const;

    const QStringList &paths() const { return m_paths; }
    // Kept sorted by file name; false (nothing added) when a program of that file name, letter case
    // ignored, is listed.
    bool add(const QString &path);
    void removeAt(int row);
    // Drops every program whose file is gone.
    void removeObsolete();

private:
    QStringList m_paths;
};

struct Charset {
    QString name;
    QString value;
    friend bool operator==(const Charset &, const Charset &) = default;
};

// "Western Europe", "Central Europe" and "Unicode", offered while the settings hold none.
const std::vector<Charset> &BuiltInCharsets();
// The "name=value" text as a row; nothing for a text that is empty, holds no "=" or is two
// characters or shorter.
std::optional<Charset> ParseCharsetText(const QString &text);
// Section "Charset"; the built-in rows when it holds none.
std::vector<Charset> ReadCharsets(const QString &settingsFile);
FileResult WriteCharsets(const QString &settingsFile, const std::vector<Charset> &charsets);

}
