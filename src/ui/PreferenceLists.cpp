/*
 * Reads and writes the lists kept in the settings file through readRows and writeRows, which store
 * each section as a "count" key followed by rows "F0", "F1" and so on. ProgramList keeps program
 * paths ordered by file name and holds no two paths with the same file name. The charset helpers
 * turn "name=value" rows into Charset pairs and back, and fall back to the built-in rows when the
 * section yields none.
 */
#include "ui/PreferenceLists.h"

#include "core/Csv.h"
#include "core/IniFile.h"
#include "core/TextUtils.h"

#include <QFileInfo>

#include <algorithm>

namespace kelmo {

namespace {

// A missing count reads as 0 and gives no rows; empty rows are skipped, so the result can be
// shorter than count.
QStringList readRows(const QString &settingsFile, const QString &section)
{
    const AnsiIniFile ini(settingsFile);
    QStringList rows;
    const int count = ini.readInteger(section, QStringLiteral("count"), 0);
    for (int i = 0; i < count; ++i) {
        const QString row = ini.readString(section, QStringLiteral("F") + QString::number(i), QString());
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

FileResult writeRows(const QString &settingsFile, const QString &section, const QStringList &rows)
{
    AnsiIniFile ini(settingsFile);
    ini.setBatchMode(true);
    // The section is erased first, so rows beyond the new count that a longer earlier list left
    // behind do not remain.
    ini.eraseSection(section);
    ini.writeInteger(section, QStringLiteral("count"), int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        ini.writeString(section, QStringLiteral("F") + QString::number(i), rows.at(i));
    return ini.store();
}

}

ProgramList ProgramList::read(const QString &settingsFile, const QString &section)
{
    // Each row goes through add, so a section written unsorted or holding repeated file names
    // comes back sorted and without those repeats.
    ProgramList list;
    for (const QString &path : readRows(settingsFile, section))
        list.add(path);
    return list;
}

FileResult ProgramList::write(const QString &settingsFile, const QString &section) const
{
    return writeRows(settingsFile, section, m_paths);
}

// A case-insensitive scan first rejects a repeated file name. upper_bound then finds the first
// path whose file name sorts after the new one. For example, adding /z/Beta to [/x/alpha,
// /y/gamma] inserts it between the two.
bool ProgramList::add(const QString &path)
{
    const QString name = FileNameOf(path);
    for (const QString &held : m_paths) {
        if (FileNameOf(held).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    const auto place = std::upper_bound(m_paths.begin(), m_paths.end(), name, [](const QString &n, const QString &p) {
        return n.compare(FileNameOf(p), Qt::CaseInsensitive) < 0;
    });
    m_paths.insert(place, path);
    return true;
}

void ProgramList::removeAt(int row)
{
    if (row >= 0 && row < m_paths.size())
        m_paths.removeAt(row);
}

void ProgramList::removeObsolete()
{
    // Walks backwards so that removing a row does not shift the rows still to be checked.
    for (qsizetype i = m_paths.size() - 1; i >= 0; --i) {
        if (!QFileInfo(m_paths.at(i)).isFile())
            m_paths.removeAt(i);
    }
}

const std::vector<Charset> &BuiltInCharsets()
{
    static const std::vector<Charset> rows = {
        {QStringLiteral("Western Europe"), QStringLiteral("iso-8859-1")},
        {QStringLiteral("Central Europe"), QStringLiteral("iso-8859-2")},
        {QStringLiteral("Unicode"), QStringLiteral("UTF-8")},
    };
    return rows;
}

std::optional<Charset> ParseCharsetText(const QString &text)
{
    // "a=b" passes this test. "==" fails it because it is only two characters long.
    if (text.size() <= 2 || !text.contains(u'='))
        return std::nullopt;
    CsvLine splitter;
    splitter.setSeparator(QStringLiteral("="));
    splitter.setSourceString(text);
    return Charset{splitter.field(0), splitter.field(1)};
}

std::vector<Charset> ReadCharsets(const QString &settingsFile)
{
    std::vector<Charset> rows;
    for (const QString &row : readRows(settingsFile, QStringLiteral("Charset"))) {
        if (const std::optional<Charset> charset = ParseCharsetText(row))
            rows.push_back(*charset);
    }
    // An empty section, or one whose rows all fail to parse, gives the built-in rows, so a read
    // list is never empty.
    return rows.empty() ? BuiltInCharsets() : rows;
}

FileResult WriteCharsets(const QString &settingsFile, const std::vector<Charset> &charsets)
{
    QStringList rows;
    for (const Charset &charset : charsets)
        rows << charset.name + u'=' + charset.value;
    return writeRows(settingsFile, QStringLiteral("Charset"), rows);
}

}
