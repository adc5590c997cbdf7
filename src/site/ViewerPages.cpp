/*
 * Builds what the photo viewer needs on album pages: stylesheet and script tags, and the album
 * list as a script that assigns window.kelmoAlbum, with one JSON item per picture. viewerPages
 * decides whether any of it is used. viewerScripts either inlines the list or links
 * kelmo-album.js, depending on the relative prefix up.
 */
#include "site/PageGenerator.h"

#include "core/AlbumProject.h"

namespace kelmo {

namespace {

// One "name": value pair of a JSON object; the value must already be JSON text, so callers pass
// numbers, literals or JsonString results.
QString member(const char *name, const QString &value)
{
    return JsonString(QLatin1String(name)) + QStringLiteral(": ") + value;
}

QString stylesheetLink(const QString &href)
{
    return QStringLiteral("<link rel=\"stylesheet\" href=\"") + href + QStringLiteral("\">");
}

QString scriptFrom(const QString &src)
{
    return QStringLiteral("<script src=\"") + src + QStringLiteral("\"></script>");
}

}

bool PageGenerator::viewerPages() const
{
    // The viewer stays off for framed albums even when the photo viewer flag is set.
    return m_project.style.flag(keys::photoViewer) && !isFramed();
}

QString PageGenerator::albumListScript() const
{
    QStringList items;
    for (int picture = 0; picture < pictureCount(); ++picture)
        items << viewerItem(picture);
    // count equals the length of the items array, since both come from pictureCount; slideshow is
    // the setting's seconds as a bare number.
    const QStringList members = {
        member("count", QString::number(pictureCount())),
        member("wrap", QLatin1String(m_project.style.flag(keys::viewerWraps) ? "true" : "false")),
        member("slideshow", QString::number(m_project.style.integer(keys::slideshowSeconds))),
        member("items", u'[' + items.join(QStringLiteral(", ")) + u']'),
    };
    return QStringLiteral("window.kelmoAlbum = {") + members.join(QStringLiteral(", ")) + QStringLiteral("};");
}

// Paths are relative to the album folder, encoded as the pages' links are.
QString PageGenerator::viewerItem(int i) const
{
    // i must be a valid picture index, because images is indexed without a check.
    const ImageEntry &image = m_project.images[std::size_t(i)];
    const QString src = QStringLiteral("images/") + urlName(image.webImageName);
    // The size fields are numbers the project file may hold anything in; 0 says unknown.
    const int width = m_project.webImageWidth(i).toInt();
    const int height = m_project.webImageHeight(i).toInt();
    QStringList members = {
        member("kind", JsonString(QStringLiteral("picture"))),
        member("src", JsonString(src)),
        member("w", QString::number(width)),
        member("h", QString::number(height)),
    };
    // As on the photo page: a copied original has no double. The double is named at twice the
    // width, as the pages' "2x" names it; always percent-encoded, since a space would end an
    // address inside srcset.
    if (m_project.style.flag(keys::resizeImages) && m_doubles && m_doubles->webImage(i) && width > 0) {
        // For a width of 800 the srcset lists the single image at 800w and the double at 1600w;
        // the width guard above keeps a 0w entry out.
        const QString single = QStringLiteral("images/") + UrlEncodedName(image.webImageName, true);
        const QString twice = QStringLiteral("images/") + UrlEncodedName(DoubleSizeName(image.webImageName), true);
        members << member("srcset",
                          JsonString(single + u' ' + QString::number(width) + QStringLiteral("w, ") + twice + u' ' +
                                     QString::number(2 * width) + u'w'));
    }
    members << member("thumb", JsonString(QStringLiteral("thumbs/") + thumbnailName(i)))
            << member("caption", JsonString(descriptionText(i, shortDescription(i))))
            << member("text", JsonString(descriptionText(i, shownLongDescription(i))))
            << member("page", JsonString(photoPagePath(i)));
    return u'{' + members.join(QStringLiteral(", ")) + u'}';
}

QStringList PageGenerator::viewerLinks(const QString &up) const
{
    return {stylesheetLink(up + QStringLiteral("photoswipe.css")), stylesheetLink(up + QStringLiteral("kelmo-viewer.css"))};
}

QStringList PageGenerator::viewerScripts(const QString &up) const
{
    // An empty up puts the list inline in the page. A page with a prefix loads kelmo-album.js from
    // under that prefix instead.
    const QString list = up.isEmpty() ? QStringLiteral("<script>") + albumListScript() + QStringLiteral("</script>")
                                      : scriptFrom(up + QStringLiteral("kelmo-album.js"));
    // Scripts run in this order, so window.kelmoAlbum is set before the PhotoSwipe bundle and
    // kelmo-viewer.js run.
    return {list, scriptFrom(up + QStringLiteral("photoswipe.umd.min.js")), scriptFrom(up + QStringLiteral("kelmo-viewer.js"))};
}

}
