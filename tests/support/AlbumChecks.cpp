/*
 * Implements the album checks declared in the header by reading every generated page and
 * stylesheet as text. A small scanner, startTags, walks a page's start tags, skipping comments,
 * declarations and end tags, and decodes attribute values with decodedReferences. linksOf builds
 * on it to collect href and src values, or url() arguments in stylesheets. UnresolvedLinks
 * resolves each local link against its page's folder. ForeignMarkup first strips the scripts the
 * page writers emit, then reports any remaining unknown tag, event attribute or stray "<".
 */
#include "AlbumChecks.h"

#include "site/PagePieces.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The name is lowercased and the value has its references decoded; an attribute without "=" keeps
// an empty value.
struct Attribute {
    QString name, value;
};

// One start tag, or a "<" that opens none (name empty).
struct Tag {
    QString name;
    QList<Attribute> attributes;
};

// Decodes decimal and hex numeric references and five named ones, leaving any other "&" text as it
// is. It makes one pass only, so "a&amp;lt;b" becomes "a&lt;b", not "a<b".
QString decodedReferences(const QString &value)
{
    static const QRegularExpression reference(QStringLiteral("&(?:#([0-9]+)|#[xX]([0-9a-fA-F]+)|(amp|lt|gt|quot|apos));"));
    static const QHash<QString, QChar> named = {{QStringLiteral("amp"), u'&'},
                                                {QStringLiteral("lt"), u'<'},
                                                {QStringLiteral("gt"), u'>'},
                                                {QStringLiteral("quot"), u'"'},
                                                {QStringLiteral("apos"), u'\''}};
    QString out;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const auto m = it.next();
        out += value.mid(last, m.capturedStart() - last);
        if (m.hasCaptured(3)) {
            out += named.value(m.captured(3));
        } else {
            const char32_t code = m.hasCaptured(1) ? m.captured(1).toUInt() : m.captured(2).toUInt(nullptr, 16);
            // One code point is added per reference, so a reference above U+FFFF adds a surrogate
            // pair.
            out += QString::fromUcs4(&code, 1);
        }
        last = m.capturedEnd();
    }
    // The text after the last reference is appended unchanged.
    return out + value.mid(last);
}

// Scans html from each "<" and returns its start tags in order, with lowercased names and
// attributes.
QList<Tag> startTags(const QString &html)
{
    QList<Tag> tags;
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < html.size() && html[i].isSpace())
            ++i;
    };
    while ((i = html.indexOf(u'<', i)) >= 0) {
        // Resumes at the "-->", so the search for the next "<" begins inside the comment's end.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            i = html.indexOf(QLatin1String("-->"), i);
            if (i < 0)
                break;
            continue;
        }
        // Declarations such as the doctype, and end tags, are skipped up to their ">".
        if (html.mid(i, 2) == QLatin1String("<!") || html.mid(i, 2) == QLatin1String("</")) {
            i = html.indexOf(u'>', i);
            if (i < 0)
                break;
            continue;
        }
        ++i;
        Tag tag;
        // A tag name is a run of letters and digits, so "<3" yields a tag named "3", while "< b"
        // yields an empty name.
        while (i < html.size() && html[i].isLetterOrNumber())
            tag.name += html[i++].toLower();
        if (tag.name.isEmpty()) {
            tags << tag;
            continue;
        }
        for (;;) {
            skipSpace();
            // Stops at ">" or "/>" without consuming them; the next search for "<" moves past
            // them.
            if (i >= html.size() || html[i] == u'>' || html.mid(i, 2) == QLatin1String("/>"))
                break;
            Attribute attribute;
            while (i < html.size() && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>' && html[i] != u'/')
                attribute.name += html[i++].toLower();
            // A stray character that cannot start a name, such as a lone "/", is skipped one
            // character at a time.
            if (attribute.name.isEmpty()) {
                ++i;
                continue;
            }
            skipSpace();
            if (i < html.size() && html[i] == u'=') {
                ++i;
                skipSpace();
                // A quoted value runs to the same quote character. With no closing quote it takes
                // the rest of the text and ends the scan.
                if (i < html.size() && (html[i] == u'"' || html[i] == u'\'')) {
                    const qsizetype end = html.indexOf(html[i], i + 1);
                    attribute.value = html.mid(i + 1, end < 0 ? -1 : end - i - 1);
                    i = end < 0 ? html.size() : end + 1;
                } else {
                    // An unquoted value runs up to white space or ">".
                    while (i < html.size() && !html[i].isSpace() && html[i] != u'>')
                        attribute.value += html[i++];
                }
            }
            attribute.value = decodedReferences(attribute.value);
            tag.attributes << attribute;
        }
        tags << tag;
    }
    return tags;
}

// Collects files recursively and sorts their paths, so the findings come out in a stable order.
QStringList filesOf(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString textOf(const QString &path)
{
    QFile file(path);
    // An unreadable file reads as empty and so contributes no links or tags.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The links of a page or a stylesheet, as written.
QStringList linksOf(const QString &path)
{
    QStringList links;
    const QString text = textOf(path);
    if (path.endsWith(QLatin1String(".css"))) {
        // Matches a double-quoted, a single-quoted or a bare url() argument. Only one group
        // captures, so joining all three gives that one.
        static const QRegularExpression url(QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\\s]*))\\s*\\)"));
        for (auto it = url.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            links << m.captured(1) + m.captured(2) + m.captured(3);
        }
        return links;
    }
    for (const Tag &tag : startTags(text)) {
        for (const Attribute &attribute : tag.attributes) {
            if (attribute.name == QLatin1String("href") || attribute.name == QLatin1String("src"))
                links << attribute.value;
        }
    }
    return links;
}

}

QStringList UnresolvedLinks(const QString &albumFolder)
{
    // A scheme is a letter, then letters, digits, "+", "." or "-", then a colon.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    QStringList missing;
    for (const QString &page : filesOf(albumFolder, {QStringLiteral("*.htm*"), QStringLiteral("*.css")})) {
        const QFileInfo info(page);
        for (const QString &written : linksOf(page)) {
            QString link = written.trimmed();
            if (link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")) ||
                link.startsWith(QLatin1String("mailto:")))
                continue;
            link.replace(u'\\', u'/');
            if (!scheme.match(link).hasMatch()) {
                // Cuts the fragment, then the query: "a.html?x=1#top" becomes "a.html". A link
                // that is only a fragment, such as "#top", ends up empty and is reported.
                link = link.section(u'#', 0, 0).section(u'?', 0, 0);
                // Percent-decoded as UTF-8 only after the cut, so an encoded "%23" stays part of
                // the file name.
                link = QUrl::fromPercentEncoding(link.toUtf8());
                if (!link.isEmpty() && QFileInfo::exists(info.dir().filePath(link)))
                    continue;
            }
            // Reports the link as written, before trimming or decoding.
            missing << info.fileName() + QStringLiteral(" -> ") + written;
        }
    }
    // The same link written twice on one page is reported once.
    missing.removeDuplicates();
    return missing;
}

QStringList ForeignMarkup(const QString &albumFolder)
{
    // The tags the page writers use; any other tag name is reported.
    static const QStringList written = {
        QStringLiteral("html"),     QStringLiteral("head"),   QStringLiteral("meta"),     QStringLiteral("title"),
        QStringLiteral("link"),     QStringLiteral("body"),   QStringLiteral("div"),      QStringLiteral("table"),
        QStringLiteral("tbody"),    QStringLiteral("tr"),     QStringLiteral("td"),       QStringLiteral("a"),
        QStringLiteral("img"),      QStringLiteral("br"),     QStringLiteral("p"),        QStringLiteral("i"),
        QStringLiteral("b"),        QStringLiteral("center"), QStringLiteral("frameset"), QStringLiteral("frame"),
        QStringLiteral("noframes"), QStringLiteral("svg"),    QStringLiteral("path"),
    };
    QStringList found;
    for (const QString &page : filesOf(albumFolder, {QStringLiteral("*.htm*")})) {
        const QString name = QFileInfo(page).fileName();
        // The pages' own scripts, whole, are theirs (the viewer's list holds no "<"); any other
        // script is not.
        static const QRegularExpression viewerScripts(QStringLiteral(
            "<script>window\\.kelmoAlbum = \\{[^<]*\\};</script>|"
            "<script src=\"(\\.\\./)?(kelmo-album\\.js|photoswipe\\.umd\\.min\\.js|kelmo-viewer\\.js)\"></script>"));
        // Removes the key-navigation script and the viewer's own script lines before scanning.
        // Their text would otherwise show up as script tags, or as "<" characters inside script
        // code.
        const QString text = textOf(page).remove(kelmo::KeyNavigationScript()).remove(viewerScripts);
        for (const Tag &tag : startTags(text)) {
            if (tag.name.isEmpty())
                found << name + QStringLiteral(": a \"<\" that opens no tag");
            else if (!written.contains(tag.name))
                found << name + QStringLiteral(": <") + tag.name + u'>';
            for (const Attribute &attribute : tag.attributes) {
                // Any attribute whose name begins with "on", such as onclick, is reported along
                // with its tag.
                if (attribute.name.startsWith(QLatin1String("on")))
                    found << name + QStringLiteral(": ") + attribute.name + QStringLiteral(" on <") + tag.name + u'>';
            }
        }
    }
    return found;
}
