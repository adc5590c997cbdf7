/*
 * Turns single lines of FTP directory listings into RemoteEntry values. Each per-style parser
 * matches one regular expression against the whole line; a line that does not match yields
 * nothing, and every match passes through finish, which drops nameless, "." and ".." entries and
 * fills in the type text. ParseListLine strips trailing CR and LF, then calls the style's parser
 * or, for AutoDetect, tries the parsers in a fixed order and takes the first hit. ParseMlsdLine
 * reads the "facts name" form of MLSD instead. Every size goes through sizeOf, so a malformed or
 * overflowing number becomes -1.
 */
#include "publish/RemoteListing.h"

#include <QRegularExpression>

#include <array>

namespace kelmo {

namespace {

using Parser = std::optional<RemoteEntry> (*)(const QString &);

const QString kFolder = QStringLiteral("Folder");
const QString kFile = QStringLiteral("File");
const QString kLink = QStringLiteral("Link");

// "Jan  5 12:34" or "Jan  5  2023"
#define KELMO_UNIX_DATE "([A-Za-z]{3}\\s+\\d{1,2}\\s+(?:\\d{1,2}:\\d{2}|\\d{4}))"

// A size in decimal digits, scaled by unit; -1 (unknown) when it is no such number or does not fit.
qint64 sizeOf(const QString &digits, qint64 unit = 1)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    qint64 scaled = 0;
    // toLongLong accepts a leading "+", so it is refused here. With unit 512, "1234" gives 631808;
    // a product beyond qint64 gives -1, as does a negative value.
    if (!ok || value < 0 || digits.startsWith(QLatin1Char('+')) || __builtin_mul_overflow(value, unit, &scaled))
        return -1;
    return scaled;
}

std::optional<RemoteEntry> finish(RemoteEntry entry)
{
    if (entry.name.isEmpty() || entry.name == QLatin1String(".") || entry.name == QLatin1String(".."))
        return std::nullopt;
    // A type set by a parser (Link) is kept.
    if (entry.type.isEmpty())
        entry.type = entry.isFolder ? kFolder : kFile;
    return entry;
}

// -rw-r--r--   1 owner group   1234 Jan  5 12:34 name (the group may be missing)
std::optional<RemoteEntry> parseUnix(const QString &line)
{
    // The \S* after the nine permission characters lets a trailing marker pass. The group is
    // optional: in "-rw-r--r-- 1 owner 1234 Jan  5 12:34 name" the group first takes "1234", the
    // size then fails on "Jan", and backtracking leaves the group empty and the size 1234. Exactly
    // one space precedes the name, so further leading spaces stay part of it.
    static const QRegularExpression re(QStringLiteral(
        "^([-dlbcps])([-rwxsStT]{9})\\S*\\s+\\d+\\s+(\\S+)\\s+(?:(\\S+)\\s+)?(\\d+)\\s+" KELMO_UNIX_DATE " (.+)$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    RemoteEntry entry;
    const QChar kind = m.captured(1).at(0);
    entry.isFolder = kind == QLatin1Char('d');
    entry.attributes = m.captured(1) + m.captured(2);
    entry.owner = m.captured(3);
    entry.group = m.captured(4);
    entry.size = sizeOf(m.captured(5));
    // Collapses "Jan  5" to "Jan 5".
    entry.modified = m.captured(6).simplified();
    entry.name = m.captured(7);
    if (kind == QLatin1Char('l')) {
        entry.type = kLink;
        // arrow > 0, so a name that starts with " -> " is not cut to nothing; for "www ->
        // public_html" the name is "www" and the target goes into the description.
        const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
        if (arrow > 0) {
            entry.description = entry.name.mid(arrow + 4);
            entry.name.truncate(arrow);
        }
    }
    return finish(entry);
}

// 01-05-24  12:34PM       <DIR>          folder / 01-05-2024  23:59  1234 file.txt
std::optional<RemoteEntry> parseMsDos(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{2}-\\d{2}-\\d{2,4})\\s+(\\d{1,2}:\\d{2}(?:\\s?[AaPp][Mm])?)\\s+(<DIR>|\\d[\\d,]*)\\s+(.+)$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    RemoteEntry entry;
    entry.modified = m.captured(1) + QLatin1Char(' ') + m.captured(2);
    entry.isFolder = m.captured(3) == QLatin1String("<DIR>");
    if (!entry.isFolder)
        entry.size = sizeOf(QString(m.captured(3)).remove(QLatin1Char(',')));
    entry.name = m.captured(4);
    return finish(entry);
}

// FILE.TXT;3   2/4   5-JAN-2024 12:34:56  [GROUP,OWNER]   (RWED,RWED,RE,)
std::optional<RemoteEntry> parseVms(const QString &line)
{
    // The version after ";" is dropped, and only the used blocks before "/" count; the number
    // after it is skipped. The protection list in parentheses is optional, so capture 5 may be
    // empty.
    static const QRegularExpression re(
        QStringLiteral("^([^\\s;]+);\\d+\\s+(\\d+)(?:/\\d+)?\\s+(\\d{1,2}-[A-Za-z]{3}-\\d{4}\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)"
                       "\\s+\\[([^\\]]*)\\](?:\\s+\\(([^)]*)\\))?"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    RemoteEntry entry;
    entry.name = m.captured(1);
    // Case-insensitive: "PHOTOS.DIR" becomes the folder "PHOTOS".
    entry.isFolder = entry.name.endsWith(QLatin1String(".DIR"), Qt::CaseInsensitive);
    if (entry.isFolder)
        entry.name.chop(4);
    // Sizes come in blocks of 512 bytes.
    entry.size = sizeOf(m.captured(2), 512);
    entry.modified = m.captured(3).simplified();
    // "[GROUP,OWNER]" gives owner OWNER and group GROUP; a single "[OWNER]" leaves the group
    // empty.
    const QStringList owners = m.captured(4).split(QLatin1Char(','));
    entry.owner = owners.last();
    entry.group = owners.size() > 1 ? owners.first() : QString();
    entry.attributes = m.captured(5);
    return finish(entry);
}

// d [RWCEAFMS] owner          512 Jan 05 12:34 folder
std::optional<RemoteEntry> parseNetWare(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral("^([-d])\\s+\\[([-A-Z]+)\\]\\s+(\\S+)\\s+(\\d+)\\s+" KELMO_UNIX_DATE "\\s+(.+)$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    RemoteEntry entry;
    entry.isFolder = m.captured(1) == QLatin1String("d");
    entry.attributes = m.captured(2);
    entry.owner = m.captured(3);
    entry.size = sizeOf(m.captured(4));
    entry.modified = m.captured(5).simplified();
    entry.name = m.captured(6);
    return finish(entry);
}

// -------r--         326  1391972  1392298 Nov 22  1995 MegaPhone.sit (resource, data and their sum)
// drwxrwxr-x               folder        2 May 10  1996 network
std::optional<RemoteEntry> parseNetPresenz(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral("^([-d])([-rwx]{9})\\s+(?:folder\\s+(\\d+)|(\\d+)\\s+(\\d+)\\s+(\\d+))\\s+" KELMO_UNIX_DATE " (.+)$"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    RemoteEntry entry;
    entry.isFolder = m.captured(1) == QLatin1String("d");
    entry.attributes = m.captured(1) + m.captured(2);
    // For folders the "folder N" branch matched, so captures 4 to 6 are empty and the size stays
    // -1.
    if (!entry.isFolder) {
        // The sum tells it from a UNIX line whose owner is a number; a sum that cannot be checked
        // does not tell it.
        entry.size = sizeOf(m.captured(6));
        const qint64 resource = sizeOf(m.captured(4));
        const qint64 data = sizeOf(m.captured(5));
        qint64 sum = 0;
        // E.g. 326 + 1391972 = 1392298 equals the sum column, so the line is accepted with size
        // 1392298.
        if (entry.size < 0 || resource < 0 || data < 0 || __builtin_add_overflow(resource, data, &sum) || sum != entry.size)
            return std::nullopt;
    }
    entry.modified = m.captured(7).simplified();
    entry.name = m.captured(8);
    return finish(entry);
}

// NetTerm's server writes UNIX lines or, on some set-ups, MS-DOS lines.
std::optional<RemoteEntry> parseNetTerm(const QString &line)
{
    if (auto entry = parseUnix(line))
        return entry;
    return parseMsDos(line);
}

// NetPresenz goes before UNIX: its file lines also pass as UNIX lines with a numeric owner.
std::optional<RemoteEntry> parseAny(const QString &line)
{
    // The first parser that matches wins; a line none of them matches, such as "total 12", gives
    // nothing.
    for (Parser parser : {parseNetPresenz, parseUnix, parseNetWare, parseMsDos, parseVms}) {
        if (auto entry = parser(line))
            return entry;
    }
    return std::nullopt;
}

}

ListingStyle ListingStyleForServerType(int serverType)
{
    // Index in FtpServerTypeNames(); "Default " and the VM types are read by detection.
    static constexpr std::array<ListingStyle, 10> styles{
        ListingStyle::AutoDetect, ListingStyle::AutoDetect, ListingStyle::Unix, ListingStyle::AutoDetect,
        ListingStyle::AutoDetect, ListingStyle::Vms,        ListingStyle::Vms,  ListingStyle::NetPresenz,
        ListingStyle::NetTerm,    ListingStyle::NetWare};
    // A negative or too-large server type falls back to AutoDetect.
    return serverType >= 0 && serverType < int(styles.size()) ? styles[serverType] : ListingStyle::AutoDetect;
}

std::optional<RemoteEntry> ParseListLine(const QString &rawLine, ListingStyle style)
{
    QString line = rawLine;
    // Strips every trailing CR and LF, so the "(.+)$" of the parsers does not take a CR into the
    // name.
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    switch (style) {
    case ListingStyle::Unix: return parseUnix(line);
    case ListingStyle::MsDos: return parseMsDos(line);
    case ListingStyle::Vms: return parseVms(line);
    case ListingStyle::NetWare: return parseNetWare(line);
    case ListingStyle::NetPresenz: return parseNetPresenz(line);
    case ListingStyle::NetTerm: return parseNetTerm(line);
    case ListingStyle::AutoDetect: break;
    }
    return parseAny(line);
}

std::optional<RemoteEntry> ParseMlsdLine(const QString &rawLine)
{
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    // The first space separates the facts from the name, so the name may itself hold spaces; a
    // line without a space gives nothing.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space < 0)
        return std::nullopt;
    RemoteEntry entry;
    entry.name = line.mid(space + 1);
    for (const QString &fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = fact.indexOf(QLatin1Char('='));
        const QString key = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (key == QLatin1String("type")) {
            const QString type = value.toLower();
            // cdir and pdir stand for the listed folder and its parent, dropped like "." and "..".
            if (type == QLatin1String("cdir") || type == QLatin1String("pdir"))
                return std::nullopt;
            entry.isFolder = type == QLatin1String("dir");
            // Lowercased first, so "OS.unix=slink:/target" counts as a link.
            if (type.startsWith(QLatin1String("os.unix=slink")))
                entry.type = kLink;
        } else if (key == QLatin1String("size") || key == QLatin1String("sizd")) {
            // "sizd" is the size given for a folder; both go through sizeOf.
            entry.size = sizeOf(value);
        } else if (key == QLatin1String("modify")) {
            // Only the first 14 characters are read, so fractional seconds are cut:
            // "20240105123456.5" becomes "2024-01-05 12:34:56"; an unreadable time is kept as the
            // server wrote it.
            const QDateTime time = QDateTime::fromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
            entry.modified = time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : value;
        } else if (key == QLatin1String("unix.mode") || key == QLatin1String("perm")) {
            // unix.mode always replaces the attributes, perm only fills them when empty, so the
            // result does not depend on fact order.
            if (entry.attributes.isEmpty() || key == QLatin1String("unix.mode"))
                entry.attributes = value;
        } else if (key == QLatin1String("unix.owner") || key == QLatin1String("unix.uid")) {
            // When both owner facts appear, the later one in the line wins; the same holds for the
            // group.
            entry.owner = value;
        } else if (key == QLatin1String("unix.group") || key == QLatin1String("unix.gid")) {
            entry.group = value;
        }
    }
    return finish(entry);
}

}
