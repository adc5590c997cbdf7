/*
 * Builds and writes the collector page: an HTML table of the collected albums, in which each cell
 * links to an album's first page and shows its first thumbnail, both read from the album's project
 * file. CollectorPageLines derives relative link prefixes from the depth of the collector folder
 * label. It then lays the albums out in rows of the configured column count, each row followed by
 * a row of album names. WriteCollectorPage checks the folder, the page name and any existing file
 * before writing. It replaces an existing file only when its first 4096 bytes carry both the
 * generator line and the collector's page title.
 */
#include "publish/CollectorPage.h"

#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"
#include "core/StyleRegistry.h"
#include "core/StyleSettings.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QFileInfo>

namespace kelmo {

namespace {

// WriteCollectorPage also looks for this line to tell a collector page from an album page, so
// changing it makes earlier collector pages be refused.
const QString kPageTitle = QStringLiteral("<title>Homepage</title>");

QString climb(int times)
{
    // A zero or negative count gives an empty prefix. Example: a one-part label gives climb(0) and
    // a missing label climb(-1), both "".
    return QStringLiteral("../").repeated(std::max(0, times));
}

// The album folder from the web root: separators as "/", none at either end, every name
// URL-encoded so the folder is safe inside the attribute.
QString linkPath(const QString &albumPath, bool urlEncode)
{
    QString path = albumPath;
    // Example: "\albums\Summer 2020\" becomes "albums/Summer 2020", and each name is passed to
    // UrlEncodedName on its own so the slashes between them are kept.
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    QStringList names = path.split(u'/');
    for (QString &name : names)
        name = UrlEncodedName(name, urlEncode);
    return names.join(u'/');
}

// The link and first thumbnail of one album, as its project file names them. The thumbnail's name
// is the one the album's own pages use: prefix, picture name, and the thumbnail's extension.
QString albumCell(const CollectedAlbum &album, const QString &prefix, const QString &projectsFolder, bool urlEncode)
{
    // The collect file keeps only the project's file name, so the path is rebuilt from the
    // projects folder.
    const Utf16IniFile project(NormalizeFolder(projectsFolder) + album.projectName);
    const QString firstPicture = project.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QString());
    QString thumbnail;
    // A thumbnail name is built only when the project lists a first picture. The jp2 extension is
    // chosen only when the stored value is exactly "1".
    if (!firstPicture.isEmpty()) {
        const bool jpeg2000 = StoredText(project, keys::jpeg2000) == QLatin1String("1");
        thumbnail = TrimText(StoredText(project, keys::thumbnailPrefix).value_or(QString())) +
            NameWithoutExtension(firstPicture) + (jpeg2000 ? QStringLiteral(".jp2") : QStringLiteral(".jpg"));
    }
    const QString firstPage = StoredText(project, keys::indexFileName).value_or(QString());
    // The prefix climbs out of the collector folder. The link is prefix, album path, "/", then the
    // index page name.
    const QString folder = prefix + linkPath(album.path, urlEncode);
    return QStringLiteral("<a href=\"") + folder + u'/' + UrlEncodedName(firstPage, urlEncode) +
        QStringLiteral("\"><img src=\"") + folder + QStringLiteral("/thumbs/") + UrlEncodedName(thumbnail, urlEncode) +
        QStringLiteral("\" border=\"0\"></a>");
}

}

CollectorSiteValues CollectorSiteValues::from(const StyleSettings &project, const SiteSettings &site)
{
    return {project.integer(keys::indexColumns), project.flag(keys::copyrightOnAllPages), project.text(keys::copyright),
            project.flag(keys::footerWithoutLink), site};
}

int CollectorPathParts(const QString &folderLabel)
{
    QString label = folderLabel;
    label.replace(u'\\', u'/');
    if (label.endsWith(u'/'))
        label.chop(1);
    // Example: "C:\web\photos\" becomes "C:/web/photos" after one trailing separator is chopped;
    // it holds 2 slashes, giving 3 parts.
    return label.isEmpty() ? 0 : int(label.count(u'/')) + 1;
}

QStringList CollectorPageLines(const Collection &collection, const CollectorSiteValues &values, const QString &projectsFolder)
{
    const int parts = CollectorPathParts(collection.folderLabel);
    // Example: 3 parts give the album prefix "../../" and no stylesheet prefix, while 4 parts give
    // "../../../" and "../".
    const QString albumPrefix = climb(parts - 1);
    const QString cssPrefix = parts >= 4 ? climb(parts - 3) : QString();

    QStringList page = PageHead(values.site, false);
    page << kPageTitle
         << QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"") + cssPrefix + QStringLiteral("maincss.css\">")
         << QStringLiteral("</head>")
         << (collection.pageLook == 1 ? QStringLiteral("<body class=\"bodyPP\">") : QStringLiteral("<body class=\"bodyTP\">"));
    if (!collection.title.isEmpty()) {
        page << (collection.titleLook == 1 ? QStringLiteral("<div class=\"titlePP\">")
                                           : QStringLiteral("<div class=\"titleTP\">")) +
                EncodeMarkup(collection.title) + QStringLiteral("</div>");
    }
    page << QStringLiteral("<table align=\"center\" summary=\"\">");
    // At least one column, because with zero the row loop below would add nothing to first and
    // never end.
    const std::size_t columns = std::size_t(std::max(1, values.columns));
    const std::vector<CollectedAlbum> &albums = collection.albums;
    // Example: 7 albums in 3 columns give rows of albums 0-2, 3-5 and 6, the last row having one
    // cell.
    for (std::size_t first = 0; first < albums.size(); first += columns) {
        const std::size_t end = std::min(albums.size(), first + columns);
        page << QStringLiteral("<tr>");
        for (std::size_t k = first; k < end; ++k) {
            page << QStringLiteral("<td class=\"tdThumb\">") +
                    albumCell(albums[k], albumPrefix, projectsFolder, values.site.urlEncode) + QStringLiteral("</td>");
        }
        // The thumbnail row closes and the name row for the same albums opens.
        page << QStringLiteral("</tr>") << QStringLiteral("<tr>");
        for (std::size_t k = first; k < end; ++k)
            page << QStringLiteral("<td class=\"shortTP\">") + EncodeText(albums[k].name) + QStringLiteral("</td>");
        page << QStringLiteral("</tr>");
    }
    page << QStringLiteral("</table>");
    if (values.copyrightOnAllPages) {
        page << QStringLiteral("<!-- begin copyright -->") << QStringLiteral("<p>") << EncodeMarkup(values.copyright)
             << QStringLiteral("</p>") << QStringLiteral("<!-- end copyright -->");
    }
    page << FooterLine(!values.footerWithoutLink) << QStringLiteral("</body></html>");
    return page;
}

QString CollectorPagePath(const Collection &collection)
{
    return NormalizeFolder(collection.folderLabel) + collection.pageName;
}

FileResult WriteCollectorPage(const Collection &collection, const CollectorSiteValues &values, const QString &projectsFolder)
{
    if (collection.folderLabel.isEmpty())
        return FileResult::failure(QStringLiteral("The collect file names no collector folder."));
    if (const QString refusal = CollectorPageNameRefusal(collection.pageName); !refusal.isEmpty())
        return FileResult::failure(refusal);
    const QString path = CollectorPagePath(collection);
    if (!IsFolder(collection.folderLabel))
        return FileResult::failure(QStringLiteral("%1: the folder does not exist.").arg(collection.folderLabel));
    // QFile::exists is false for a link whose target is missing, so isSymLink catches that case.
    // Such a link reads as empty and is refused.
    if (QFile::exists(path) || QFileInfo(path).isSymLink()) {
        QFile old(path);
        // Only the first 4096 bytes are inspected. A file that cannot be opened gives an empty
        // head and is refused as not ours.
        const QByteArray head = old.open(QIODevice::ReadOnly) ? old.read(4096) : QByteArray();
        if (!head.contains(GeneratorLine().toUtf8()))
            return FileResult::failure(NotOursMessage(path));
        // Album pages carry the same generator line; only the collector's own title tells them apart.
        if (!head.contains(kPageTitle.toUtf8()))
            return FileResult::failure(
                QStringLiteral("%1 is a page of an album, not a collector page; it is not replaced.").arg(path));
    }
    return WritePage(path, CollectorPageLines(collection, values, projectsFolder));
}

}
