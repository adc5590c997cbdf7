#pragma once

#include "core/FileResult.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// INI files held as a list of lines and stored whole. Sections and keys match without regard to
// letter case and keep their stored spelling; a new key goes to the end of the first occurrence
// of its section; reading finds the first matching key in any occurrence of the section.
//
// Reading accepts UTF-16 (either byte order, by BOM), UTF-8 with BOM, and 8-bit text (UTF-8, or
// Latin-1 when the bytes are not valid UTF-8). Every plain write stores the file at once; in batch
// mode writes only change memory and one store() at the end writes the same bytes the single
// stores would have. A store replaces the file atomically, so a failed store leaves the previous
// file whole.
namespace kelmo {

class LineIniFile {
public:
    enum class Flavor {
        Unicode, // stored as UTF-16LE with BOM; Unicode case folding; values returned as stored
        Ansi, // stored as 8-bit text without BOM; ASCII case folding; one enclosing quote pair stripped
    };

    LineIniFile(const QString &path, Flavor flavor);
    ~LineIniFile();
    LineIniFile(const LineIniFile &) = delete;
    LineIniFile &operator=(const LineIniFile &) = delete;

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The default when the key is missing or its trimmed value is not a decimal integer.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // "1" true, "0" false; the default when missing, "-1", or anything else.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    bool hasKey(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    // Keys of every occurrence of the section, in file order, in their stored spelling.
    QStringList sectionKeys(const QString &section) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Removes the first occurrence of the section with every line up to the next header.
    void eraseSection(const QString &section);
    // Removes every line: the next store writes the file afresh.
    void clear();

    // While batch mode is on, writes change memory only; turning it off does not store.
    void setBatchMode(bool on) { m_batch = on; }
    // Writes the lines to disk; a failure gives the reason the file could not be replaced.
    FileResult store();
    bool hasUnstoredChanges() const { return m_dirty; }

    // The exact bytes a store writes.
    QByteArray encoded() const;

private:
    struct Line {
        QString text;
        QString foldedKey; // empty unless a key line with a non-empty key
    };
    struct Block {
        QString headerText; // raw header line; empty for the lines before the first header
        QString foldedName;
        bool hasHeader = false;
        std::vector<Line> lines;
        QHash<QString, qsizetype> firstKeyLine;
        void index(qsizetype from);
    };

    QString fold(const QString &name) const;
    Line makeLine(const QString &text) const;
    void parse(const QString &text);
    const Line *findKey(const QString &section, const QString &key) const;
    Block *firstBlock(const QString &foldedSection);
    void changed();

    QString m_path;
    Flavor m_flavor;
    std::vector<Block> m_blocks;
    bool m_batch = false;
    bool m_dirty = false;
};

// The project files, wizard defaults and collect files.
class Utf16IniFile : public LineIniFile {
public:
    explicit Utf16IniFile(const QString &path)
        : LineIniFile(path, Flavor::Unicode)
    {
    }
};

// The 8-bit sibling for the settings file and the marker file.
class AnsiIniFile : public LineIniFile {
public:
    explicit AnsiIniFile(const QString &path)
        : LineIniFile(path, Flavor::Ansi)
    {
    }
};

// Decodes file bytes by their byte-order mark (see LineIniFile).
QString DecodeTextFile(const QByteArray &bytes);

}
