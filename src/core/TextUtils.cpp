/*
 * Provides text and path helpers built on QString and QByteArray: trimming, control-character
 * masking, web address checks, search and replace, and splitting a path into folder, file name and
 * extension. The path functions share one separator test, so on Windows both slash kinds split a
 * path, while elsewhere only "/" does. FolderOf builds on FileNameOf and NormalizeFolder, so its
 * result ends in a single "/" unless the path has no folder part.
 */
#include "core/TextUtils.h"

#include <QUrl>

namespace kelmo {

namespace {

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

template <typename Text> Text replaceEvery(const Text &text, const Text &search, const Text &replacement)
{
    // An empty search would match at every position, so the text comes back unchanged.
    if (search.isEmpty())
        return text;
    Text out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(search); at >= 0; at = text.indexOf(search, from)) {
        out += text.mid(from, at - from);
        out += replacement;
        // Searching resumes after the replaced match, so "aaa" with search "aa" replaces once at 0
        // and copies the trailing "a" as it is.
        from = at + search.size();
    }
    out += text.mid(from);
    return out;
}

}

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33)
        --end;
    return text.mid(begin, end - begin);
}

QString PrintableText(const QString &text)
{
    QString printable = text;
    for (QChar &c : printable) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return printable;
}

bool IsAbsoluteWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

int PosOf(const QString &search, const QString &text)
{
    if (search.isEmpty() || text.isEmpty())
        return 0;
    // indexOf is 0-based, so search "b" in "abc" gives 1 + 1 = 2, and an absent search gives -1 +
    // 1 = 0.
    return int(text.indexOf(search)) + 1;
}

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    return replaceEvery(text, search, replacement);
}

QByteArray ReplaceAll(const QByteArray &text, const QByteArray &search, const QByteArray &replacement)
{
    return replaceEvery(text, search, replacement);
}

QString FileNameOf(const QString &path)
{
    qsizetype i = path.size();
    while (i > 0 && !isSeparator(path.at(i - 1)))
        --i;
    return path.mid(i);
}

QString FolderOf(const QString &path)
{
    // For example, "a/b/c.jpg" drops "c.jpg" and keeps "a/b/", while "c.jpg" alone leaves "",
    // which stays "".
    return NormalizeFolder(path.left(path.size() - FileNameOf(path).size()));
}

QString NameWithoutExtension(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString NormalizeFolder(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    qsizetype end = folder.size();
    // All trailing separators go before one "/" is added, so "a//" becomes "a/" and "/" becomes ""
    // and then "/".
    while (end > 0 && isSeparator(folder.at(end - 1)))
        --end;
    return folder.left(end) + u'/';
}

}
