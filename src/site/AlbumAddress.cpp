/*
 * Checks a typed album web address and, once it is accepted, builds absolute page links from it.
 * addressProblem is the single test shared by AlbumAddressRefusal, which turns a failure into a
 * message for the user, and AlbumAddress::of, which turns a success into a base ending in "/".
 * headLines produces the canonical link, Open Graph and Twitter card meta tags for one page, and
 * sitemap writes a sitemap XML list; both join page paths to that base through absolute.
 */
#include "site/AlbumAddress.h"

#include "core/TextUtils.h"

#include <QUrl>

#include <algorithm>

namespace kelmo {

namespace {

bool breaksAnAttribute(QChar c)
{
    // Any of these could end the quoted href or content attribute the address is written into.
    return c.isSpace() || c == u'"' || c == u'\'' || c.category() == QChar::Other_Control;
}

// Empty when the address is usable.
QString addressProblem(const QString &address)
{
    if (std::any_of(address.begin(), address.end(), breaksAnAttribute))
        return QStringLiteral("it holds spaces, quotes or control characters");
    if (!IsAbsoluteWebAddress(address))
        return QStringLiteral("it is not an absolute http:// or https:// address");
    // Page names are joined to the address: a query or fragment would end up in the middle.
    const QUrl url(address, QUrl::StrictMode);
    if (url.hasQuery() || url.hasFragment())
        return QStringLiteral("it is not the address of a folder: it holds a \"?\" or \"#\"");
    return {};
}

QString meta(const char *attribute, const char *name, const QString &content)
{
    return QStringLiteral("<meta %1=\"%2\" content=\"").arg(QLatin1String(attribute), QLatin1String(name)) + content +
        QStringLiteral("\">");
}

}

QString AlbumAddressRefusal(const QString &value)
{
    const QString address = TrimText(value);
    // An empty address is not refused: it gets the same empty message as a usable one, while of
    // returns nothing for it.
    if (address.isEmpty())
        return {};
    const QString problem = addressProblem(address);
    if (problem.isEmpty())
        return {};
    // The address is passed through PrintableText before it is shown, since it may hold the
    // control characters being reported.
    return QStringLiteral("Cannot use the album address:\n") + PrintableText(address) + u'\n' + problem;
}

std::optional<AlbumAddress> AlbumAddress::of(const QString &value)
{
    const QString address = TrimText(value);
    if (address.isEmpty() || !addressProblem(address).isEmpty())
        return std::nullopt;
    // FullyEncoded percent-encodes characters such as non-ASCII letters, so the base written into
    // pages is plain ASCII.
    QString base = QUrl(address, QUrl::StrictMode).toString(QUrl::FullyEncoded);
    // The trailing "/" lets page paths be appended directly to the base.
    if (!base.endsWith(u'/'))
        base += u'/';
    return AlbumAddress(base);
}

QStringList AlbumAddress::headLines(const SharedPage &page) const
{
    const QString url = absolute(page.path).toHtmlEscaped();
    const QString image = page.imagePath.isEmpty() ? QString() : absolute(page.imagePath).toHtmlEscaped();
    QStringList lines{QStringLiteral("<link rel=\"canonical\" href=\"") + url + QStringLiteral("\">"),
                      meta("property", "og:type", QStringLiteral("website")), meta("property", "og:title", page.title),
                      meta("property", "og:description", page.description), meta("property", "og:url", url)};
    if (!image.isEmpty()) {
        lines << meta("property", "og:image", image);
        // Width and height go out only when both are positive, and only together.
        if (page.imageWidth > 0 && page.imageHeight > 0)
            lines << meta("property", "og:image:width", QString::number(page.imageWidth))
                  << meta("property", "og:image:height", QString::number(page.imageHeight));
    }
    lines << meta("name", "twitter:card", QStringLiteral("summary_large_image")) << meta("name", "twitter:title", page.title)
          << meta("name", "twitter:description", page.description);
    // The Twitter tags are always written; only the image tag depends on there being an image.
    if (!image.isEmpty())
        lines << meta("name", "twitter:image", image);
    return lines;
}

QStringList AlbumAddress::sitemap(const QStringList &paths) const
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">")};
    // One url element per path, in the given order; an empty list still gives a valid, empty
    // urlset.
    for (const QString &path : paths)
        lines << QStringLiteral("<url><loc>") + absolute(path).toHtmlEscaped() + QStringLiteral("</loc></url>");
    return lines << QStringLiteral("</urlset>");
}

}
